#pragma once
// The argument of an event on the bus: who raised it and, for EventArg, the name and a payload.
// Arguments travel as shared pointers so that a handler may keep one and pass it on later.
#include "Engine/Runtime/Object.h"

#include <any>
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

class IEventArg {
public:
    virtual ~IEventArg() = default;
    virtual const std::any& Sender() const = 0;
};

using EventArgPtr = std::shared_ptr<IEventArg>;

// A sender that is a scene object or component is kept as an Engine::Object*, so that handlers
// can read it as any class of its hierarchy (the raiser's static type does not matter). A null
// sender is kept as none.
template <class S> std::any EventSenderValue(S* sender) {
    if (!sender) return {};
    if constexpr (std::is_base_of_v<Engine::Object, std::remove_const_t<S>>)
        return std::any(static_cast<Engine::Object*>(const_cast<std::remove_const_t<S>*>(sender)));
    else
        return std::any(sender);
}

class EventArg : public IEventArg {
public:
    // A nullptr sender or payload reads as none (an empty std::any), like one not given.
    EventArg(std::string name, std::any sender, std::any data)
        : _name(std::move(name)), _data(Given(std::move(data))), _sender(Given(std::move(sender))) {}
    template <class S>
    EventArg(std::string name, S* sender, std::any data)
        : _name(std::move(name)), _data(Given(std::move(data))), _sender(EventSenderValue(sender)) {}

    const std::string& Name() const { return _name; }
    const std::any& Sender() const override { return _sender; }
    const std::any& Data() const { return _data; }

    // The sender as a T*: given as a T* (or const T*), or a scene object or component that is a T.
    template <class T> T* SenderAs() const {
        if (auto p = std::any_cast<T*>(&_sender)) return *p;
        if (auto c = std::any_cast<const T*>(&_sender)) return const_cast<T*>(*c);
        if constexpr (std::is_polymorphic_v<T>)
            if (auto o = std::any_cast<Engine::Object*>(&_sender)) return dynamic_cast<T*>(*o);
        return nullptr;
    }
    // The payload when it holds a T; none otherwise.
    template <class T> const T* DataAs() const { return std::any_cast<T>(&_data); }

private:
    static std::any Given(std::any value) {
        if (value.type() == typeid(std::nullptr_t)) value.reset();
        return value;
    }

    std::string _name;
    std::any _data;
    std::any _sender;
};

// Handlers receive an IEventArg; these read the EventArg behind it, if any.
inline const EventArg* AsEventArg(const EventArgPtr& arg) { return dynamic_cast<const EventArg*>(arg.get()); }

template <class T> T* EventSender(const EventArgPtr& arg) {
    const EventArg* e = AsEventArg(arg);
    return e ? e->SenderAs<T>() : nullptr;
}

template <class T> const T* EventData(const EventArgPtr& arg) {
    const EventArg* e = AsEventArg(arg);
    return e ? e->DataAs<T>() : nullptr;
}
