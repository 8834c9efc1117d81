#pragma once
// The wall clock: the one place that reads the calendar time. Tests freeze it at an instant and
// move it, so expiry times and fetch intervals can be checked without waiting.
namespace Engine {

struct CalendarDate {
    int year, month, day, hour, minute, second, millisecond; // month 1-12, day 1-31
};

class Clock {
public:
    static double UtcNow(); // seconds since the Unix epoch (fractional)
    static CalendarDate UtcDate();
    static CalendarDate LocalDate();
    static void SetForTesting(double utcSeconds); // freeze at this instant
    // Moves a frozen clock on; freezes a running one at now + seconds.
    static void AdvanceForTesting(double seconds);
    static void UseSystemClock();
};

} // namespace Engine
