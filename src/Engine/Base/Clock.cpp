/*
 * Reads the system's time, or a fixed instant once a test has set one, and splits it into calendar
 * fields. UtcNow alone chooses between the two, so both dates and AdvanceForTesting follow a
 * frozen clock. The registered reset returns to the system's time.
 */
#include "Engine/Base/Clock.h"
#include "Engine/Base/ProcessState.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace Engine {
namespace {

bool g_frozen = false;
double g_frozenAt = 0.0;

CalendarDate ToDate(double seconds, bool local) {
    // To the nearest millisecond: 0.007 s is not exact in binary and must not read as 6 ms.
    auto total = static_cast<long long>(std::llround(seconds * 1000.0));
    long long whole = total / 1000, ms = total % 1000;
    // Division truncates towards zero, so times before 1970 leave a negative remainder: -0.25 s
    // gives whole 0 and ms -250, corrected to -1 and 750.
    if (ms < 0) {
        ms += 1000;
        --whole;
    }
    auto t = static_cast<std::time_t>(whole);
    std::tm tm{};
    if (local)
        localtime_r(&t, &tm);
    else
        gmtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms)};
}

} // namespace

double Clock::UtcNow() {
    if (g_frozen) return g_frozenAt;
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count();
}

CalendarDate Clock::UtcDate() { return ToDate(UtcNow(), false); }
CalendarDate Clock::LocalDate() { return ToDate(UtcNow(), true); }

void Clock::SetForTesting(double utcSeconds) {
    g_frozen = true;
    g_frozenAt = utcSeconds;
}

void Clock::AdvanceForTesting(double seconds) {
    double now = UtcNow();
    g_frozen = true;
    g_frozenAt = now + seconds;
}

void Clock::UseSystemClock() { g_frozen = false; }

} // namespace Engine

namespace {
[[maybe_unused]] const bool registeredReset =
    Engine::ProcessState::Register("Engine::Clock", &Engine::Clock::UseSystemClock, Engine::ProcessState::Layer::Base);
} // namespace
