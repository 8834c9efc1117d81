#pragma once
// Random numbers. One global generator for the game, seeded from the clock on first use;
// InitState(seed) (the --seed option) makes a run repeatable. The sequence for a seed is our own
// (xorshift128 and our own range mapping), so it is the same with every standard library.
#include <cstdint>

namespace Engine {

class RandomGenerator {
public:
    explicit RandomGenerator(std::uint32_t seed = 1) { InitState(seed); }
    void InitState(std::uint32_t seed);

    // Uniform in [min, maxExclusive); min when the range is empty (maxExclusive <= min).
    int Range(int min, int maxExclusive);
    // Uniform in [min, maxInclusive], both ends included; the ends may be given in either order.
    float Range(float min, float maxInclusive);
    // Uniform in [0, 1], both ends included.
    float value();
    std::uint32_t NextUInt();

private:
    std::uint32_t _s[4];
};

class Random {
public:
    static void InitState(std::uint32_t seed);
    // The seed in use (from the clock unless InitState was called), e.g. to log it.
    static std::uint32_t seed();
    static int Range(int min, int maxExclusive);
    static float Range(float min, float maxInclusive);
    static float value();
    static RandomGenerator& generator();
};

} // namespace Engine
