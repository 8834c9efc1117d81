#pragma once
// Callbacks the screen, audio and web layers plug into the frame without the runtime knowing
// them. A frame runs:
//   PlatformEvents hooks -> Start -> Update -> routines, delayed calls, host timers -> LateUpdate
//   -> Layout hooks -> Render hooks -> EndOfFrame hooks -> deferred destroys -> scene loads
// Within a phase hooks run by ascending order, then in the order they were added.
#include <functional>

namespace Engine {

enum class FramePhase { PlatformEvents, Layout, Render, EndOfFrame };

class FrameHooks {
public:
    using Callback = std::function<void()>;
    // Hooks belong to the running Host and go with it. Returns an id for Remove (0 without a Host).
    static int Add(FramePhase phase, Callback fn, int order = 0);
    // Safe from inside a hook; unknown ids are ignored.
    static void Remove(int id);
};

} // namespace Engine
