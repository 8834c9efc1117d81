/*
 * Delays calls in real time and draws the random shares; the generator takes its seed from the
 * settings at first use.
 */
#include "Platform/Ads/Internal/Dispatch.h"

#include "Platform/Ads/AdsSettings.h"

#include <chrono>
#include <random>

#include "Engine/Runtime/Timers.h"

namespace Platform::Ads::detail {

CallId Later(double seconds, std::function<void()> fn) {
    return Engine::Timers::After(seconds, std::move(fn), Engine::TimerClock::Realtime);
}

namespace {
std::mt19937& Generator() {
    static std::mt19937 gen([] {
        // Runs once, at the first draw; a seed set afterwards has no effect except through
        // ReseedForTesting, where 0 is an ordinary seed.
        unsigned seed = AdsSettings::Current().seed;
        if (!seed) seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
        return seed;
    }());
    return gen;
}
} // namespace

double NextShare() { return std::uniform_real_distribution<double>(0.0, 1.0)(Generator()); }

void ReseedForTesting(unsigned seed) { Generator().seed(seed); }

} // namespace Platform::Ads::detail
