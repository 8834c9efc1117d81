#pragma once
// The board core's random service. By default it draws from a generator of its own, seeded from
// the clock or by the caller; the game can instead route it to another source (the engine's
// global generator) with the same contract: int ranges exclude the upper bound, float ranges
// include both bounds.
#include <cstdint>
#include <functional>
#include <random>

#include "Game/Core/Interfaces/IRandomService.h"

namespace ZGame::Velk::Core {

class ZelvoRandomService : public IRandomService {
public:
    using IntSource = std::function<int(int from, int to)>;
    using FloatSource = std::function<float(float from, float to)>;

    ZelvoRandomService();
    explicit ZelvoRandomService(std::uint64_t seed);
    // A missing source falls back to the service's own generator.
    ZelvoRandomService(IntSource intSource, FloatSource floatSource);

    void Seed(std::uint64_t seed);

    int Range(int from, int to) override;
    float Range(float from, float to) override;

private:
    // Uniform in [0, span), span >= 1; unbiased multiply-and-reject, the same on every platform.
    std::uint32_t Below(std::uint32_t span);

    std::mt19937_64 _engine;
    IntSource _intSource;
    FloatSource _floatSource;
};

} // namespace ZGame::Velk::Core
