#include "Engine/Services/Random.h"

#include "Engine/Base/Clock.h"

#include <chrono>

namespace Engine {

void RandomGenerator::InitState(std::uint32_t seed) {
    // Spread the seed over the state with the Mersenne Twister's initialisation multiplier; the
    // state of xorshift128 must not be all zero, and this never makes it so.
    _s[0] = seed;
    for (int i = 1; i < 4; ++i) _s[i] = 1812433253u * (_s[i - 1] ^ (_s[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
}

std::uint32_t RandomGenerator::NextUInt() {
    std::uint32_t t = _s[0] ^ (_s[0] << 11);
    _s[0] = _s[1];
    _s[1] = _s[2];
    _s[2] = _s[3];
    _s[3] = _s[3] ^ (_s[3] >> 19) ^ t ^ (t >> 8);
    return _s[3];
}

int RandomGenerator::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Rejection keeps every value equally likely whatever the span.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t r;
    do r = NextUInt();
    while (r >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

float RandomGenerator::value() {
    // 23 bits over 2^23 - 1 steps so that both 0 and 1 come out.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f;
}

float RandomGenerator::Range(float min, float maxInclusive) {
    const float u = value();
    if (u >= 1.0f) return maxInclusive;
    const float v = min + (maxInclusive - min) * u;
    // Rounding may step one ulp past the upper end.
    if (min <= maxInclusive) return v > maxInclusive ? maxInclusive : v;
    return v < maxInclusive ? maxInclusive : v;
}

namespace {

struct GlobalRandom {
    RandomGenerator generator;
    std::uint32_t seed = 0;
    bool seeded = false;
};

GlobalRandom& Global() {
    static GlobalRandom g;
    if (!g.seeded) {
        const auto ticks = static_cast<std::uint64_t>(Clock::UtcNow() * 1e6) ^
                           static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        g.seed = static_cast<std::uint32_t>(ticks ^ (static_cast<std::uint64_t>(ticks) >> 32));
        g.generator.InitState(g.seed);
        g.seeded = true;
    }
    return g;
}

} // namespace

void Random::InitState(std::uint32_t seed) {
    GlobalRandom& g = Global();
    g.seed = seed;
    g.generator.InitState(seed);
}

std::uint32_t Random::seed() { return Global().seed; }
int Random::Range(int min, int maxExclusive) { return Global().generator.Range(min, maxExclusive); }
float Random::Range(float min, float maxInclusive) { return Global().generator.Range(min, maxInclusive); }
float Random::value() { return Global().generator.value(); }
RandomGenerator& Random::generator() { return Global().generator; }

} // namespace Engine
