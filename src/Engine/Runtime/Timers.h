#pragma once
// Delayed calls that belong to the running Host rather than to a behaviour: the SDK stand-ins
// deliver their callbacks through them, a frame or a latency later, on the main thread. They go
// with their Host.
#include <cstdint>
#include <functional>

namespace Engine {

enum class TimerClock {
    Game,     // Time::time(): scaled, and stopped while the app is in the background
    Realtime, // Time::realtimeSinceStartup()
};

using TimerId = std::uint64_t; // 0 is never a valid id

class Timers {
public:
    // fn runs on a later frame (never inside this call), after Update and the routines, once the
    // delay has passed on the given clock. Returns 0 (and logs) without a running Host.
    static TimerId After(double seconds, std::function<void()> fn, TimerClock clock = TimerClock::Game);
    static bool Cancel(TimerId id); // true if it was pending
    static bool IsPending(TimerId id);
};

} // namespace Engine
