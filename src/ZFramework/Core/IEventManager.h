/*
 * Declares the bus as two virtual raises and two virtual attaches, with overloads that convert
 * other argument forms and forward to them. Bound methods become an EventHandler, single handlers
 * and braced lists become an EventHandlerList, and typed senders become a std::any, so an
 * implementation deals with just those forms.
 */
#pragma once
// The event bus: named events, handlers grouped by priority (ascending), attachment order within a
// priority. Game code attaches and raises; detaching is on the implementation only.
#include "ZFramework/Core/EventHandler.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

using EventHandlerList = std::vector<EventHandler>;

class IEventHolder {
public:
    virtual ~IEventHolder() = default;
};

class IEventManager {
public:
    virtual ~IEventManager() = default;

    // An implementation overriding one RaiseEvent or AttachEvent hides the other overloads of that
    // name in its own scope unless it adds a using declaration.
    virtual void RaiseEvent(std::string_view name, std::any sender, std::any data) = 0;
    virtual void RaiseEvent(std::string_view name, const EventArgPtr& arg) = 0;
    virtual void AttachEvent(std::string_view name, const EventHandlerList& eventHandlers) = 0;
    virtual void AttachEvent(std::string_view name, int priority, const EventHandlerList& eventHandlers) = 0;

    // Conveniences over the four above.
    void RaiseEvent(std::string_view name) { RaiseEvent(name, EventArgPtr{}); }
    // RaiseEvent(name, this, data): see EventSenderValue for how the sender is kept.
    template <class S> void RaiseEvent(std::string_view name, S* sender, std::any data) {
        // The sender is now a std::any, no longer a pointer, so this picks the virtual overload
        // instead of calling itself again.
        RaiseEvent(name, EventSenderValue(sender), std::move(data));
    }
    void AttachEvent(std::string_view name, std::initializer_list<EventHandler> eventHandlers) {
        // Naming the vector type selects the virtual; passing the braced list on unchanged would
        // recurse.
        AttachEvent(name, EventHandlerList(eventHandlers));
    }
    void AttachEvent(std::string_view name, int priority, std::initializer_list<EventHandler> eventHandlers) {
        AttachEvent(name, priority, EventHandlerList(eventHandlers));
    }
    void AttachEvent(std::string_view name, EventHandler handler) {
        AttachEvent(name, EventHandlerList{std::move(handler)});
    }
    void AttachEvent(std::string_view name, int priority, EventHandler handler) {
        AttachEvent(name, priority, EventHandlerList{std::move(handler)});
    }
    // A... must be empty or exactly const EventArgPtr&, since EventHandler::Of accepts nothing
    // else. A null receiver or method still attaches, as an empty handler.
    template <class R, class M, class... A>
    void AttachEvent(std::string_view name, R* receiver, void (M::*method)(A...)) {
        AttachEvent(name, EventHandler::Of(receiver, method));
    }
    template <class R, class M, class... A>
    void AttachEvent(std::string_view name, int priority, R* receiver, void (M::*method)(A...)) {
        AttachEvent(name, priority, EventHandler::Of(receiver, method));
    }
    // Const methods need their own overload because their pointer type differs; this one requires
    // the event argument.
    template <class R, class M>
    void AttachEvent(std::string_view name, R* receiver, void (M::*method)(const EventArgPtr&) const) {
        AttachEvent(name, EventHandler::Of(receiver, method));
    }
    template <class R, class M>
    void AttachEvent(std::string_view name, int priority, R* receiver, void (M::*method)(const EventArgPtr&) const) {
        AttachEvent(name, priority, EventHandler::Of(receiver, method));
    }
};
