/*
 * Keeps named events and runs their handlers in ascending priority. AttachEvent finds or creates
 * the holder of a name, the holder finds or creates the group of a priority, and the group swaps
 * in a new handler list; RaiseEvent follows the same path down to call the handlers. The table is
 * a function-local static, so every EventManager instance works on the same events. Removing
 * handlers empties a holder's groups but leaves their priorities in its map.
 */
#include "ZFramework/Implement/EventManager.h"

#include <algorithm>
#include <stdexcept>

namespace ZFramework::Implement {

namespace {
// Shared by new and cleared groups, so _list points at a real list from construction on and is
// dereferenced without a null check.
const std::shared_ptr<const EventHandle::List>& EmptyList() {
    static const std::shared_ptr<const EventHandle::List> empty = std::make_shared<const EventHandle::List>();
    return empty;
}
} // namespace

EventHandle::EventHandle() : _list(EmptyList()) {}

// Works on a copy, so an Invoke already walking the old list is undisturbed. A handler already
// present moves to the end instead of running twice: adding A to [A, B] gives [B, A].
void EventHandle::Add(const EventHandlerList& handlers) {
    auto next = std::make_shared<List>(*_list);
    for (const EventHandler& h : handlers) {
        if (!h) continue;
        auto it = std::find(next->begin(), next->end(), h);
        if (it != next->end()) next->erase(it);
        next->push_back(h);
    }
    _list = std::move(next);
}

void EventHandle::Remove(const EventHandlerList& handlers) {
    auto next = std::make_shared<List>(*_list);
    for (const EventHandler& h : handlers) {
        if (!h) continue;
        auto it = std::find(next->begin(), next->end(), h);
        if (it != next->end()) next->erase(it);
    }
    _list = std::move(next);
}

void EventHandle::Clear() { _list = EmptyList(); }

void EventHandle::Invoke(const EventArgPtr& arg) const {
    std::shared_ptr<const List> list = _list; // the snapshot read when this group's turn comes
    for (const EventHandler& h : *list) h(arg);
}

// The returned function keeps the list read here; a later Add, Remove or Clear does not change
// what it runs.
std::function<void(const EventArgPtr&)> EventHandle::Handles() const {
    std::shared_ptr<const List> list = _list;
    return [list](const EventArgPtr& arg) {
        for (const EventHandler& h : *list) h(arg);
    };
}

const std::shared_ptr<EventHolder>& EventHolder::Default() {
    static const std::shared_ptr<EventHolder> holder = std::make_shared<EventHolder>();
    return holder;
}

// Groups are emptied, not erased, so a Raise in progress keeps valid iterators and an unchanged
// _version.
void EventHolder::ClearHandler() {
    for (auto& [priority, group] : _eventHandlers) group.Clear();
}

void EventHolder::RemoveHandler(const EventHandlerList& evtHandlers) {
    for (auto& [priority, group] : _eventHandlers) group.Remove(evtHandlers);
}

void EventHolder::RemoveHandler(int priority) {
    auto it = _eventHandlers.find(priority);
    if (it != _eventHandlers.end()) it->second.Clear();
}

void EventHolder::RemoveHandler(int priority, const EventHandlerList& evtHandlers) {
    auto it = _eventHandlers.find(priority);
    if (it != _eventHandlers.end()) it->second.Remove(evtHandlers);
}

void EventHolder::AddHandler(int priority, const EventHandlerList& evtHandlers) {
    auto it = _eventHandlers.find(priority);
    if (it == _eventHandlers.end()) {
        it = _eventHandlers.emplace(priority, EventHandle{}).first;
        ++_version;
    }
    it->second.Add(evtHandlers);
}

std::vector<std::function<void(const EventArgPtr&)>> EventHolder::GetHandlers() const {
    std::vector<std::function<void(const EventArgPtr&)>> out;
    out.reserve(_eventHandlers.size());
    for (const auto& [priority, group] : _eventHandlers) out.push_back(group.Handles());
    return out;
}

// With groups 0 and 10, _version is 2. If a handler in group 0 attaches at priority 5, _version
// becomes 3 and the throw comes once group 0 has finished, before group 10 runs. Attaching at 10
// instead is allowed, and the new handler runs in this same raise, because that list is read when
// its turn comes.
void EventHolder::Raise(const EventArgPtr& arg) {
    const std::uint64_t version = _version;
    for (auto it = _eventHandlers.begin(); it != _eventHandlers.end(); ++it) {
        it->second.Invoke(arg);
        if (_version != version)
            throw std::runtime_error("Collection was modified; enumeration operation may not execute.");
    }
}

EventManager::Table& EventManager::EventHolders() {
    static Table table;
    return table;
}

void EventManager::RaiseEvent(std::string_view name, std::any sender, std::any data) {
    RaiseEvent(name, std::make_shared<EventArg>(std::string(name), std::move(sender), std::move(data)));
}

void EventManager::RaiseEvent(std::string_view name, const EventArgPtr& arg) {
    Table& table = EventHolders();
    auto it = table.find(name);
    if (it == table.end()) return;
    std::shared_ptr<EventHolder> holder = it->second; // stays alive if the name is removed meanwhile
    holder->Raise(arg);
}

void EventManager::AttachEvent(std::string_view name, const EventHandlerList& eventHandlers) {
    AttachEvent(name, 0, eventHandlers);
}

// An empty handler list still registers the name and the priority.
void EventManager::AttachEvent(std::string_view name, int priority, const EventHandlerList& eventHandlers) {
    Table& table = EventHolders();
    auto it = table.find(name);
    if (it == table.end()) it = table.emplace(std::string(name), std::make_shared<EventHolder>()).first;
    it->second->AddHandler(priority, eventHandlers);
}

void EventManager::RemoveEvent(std::string_view name) {
    Table& table = EventHolders();
    auto it = table.find(name);
    if (it == table.end()) return;
    // Emptying comes before erasing for the sake of whoever still holds this holder: a raise in
    // progress finds its remaining groups empty, while the list it is running finishes.
    it->second->ClearHandler();
    table.erase(it);
}

// An unknown name gives the shared default holder, not null. That holder is not in the table, so
// RaiseEvent does not reach it.
std::shared_ptr<EventHolder> EventManager::GetEventHolder(std::string_view name) const {
    Table& table = EventHolders();
    auto it = table.find(name);
    return it == table.end() ? EventHolder::Default() : it->second;
}

void EventManager::RemoveHandlers(const EventHandlerList& handlers) {
    for (auto& [name, holder] : EventHolders()) holder->RemoveHandler(handlers);
}

void EventManager::ClearAllEvent() {
    Table& table = EventHolders();
    for (auto& [name, holder] : table) holder->ClearHandler();
    table.clear();
}

void EventManager::RemoveHandlers(std::string_view name, const EventHandlerList& handlers) {
    Table& table = EventHolders();
    auto it = table.find(name);
    if (it != table.end()) it->second->RemoveHandler(handlers);
}

} // namespace ZFramework::Implement
