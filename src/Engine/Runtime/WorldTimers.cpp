// Delayed calls owned by the host: no behaviour, so nothing but Cancel or the host's end stops them.
#include "Engine/Runtime/World.h"

#include <algorithm>

namespace Engine::detail {

TimerId World::AddTimer(double seconds, std::function<void()> fn, TimerClock clock) {
    if (!fn) return 0;
    if (_shuttingDown) {
        Log::Warning("Timers::After refused: the host is shutting down");
        return 0;
    }
    TimerRecord r;
    r.id = _nextSerial++;
    r.fn = std::move(fn);
    r.clock = clock;
    r.minFrame = _frameCount + 1;
    double delay = seconds > 0.0 ? seconds : 0.0;
    r.deadline = (clock == TimerClock::Game ? _time : _realtime) + delay;
    _timers.push_back(std::move(r));
    return _timers.back().id;
}

bool World::CancelTimer(TimerId id) {
    if (id == 0) return false;
    for (auto& r : _timers)
        if (r.id == id && !r.done) {
            r.done = true;
            r.fn = nullptr;
            _timersDirty = true;
            return true;
        }
    return false;
}

bool World::IsTimerPending(TimerId id) const {
    if (id == 0) return false;
    for (auto& r : _timers)
        if (r.id == id) return !r.done;
    return false;
}

void World::RunTimers() {
    // Timers added by a call below wait for a later frame: the list's end is fixed for this pass.
    size_t count = _timers.size();
    for (size_t i = 0; i < count; ++i) {
        TimerRecord& r = _timers[i];
        if (r.done || _frameCount < r.minFrame) continue;
        double now = r.clock == TimerClock::Game ? _time : _realtime;
        if (now + kTimeEpsilon < r.deadline) continue;
        r.done = true;
        _timersDirty = true;
        std::function<void()> fn = std::move(r.fn); // the vector may move while it runs
        r.fn = nullptr;
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("Timer call threw: ") + e.what());
        } catch (...) {
            Log::Error("Timer call threw an unknown exception");
        }
    }
}

} // namespace Engine::detail
