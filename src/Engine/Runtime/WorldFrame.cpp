// The host itself: one running at a time, the frame in its order, the clocks, and the end.
#include "Engine/Runtime/World.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>

namespace Engine::detail {

// Holds the life of the one running World: construction claims s_current, Step runs a single
// frame, and destruction tears everything down. Step advances the clocks first, so hooks, Start,
// Update, routines, delayed calls and timers all see the same time values, then runs LateUpdate,
// the later hooks, queued destroys and scene loads. Callbacks may change the lists during a frame,
// so entries are nulled or flagged in place and CompactLists removes them at the end.
World* World::s_current = nullptr;

World::World(const HostOptions& options, Host* host) : _options(options), _host(host) {
    // Throwing before s_current is set leaves the running World registered, because the destructor
    // does not run for a failed constructor.
    if (s_current) throw std::logic_error("Engine::Host: another Host is already running");
    // The negated test also catches NaN, which would pass a plain <= 0 check.
    if (!(_options.fixedDeltaTime > 0.0)) _options.fixedDeltaTime = 1.0 / 60.0;
    s_current = this;
    _clockStart = _lastFrame = std::chrono::steady_clock::now();
}

World::~World() {
    // Runs while s_current is still set, so OnDisable and OnDestroy callbacks can still reach the
    // World through Require.
    Teardown();
    s_current = nullptr;
}

World& World::Require(const char* what) {
    if (!s_current) throw std::logic_error(std::string(what) + ": no Engine::Host is running");
    return *s_current;
}

void World::AdvanceClock() {
    double step = _options.fixedDeltaTime;
    if (_options.clock == ClockMode::RealTime) {
        auto now = std::chrono::steady_clock::now();
        // The first frame has no earlier frame to measure from, so it keeps the fixed step.
        if (_frameCount > 0) step = std::chrono::duration<double>(now - _lastFrame).count();
        _lastFrame = now;
        // Only the game step is capped: after a 0.5 s stall it is 1/3 s, while _realtime below
        // still moves the full 0.5 s.
        step = std::min(std::max(step, 0.0), kMaximumDeltaTime);
        _realtime = std::chrono::duration<double>(now - _clockStart).count();
    } else {
        _realtime += step;
    }
    // In the background real time goes on, game time stands still.
    if (_background) step = 0.0;
    _unscaledDeltaTime = step;
    _unscaledTime += step;
    _deltaTime = step * _timeScale;
    _time += _deltaTime;
    ++_frameCount;
}

void World::CompactLists() {
    if (_behaviourHoles > 0) {
        size_t w = 0;
        for (size_t r = 0; r < _behaviours.size(); ++r) {
            Behaviour* b = _behaviours[r];
            if (!b) continue;
            // _slot must follow the behaviour's index here, as closing the holes shifts later
            // entries down.
            b->_slot = static_cast<int>(w);
            _behaviours[w++] = b;
        }
        _behaviours.resize(w);
        _behaviourHoles = 0;
    }
    _pendingStart.erase(std::remove(_pendingStart.begin(), _pendingStart.end(), nullptr), _pendingStart.end());
    if (_tasksDirty) {
        size_t w = 0;
        for (size_t r = 0; r < _tasks.size(); ++r) {
            RoutineTask* t = _tasks[r];
            if (t->finished) {
                // Serials are handed out from 1, so 0 marks a recycled task that no issued serial
                // matches.
                t->serial = 0;
                _freeTasks.push_back(t);
                continue;
            }
            _tasks[w++] = t;
        }
        _tasks.resize(w);
        _tasksDirty = false;
    }
    if (_timersDirty) {
        _timers.erase(std::remove_if(_timers.begin(), _timers.end(), [](const TimerRecord& r) { return r.done; }),
                      _timers.end());
        _timersDirty = false;
    }
    if (_invokesDirty) {
        _invokes.erase(std::remove_if(_invokes.begin(), _invokes.end(), [](const InvokeRecord& r) { return r.done; }),
                       _invokes.end());
        _invokesDirty = false;
    }
}

void World::Step() {
    if (_inFrame) {
        Log::Error("Host::Step called from inside a frame; ignored");
        return;
    }
    _inFrame = true;
    AdvanceClock();

    RunHooks(FramePhase::PlatformEvents);

    // Start: behaviours that became live since the last frame.
    size_t pending = _pendingStart.size();
    // The count is taken beforehand, so entries appended by a Start wait for the next frame.
    for (size_t i = 0; i < pending && i < _pendingStart.size(); ++i) {
        Behaviour* b = _pendingStart[i];
        if (!b || !b->_live) continue;
        // Cleared before the call so that this entry cannot start twice; entries skipped as not
        // live stay in the list.
        _pendingStart[i] = nullptr;
        b->_started = true;
        Guarded("Start", b, [&] { b->Start(); });
    }

    size_t count = _behaviours.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = _behaviours[i];
        if (b && b->_started && b->_live) Guarded("Update", b, [&] { b->Update(); });
    }

    ResumeRoutines();
    RunInvokes();
    RunTimers();

    count = _behaviours.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = _behaviours[i];
        if (b && b->_started && b->_live) Guarded("LateUpdate", b, [&] { b->LateUpdate(); });
    }

    RunHooks(FramePhase::Layout);
    RunHooks(FramePhase::Render);
    RunHooks(FramePhase::EndOfFrame);

    // Runs with _inFrame still set, so a Step called from OnDestroy is refused.
    ProcessDestroys();
    _inFrame = false;
    ProcessSceneLoads();
    CompactLists();
}

void World::Teardown() {
    _shuttingDown = true;
    _loads.clear();
    _destroyQueue.clear();
    // OnDestroy may create new objects, so passes repeat until no roots are left, 16 at most.
    for (int pass = 0; pass < 16 && (!_roots.empty() || !_stagedRoots.empty()); ++pass) {
        DestroyStaged();
        // Newest first, as a stack unwinds: what was built on the older objects (a board on the
        // settings it stores into) goes while they are still there.
        std::vector<Ref<SceneObject>> all;
        for (auto r = _roots.rbegin(); r != _roots.rend(); ++r) all.emplace_back(r->get());
        // Refs are needed because destroying one root may free another in the list.
        for (auto& r : all)
            if (SceneObject* o = r.get()) DestroyObjectNow(o);
    }
    if (!_roots.empty()) {
        Log::Warning("Host shutdown: objects kept being created during teardown; freed without callbacks");
        _roots.clear();
    }
    for (RoutineTask* t : _tasks) EndTask(t);
    _tasks.clear();
    _invokes.clear();
    _timers.clear();
    _stateListeners.clear();
    _pendingAwake.clear();
    for (auto& list : _hooks) list.clear();
    _newHooks.clear();
}

} // namespace Engine::detail
