#pragma once
// The event bus. One process-wide table of names; each name holds its priority groups in
// ascending order. A group's list is an immutable snapshot replaced on every change, so a raise
// that has reached a group runs the list it read, whatever its handlers attach or detach.
#include "ZFramework/Core/IEventManager.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ZFramework::Implement {

// One priority group.
class EventHandle {
public:
    using List = std::vector<EventHandler>;

    EventHandle();

    void Add(const EventHandlerList& handlers);
    void Remove(const EventHandlerList& handlers);
    void Clear();
    void Invoke(const EventArgPtr& arg) const;

    // The group's combined handler: runs the list as it stands when called.
    std::function<void(const EventArgPtr&)> Handles() const;
    // The handlers of callers (the inert one is not among them).
    const List& Handlers() const { return *_list; }

private:
    std::shared_ptr<const List> _list;
};

class EventHolder : public IEventHolder {
public:
    static const std::shared_ptr<EventHolder>& Default();

    void ClearHandler();
    void RemoveHandler(const EventHandlerList& evtHandlers);
    void RemoveHandler(int priority);
    void RemoveHandler(int priority, const EventHandlerList& evtHandlers);
    void AddHandler(int priority, const EventHandlerList& evtHandlers);
    std::vector<std::function<void(const EventArgPtr&)>> GetHandlers() const;

    const std::map<int, EventHandle>& EventHandlers() const { return _eventHandlers; }

    // Runs every group in ascending priority; fails when a priority is added while walking.
    void Raise(const EventArgPtr& arg);

private:
    std::map<int, EventHandle> _eventHandlers;
    std::uint64_t _version = 0;
};

class EventManager : public IEventManager {
public:
    using IEventManager::AttachEvent;
    using IEventManager::RaiseEvent;

    void RaiseEvent(std::string_view name, std::any sender, std::any data) override;
    void RaiseEvent(std::string_view name, const EventArgPtr& arg) override;
    void AttachEvent(std::string_view name, const EventHandlerList& eventHandlers) override;
    void AttachEvent(std::string_view name, int priority, const EventHandlerList& eventHandlers) override;

    void RemoveEvent(std::string_view name);
    std::shared_ptr<EventHolder> GetEventHolder(std::string_view name) const;
    void RemoveHandlers(const EventHandlerList& handlers);
    void ClearAllEvent();
    void RemoveHandlers(std::string_view name, const EventHandlerList& handlers);

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Table = std::unordered_map<std::string, std::shared_ptr<EventHolder>, NameHash, std::equal_to<>>;
    static Table& EventHolders();
};

} // namespace ZFramework::Implement
