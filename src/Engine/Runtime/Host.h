#pragma once
// The running engine: owns the objects, the frame loop, time and scenes. One Host at a time;
// everything static (Time, SceneManager, Application, FrameHooks, SceneObject::Create) talks to
// it. Destroying it destroys every object (OnDisable, OnDestroy) and forgets all state, so the
// next Host starts clean.
#include <cstdint>
#include <functional>
#include <memory>

namespace Engine {

namespace detail {
class World;
}

enum class ClockMode {
    Fixed,    // every frame advances game and real time by fixedDeltaTime (headless, tests)
    RealTime, // frame steps from the wall clock (a window)
};

struct HostOptions {
    ClockMode clock = ClockMode::Fixed;
    double fixedDeltaTime = 1.0 / 60.0;
};

class Host {
public:
    explicit Host(HostOptions options = {});
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The running Host, or nullptr.
    static Host* current();

    // One frame.
    void Step();
    // n frames, or fewer if a quit is requested.
    void Run(int frames);
    // Steps until pred() is true or maxFrames have run; true if pred became true.
    bool RunUntil(const std::function<bool()>& pred, int maxFrames);
    // Frames until a quit is requested; in RealTime mode paced to Time::targetFrameRate.
    void RunUntilQuit();

    const HostOptions& options() const { return _options; }
    // Process-unique and never reused, unlike the address: tells a later Host from this one.
    std::uint64_t generation() const { return _generation; }

    detail::World& world() { return *_world; }

private:
    HostOptions _options;
    std::uint64_t _generation;
    std::unique_ptr<detail::World> _world;
};

} // namespace Engine
