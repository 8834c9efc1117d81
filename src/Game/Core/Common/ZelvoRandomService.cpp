/*
 * Draws integers and floats from a seeded 64-bit Mersenne Twister, unless a source was supplied
 * for that kind of number. A supplied source answers the whole call and leaves the generator where
 * it was, so seeding affects only the draws that have no source.
 */
#include "Game/Core/Common/ZelvoRandomService.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <utility>

namespace ZGame::Velk::Core {

ZelvoRandomService::ZelvoRandomService()
    : ZelvoRandomService(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                         (static_cast<std::uint64_t>(std::random_device{}()) << 32)) {}

ZelvoRandomService::ZelvoRandomService(std::uint64_t seed) : _engine(seed) {}

// Delegating first seeds the generator, which an empty source falls back to.
ZelvoRandomService::ZelvoRandomService(IntSource intSource, FloatSource floatSource) : ZelvoRandomService() {
    _intSource = std::move(intSource);
    _floatSource = std::move(floatSource);
}

void ZelvoRandomService::Seed(std::uint64_t seed) { _engine.seed(seed); }

std::uint32_t ZelvoRandomService::Below(std::uint32_t span) {
    // The high half of the product is the result: span 6 and a draw of 0x80000000 give 3.
    std::uint64_t m = (_engine() >> 32) * span;
    auto low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span, 4 for span 6. Redrawing low halves beneath it leaves every result
        // equally likely; since it is less than span, the outer test usually avoids the division.
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = (_engine() >> 32) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::uint32_t>(m >> 32);
}

int ZelvoRandomService::Range(int from, int to) {
    if (_intSource) {
        return _intSource(from, to);
    }
    if (from == to) {
        return from;
    }
    // A reversed range gives (to, from], mirroring the upper bound's exclusion.
    const std::int64_t lo = std::min(from, to);
    // Held in 64 bits because the distance between two ints can overflow an int.
    const std::int64_t hi = std::max(from, to);
    const auto offset = static_cast<std::int64_t>(Below(static_cast<std::uint32_t>(hi - lo)));
    return static_cast<int>(from < to ? lo + offset : hi - offset);
}

float ZelvoRandomService::Range(float from, float to) {
    if (_floatSource) {
        return _floatSource(from, to);
    }
    // 24 bits over [0, 2^24 - 1] make 0 and 1 both reachable, exactly like the bounds.
    constexpr float kTop = 16777215.0f;
    const float r = static_cast<float>(_engine() >> 40) / kTop;
    const float value = (1.0f - r) * from + r * to;
    // Rounding in the blend could land just outside the bounds.
    return std::clamp(value, std::min(from, to), std::max(from, to));
}

} // namespace ZGame::Velk::Core
