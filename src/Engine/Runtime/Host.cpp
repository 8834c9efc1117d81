/*
 * Drives the World frame by frame and decides when to stop and how fast to go. Run and
 * RunUntilQuit look at the quit flag before each frame, while RunUntil goes by its predicate and
 * frame limit alone. Waiting between frames happens just in RunUntilQuit.
 */
#include "Engine/Runtime/Host.h"

#include "Engine/Runtime/Time.h"
#include "Engine/Runtime/World.h"

#include <chrono>
#include <thread>

namespace Engine {

namespace {
// Raised before use, so the first Host gets 1 and 0 is free to mean "no Host yet".
std::uint64_t g_lastGeneration = 0;
constexpr int kBackgroundFrameRate = 10;
} // namespace

Host::Host(HostOptions options)
    : _options(options), _generation(++g_lastGeneration), _world(std::make_unique<detail::World>(options, this)) {}

Host::~Host() = default;

Host* Host::current() {
    detail::World* w = detail::World::Current();
    return w ? w->host() : nullptr;
}

void Host::Step() { _world->Step(); }

void Host::Run(int frames) {
    for (int i = 0; i < frames && !_world->quitRequested(); ++i) _world->Step();
}

bool Host::RunUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred && pred()) return true;
        _world->Step();
    }
    // Asked once more because the last frame may have made it true. With maxFrames 0 this is the
    // one check, and an empty pred gives false.
    return pred && pred();
}

void Host::RunUntilQuit() {
    using SteadyClock = std::chrono::steady_clock;
    auto next = SteadyClock::now();
    while (!_world->quitRequested()) {
        _world->Step();
        int fps = _world->targetFrameRate();
        // Nobody sees a minimised game: a few frames a second keep timers and transfers going.
        if (_world->inBackground() && (fps <= 0 || fps > kBackgroundFrameRate)) fps = kBackgroundFrameRate;
        // With the fixed clock frames run back to back, even in the background.
        if (_options.clock != ClockMode::RealTime || fps <= 0) continue;
        // Counted from the last deadline, not from now, so waking late does not add up: at 50
        // frames a second, a wake-up 1 ms late leaves 19 ms until the next deadline.
        next += std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(1.0 / fps));
        auto now = SteadyClock::now();
        if (next > now)
            std::this_thread::sleep_until(next);
        else
            next = now; // fell behind: do not try to catch up
    }
}

} // namespace Engine
