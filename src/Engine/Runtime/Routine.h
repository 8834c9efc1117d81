#pragma once
// Stepwise routines as coroutines. A function returning Engine::Routine may co_await:
//   NextFrame{}                  resume in the next frame
//   WaitSeconds{t}               resume once t seconds of game time (Time::timeScale applies) passed
//   WaitSecondsRealtime{t}       resume once t seconds of real time passed
//   WaitUntil{pred}              resume in the first frame pred() is true (no wait if already true)
//   another Routine              run it nested; continue right after it ends
// Every wait lasts at least until the next frame; waits are checked after Update, before
// LateUpdate. Start a routine on a behaviour with Behaviour::StartRoutine.
//
// g++ 12 destroys twice any temporary inside a co_await expression that copies something owning
// (a lambda capturing a shared_ptr or string by value, a std::function, a struct holding one).
// Build such a value in a named local first, then co_await; capture [this] or [&x] in
// predicates. WaitUntil refuses owning predicates at compile time.
#include "Engine/Runtime/Coroutine.h"

// Handing control straight from one coroutine to the next (symmetric transfer) needs WebAssembly
// tail calls, which not every browser runs; there a nested routine and its awaiting one are
// resumed in turn by the scheduler instead.
#if defined(__EMSCRIPTEN__) && !defined(VELK_ROUTINE_TRAMPOLINE)
#define VELK_ROUTINE_TRAMPOLINE 1
#endif

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace Engine {

namespace detail {
struct RoutineTask;
class World;
// Resumes h, then whatever routine it handed control to, until one waits or ends.
void ResumeRoutine(coro::coroutine_handle<> h);
} // namespace detail

class Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
#if VELK_ROUTINE_TRAMPOLINE
        void await_suspend(Handle h) noexcept;
#else
        coro::coroutine_handle<> await_suspend(Handle h) noexcept;
#endif
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::RoutineTask* task = nullptr;
        Handle parent{};

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept;
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(_h); }
    bool done() const { return !_h || _h.done(); }

    // Awaiting a routine runs it in place of the awaiting one until it ends.
    bool await_ready() const noexcept { return done(); }
#if VELK_ROUTINE_TRAMPOLINE
    void await_suspend(Handle outer) noexcept;
#else
    coro::coroutine_handle<> await_suspend(Handle outer) noexcept;
#endif
    void await_resume() const noexcept {}

private:
    friend class detail::World;
    explicit Routine(Handle h) : _h(h) {}
    void Reset() {
        if (_h) _h.destroy();
        _h = {};
    }
    Handle Release() { return std::exchange(_h, {}); }

    Handle _h{};
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    template <class T, class = std::enable_if_t<std::is_arithmetic_v<T>>>
    WaitSeconds(T s) : seconds(static_cast<double>(s)) {}
    double seconds;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitSecondsRealtime {
    template <class T, class = std::enable_if_t<std::is_arithmetic_v<T>>>
    WaitSecondsRealtime(T s) : seconds(static_cast<double>(s)) {}
    double seconds;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    // g++ 12 destroys a lambda written inside a co_await expression twice, so a predicate that
    // owns anything (a shared_ptr, a std::function, a string) would be freed twice. Only
    // callables without owning state are taken: capture [this], [&x] or plain pointers.
    template <class F, class = std::enable_if_t<std::is_invocable_r_v<bool, F&>>>
    explicit WaitUntil(F f) : pred(std::move(f)) {
        static_assert(std::is_trivially_destructible_v<F>,
                      "WaitUntil: capture only pointers or references ([this], [&x])");
    }
    std::function<bool()> pred;

    // A throwing predicate ends the routine like any exception inside it.
    bool await_ready() const { return !pred || pred(); }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Names one run of a routine. A default, finished or stopped handle is harmless to stop again.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit operator bool() const { return _serial != 0; }
    bool operator==(const RoutineHandle&) const = default;
    std::uint64_t serial() const { return _serial; }

private:
    friend class Behaviour;
    friend class detail::World;
    explicit RoutineHandle(std::uint64_t s) : _serial(s) {}
    std::uint64_t _serial = 0;
};

// Names one pending delayed call.
class InvokeHandle {
public:
    InvokeHandle() = default;
    explicit operator bool() const { return _serial != 0; }
    bool operator==(const InvokeHandle&) const = default;

private:
    friend class Behaviour;
    friend class detail::World;
    explicit InvokeHandle(std::uint64_t s) : _serial(s) {}
    std::uint64_t _serial = 0;
};

} // namespace Engine
