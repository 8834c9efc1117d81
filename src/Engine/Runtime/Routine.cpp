#include "Engine/Runtime/Routine.h"

#include "Engine/Base/Log.h"
#include "Engine/Runtime/World.h"

#include <exception>
#include <string>
#include <utility>

namespace Engine {

using detail::WaitKind;
using detail::World;

#if VELK_ROUTINE_TRAMPOLINE
namespace {
// The routine to resume next, handed over by the one that just suspended.
coro::coroutine_handle<> g_next{};
} // namespace

void detail::ResumeRoutine(coro::coroutine_handle<> h) {
    while (h) {
        h.resume();
        h = std::exchange(g_next, {});
    }
}

void Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    // A nested routine hands control back to the one awaiting it, unless the run failed.
    if (p.parent && !(p.task && p.task->failed)) g_next = p.parent;
}

void Routine::await_suspend(Handle outer) noexcept {
    promise_type& p = _h.promise();
    p.parent = outer;
    p.task = outer.promise().task;
    g_next = _h;
}
#else
void detail::ResumeRoutine(coro::coroutine_handle<> h) { h.resume(); }

coro::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    // A nested routine hands control back to the one awaiting it, unless the run failed.
    if (p.parent && !(p.task && p.task->failed)) return p.parent;
    // With no parent, or after a failure, nothing is resumed here and control returns to whoever
    // resumed the coroutine.
    return coro::noop_coroutine();
}

coro::coroutine_handle<> Routine::await_suspend(Handle outer) noexcept {
    promise_type& p = _h.promise();
    p.parent = outer;
    p.task = outer.promise().task;
    return _h;
}
#endif

void Routine::promise_type::unhandled_exception() noexcept {
    std::string owner = "a routine";
    if (task && task->owner && task->owner->gameObject())
        owner = "a routine on '" + task->owner->gameObject()->name() + "'";
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(owner + " ended by an exception: " + e.what());
    } catch (...) {
        Log::Error(owner + " ended by an unknown exception");
    }
    // Must be set before final suspension, where FinalAwaiter reads it to keep the parent from
    // continuing.
    if (task) task->failed = true;
}

namespace {
void Wait(Routine::Handle h, WaitKind kind, double seconds, const std::function<bool()>* pred) {
    World* w = World::Current();
    detail::RoutineTask* t = h.promise().task;
    if (!w || !t) return; // not scheduled: stays suspended until its owner frees it
    w->SetWait(t, h, kind, seconds, pred);
}
} // namespace

void NextFrame::await_suspend(Routine::Handle h) const noexcept { Wait(h, WaitKind::NextFrame, 0.0, nullptr); }

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept { Wait(h, WaitKind::GameTime, seconds, nullptr); }

void WaitSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    Wait(h, WaitKind::RealTime, seconds, nullptr);
}

// Passes a pointer, not a copy: the awaited WaitUntil must stay alive while the coroutine is
// suspended.
void WaitUntil::await_suspend(Routine::Handle h) const noexcept { Wait(h, WaitKind::Until, 0.0, &pred); }

} // namespace Engine
