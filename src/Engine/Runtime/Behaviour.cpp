/*
 * Hands a behaviour's routines and delayed calls to the World, naming the behaviour as their
 * owner. Starting something goes through World::Require, while stopping and cancelling use
 * World::Current and do nothing without a world. A handle is matched by its serial, and the stop
 * and cancel calls that take one also empty it. The routine checks read _routines directly instead
 * of asking the world.
 */
#include "Engine/Runtime/Behaviour.h"

#include "Engine/Runtime/World.h"

namespace Engine {

using detail::World;

Behaviour::~Behaviour() {
    // Normally the world has already let go; this covers a behaviour freed some other way.
    if (World* w = World::Current()) {
        if (!_routines.empty()) w->ForgetRoutines(this);
        if (_invokes > 0) w->CancelInvoke(this, 0);
    }
}

// Without a world there is nobody to deliver OnEnable or OnDisable, so just the flag changes.
void Behaviour::SetEnabled(bool on) {
    if (World* w = World::Current())
        w->SetEnabled(this, on);
    else
        _enabled = on;
}

bool Behaviour::isActiveAndEnabled() const { return _enabled && gameObject() && gameObject()->activeInHierarchy(); }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return World::Require("StartRoutine").StartRoutine(this, std::move(routine), nullptr);
}

RoutineHandle Behaviour::StartRoutine(std::function<Routine()> make) {
    if (!make) return {};
    return World::Require("StartRoutine").StartRoutine(this, Routine(), std::move(make));
}

void Behaviour::StopRoutine(RoutineHandle& handle) {
    if (World* w = World::Current()) w->StopRoutine(this, handle._serial);
    handle = {};
}

void Behaviour::StopAllRoutines() {
    if (World* w = World::Current()) w->StopAllRoutines(this);
}

bool Behaviour::IsRunning(const RoutineHandle& handle) const {
    if (!handle) return false;
    // A task can still be listed after it has finished or been told to stop, so being in _routines
    // is not enough.
    for (const detail::RoutineTask* t : _routines)
        if (t->serial == handle._serial && !t->finished && !t->stopRequested) return true;
    return false;
}

void Behaviour::RestartRoutine(RoutineHandle& handle, Routine routine) {
    // The old run is stopped first because StartRoutine takes the new one up to its first wait
    // before it returns.
    StopRoutine(handle);
    handle = StartRoutine(std::move(routine));
}

int Behaviour::runningRoutineCount() const {
    int n = 0;
    for (const detail::RoutineTask* t : _routines)
        if (!t->finished && !t->stopRequested) ++n;
    return n;
}

InvokeHandle Behaviour::Invoke(std::function<void()> fn, float seconds) {
    // The last argument marks a single call. The rate of 0 cannot do that, as InvokeRepeating
    // accepts 0 too.
    return World::Require("Invoke").Invoke(this, std::move(fn), seconds, 0.0, false);
}

InvokeHandle Behaviour::InvokeRepeating(std::function<void()> fn, float delay, float rate) {
    return World::Require("InvokeRepeating").Invoke(this, std::move(fn), delay, rate, true);
}

void Behaviour::CancelInvoke() {
    if (World* w = World::Current()) w->CancelInvoke(this, 0);
}

void Behaviour::CancelInvoke(InvokeHandle& handle) {
    // Passing 0 cancels without singling out a call, as CancelInvoke() does, so an empty handle is
    // kept from reaching the world.
    if (World* w = World::Current(); w && handle) w->CancelInvoke(this, handle._serial);
    handle = {};
}

bool Behaviour::IsInvoking() const { return _invokes > 0; }

bool Behaviour::IsInvoking(const InvokeHandle& handle) const {
    World* w = World::Current();
    return w && handle && w->IsInvoking(this, handle._serial);
}

} // namespace Engine
