#pragma once
// A callback with an identity, so that it can be found again to be moved or removed. Its identity
// is its receiver and method: binding the same method of the same object twice gives equal
// delegates. A free function is identified by its address; any other callable by the delegate it
// was wrapped in (copies of that delegate are the same delegate). A method bound on a scene object
// or component does nothing once that object has been destroyed, so a handler left attached never
// reaches freed memory.
#include "Engine/Runtime/Object.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeinfo>

template <class... Args> class Delegate {
public:
    using Function = std::function<void(Args...)>;
    using FreeFunction = void (*)(Args...);

    Delegate() = default;
    Delegate(std::nullptr_t) {}

    Delegate(FreeFunction fn) {
        if (!fn) return;
        _call = fn;
        SetKey(nullptr, fn);
    }

    template <class F,
              std::enable_if_t<std::is_invocable_v<F&, Args...> && !std::is_same_v<std::decay_t<F>, FreeFunction> &&
                                   !std::is_same_v<std::decay_t<F>, Delegate>,
                               int> = 0>
    Delegate(F fn) {
        // A callable without state is identified by its function; anything else by this delegate.
        if constexpr (std::is_convertible_v<F, FreeFunction>) {
            FreeFunction f = fn;
            _call = f;
            SetKey(nullptr, f);
        } else {
            _call = std::move(fn);
            SetKey(nullptr, NextId());
        }
    }

    // receiver->method(args...), or receiver->method() ignoring the arguments.
    template <class R, class M> static Delegate Of(R* receiver, void (M::*method)(Args...)) {
        Delegate d;
        if (!receiver || !method) return d;
        M* target = receiver;
        d._call = Guarded(receiver, [target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); });
        d.SetKey(target, method);
        return d;
    }
    template <class R, class M, std::enable_if_t<sizeof...(Args) != 0, int> = 0>
    static Delegate Of(R* receiver, void (M::*method)()) {
        Delegate d;
        if (!receiver || !method) return d;
        M* target = receiver;
        d._call = Guarded(receiver, [target, method](Args...) { (target->*method)(); });
        d.SetKey(target, method);
        return d;
    }

    template <class R, class M> static Delegate Of(R* receiver, void (M::*method)(Args...) const) {
        Delegate d;
        if (!receiver || !method) return d;
        const M* target = receiver;
        d._call = Guarded(receiver, [target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); });
        d.SetKey(target, method);
        return d;
    }

    explicit operator bool() const { return static_cast<bool>(_call); }
    template <class... A> void operator()(A&&... args) const { _call(std::forward<A>(args)...); }

    bool operator==(const Delegate& other) const {
        return _receiver == other._receiver && _keyType == other._keyType && _key == other._key;
    }
    bool operator!=(const Delegate& other) const { return !(*this == other); }

private:
    template <class R, class F> static Function Guarded(R* receiver, F call) {
        if constexpr (std::is_base_of_v<Engine::Object, std::remove_const_t<R>>) {
            Engine::Ref<const Engine::Object> life(receiver);
            return [life, call](Args... args) {
                if (life) call(std::forward<Args>(args)...);
            };
        } else {
            return call;
        }
    }

    static std::uint64_t NextId() {
        static std::uint64_t next = 0;
        return ++next;
    }

    template <class K> void SetKey(const void* receiver, const K& key) {
        static_assert(sizeof(K) <= sizeof(_key), "delegate key too large");
        _receiver = receiver;
        _keyType = &typeid(K);
        _key.fill(0);
        std::memcpy(_key.data(), &key, sizeof(K));
    }

    Function _call;
    const void* _receiver = nullptr;
    const std::type_info* _keyType = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> _key{};
};
