#pragma once
// How the SDK stand-in delivers its callbacks: on the main thread, on a later frame, after a
// delay of real time (the game clock may be stopped behind a full-screen ad).
#include <cstdint>
#include <functional>

namespace Platform::Ads::detail {

using CallId = std::uint64_t;

// fn runs once the seconds have passed, never inside this call. Dropped with the running Host.
CallId Later(double seconds, std::function<void()> fn);

// The next pseudo-random share in [0, 1): fills and failures. Our own generator, so the game's
// seeded randomness is not disturbed by ad traffic.
double NextShare();
void ReseedForTesting(unsigned seed);

} // namespace Platform::Ads::detail
