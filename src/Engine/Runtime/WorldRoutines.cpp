// Stepwise routines (coroutines) of behaviours: start, waits, stop.
#include "Engine/Runtime/World.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

namespace Engine::detail {

RoutineHandle World::StartRoutine(Behaviour* b, Routine r, std::function<Routine()> keeper) {
    SceneObject* o = b->_object;
    if (_shuttingDown || b->_destroyed || !o || o->_destroying) {
        Log::Warning("StartRoutine refused: the behaviour is being destroyed");
        return {};
    }
    if (!o->_activeInHierarchy) {
        Log::Warning("StartRoutine refused: '" + o->name() + "' is inactive");
        return {};
    }
    RoutineTask* t;
    if (!_freeTasks.empty()) {
        t = _freeTasks.back();
        _freeTasks.pop_back();
    } else {
        _taskStore.push_back(std::make_unique<RoutineTask>());
        t = _taskStore.back().get();
    }
    t->owner = b;
    t->serial = _nextSerial++;
    // The callable lives in the task, so a coroutine lambda's captures outlast its run.
    t->keeper = std::move(keeper);
    if (t->keeper) {
        try {
            r = t->keeper();
        } catch (const std::exception& e) {
            Log::Error(std::string("Routine of ") + Describe(b) + " threw on start: " + e.what());
        } catch (...) {
            Log::Error(std::string("Routine of ") + Describe(b) + " threw on start");
        }
    }
    if (r.done()) {
        t->owner = nullptr;
        t->serial = 0;
        t->keeper = nullptr;
        _freeTasks.push_back(t);
        return {};
    }
    t->root = r.Release();
    t->root.promise().task = t;
    t->current = t->root;
    t->wait = WaitKind::None;
    t->running = t->stopRequested = t->failed = t->finished = false;
    b->_routines.push_back(t);
    _tasks.push_back(t);
    RoutineHandle handle(t->serial);
    RunTask(t);
    return handle;
}

void World::RunTask(RoutineTask* t) {
    t->running = true;
    t->wait = WaitKind::None;
    t->pred = nullptr;
    ResumeRoutine(t->current);
    t->running = false;
    if (t->finished) return;
    if (!t->root.done() && !t->failed && !t->stopRequested && t->wait == WaitKind::None)
        Log::Error("Routine of " + Describe(t->owner) + " awaited something that is not an engine wait; ended");
    if (t->root.done() || t->failed || t->stopRequested || t->wait == WaitKind::None) EndTask(t);
}

void World::EndTask(RoutineTask* t) {
    if (t->finished) return;
    t->finished = true;
    if (Behaviour* b = t->owner) {
        auto& list = b->_routines;
        auto it = std::find(list.begin(), list.end(), t);
        if (it != list.end()) list.erase(it);
    }
    t->owner = nullptr;
    Routine::Handle root = std::exchange(t->root, {});
    t->current = {};
    t->pred = nullptr;
    if (root) root.destroy();
    t->keeper = nullptr;
    _tasksDirty = true;
}

void World::StopTask(RoutineTask* t) {
    if (t->finished) return;
    if (t->running)
        t->stopRequested = true; // ends at its next wait; its frame is on the stack
    else
        EndTask(t);
}

void World::StopRoutine(Behaviour* b, std::uint64_t serial) {
    if (serial == 0) return;
    for (RoutineTask* t : b->_routines)
        if (t->serial == serial) {
            StopTask(t);
            return;
        }
}

void World::StopAllRoutines(Behaviour* b) {
    // Ending a run edits the list (and its frame's destructors may start or stop others), so
    // look again after each one.
    for (bool again = true; again;) {
        again = false;
        for (RoutineTask* t : b->_routines) {
            if (t->running) {
                t->stopRequested = true;
                continue;
            }
            EndTask(t);
            again = true;
            break;
        }
    }
}

void World::ForgetRoutines(Behaviour* b) {
    StopAllRoutines(b);
    // What is left is on the stack right now (it destroyed its own behaviour, or a scene load
    // did): it ends at its next wait and must not reach the freed behaviour then.
    for (RoutineTask* t : b->_routines) t->owner = nullptr;
    b->_routines.clear();
}

void World::SetWait(RoutineTask* t, coro::coroutine_handle<> h, WaitKind kind, double seconds,
                    const std::function<bool()>* pred) {
    t->current = h;
    t->wait = kind;
    t->minFrame = _frameCount + 1;
    t->pred = pred;
    if (kind == WaitKind::GameTime)
        t->deadline = _time + seconds;
    else if (kind == WaitKind::RealTime)
        t->deadline = _realtime + seconds;
}

bool World::TaskReady(RoutineTask* t) {
    if (_frameCount < t->minFrame) return false;
    switch (t->wait) {
    case WaitKind::NextFrame: return true;
    case WaitKind::GameTime: return _time + kTimeEpsilon >= t->deadline;
    case WaitKind::RealTime: return _realtime + kTimeEpsilon >= t->deadline;
    case WaitKind::Until:
        try {
            if (!t->pred || !*t->pred) return true;
            // The predicate lives in the routine's frame: a stop requested from inside it waits
            // until it has returned.
            t->running = true;
            bool ready = (*t->pred)();
            t->running = false;
            if (t->stopRequested) {
                EndTask(t);
                return false;
            }
            return ready;
        } catch (const std::exception& e) {
            Log::Error(std::string("Routine of ") + Describe(t->owner) + " ended: its WaitUntil threw: " + e.what());
        } catch (...) {
            Log::Error(std::string("Routine of ") + Describe(t->owner) + " ended: its WaitUntil threw");
        }
        t->running = false;
        EndTask(t);
        return false;
    case WaitKind::None: return false;
    }
    return false;
}

void World::ResumeRoutines() {
    // Routines started during this pass wait at least until the next frame, so the growing end
    // of the list is never resumed here.
    for (size_t i = 0; i < _tasks.size(); ++i) {
        RoutineTask* t = _tasks[i];
        if (t->finished || t->running) continue;
        // A routine started by a scene still loading in the background waits for its activation.
        if (!_stagedRoots.empty() && t->owner && IsStaged(t->owner->_object)) continue;
        if (TaskReady(t)) RunTask(t);
    }
}

} // namespace Engine::detail
