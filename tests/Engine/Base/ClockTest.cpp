// The wall clock: set, moved and read as a calendar date; the log's time stamps come from it.
#include "Engine/Base/Clock.h"
#include "Engine/Base/Log.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using Engine::CalendarDate;
using Engine::Clock;

namespace {

// The clock is shared by the whole process, so each test hands it back to the system time, even
// after a failed check.
struct ClockTest : ::testing::Test {
    void SetUp() override {
        // Local dates are checked in a known zone.
        setenv("TZ", "Asia/Kolkata", 1); // +05:30, no daylight saving
        // Makes the C library read TZ again; setting the variable alone need not change the local
        // time conversion.
        tzset();
    }
    void TearDown() override { Clock::UseSystemClock(); }
};

// Compares all seven fields as one array, so a failure prints the whole date.
void ExpectDate(const CalendarDate& d, std::array<int, 7> want) {
    std::array<int, 7> got{d.year, d.month, d.day, d.hour, d.minute, d.second, d.millisecond};
    EXPECT_EQ(got, want);
}

// Local time is UTC plus 5:30, so 22:13:20 on the 14th reads 03:43:20 on the 15th. The double
// nearest to 951782399.999 lies just below it, so plain truncation would give 998 milliseconds;
// the conversion has to round without spilling into the next second.
TEST_F(ClockTest, AFrozenInstantReadsAsUtcAndLocalDates) {
    struct Case {
        double at;
        std::array<int, 7> utc, local;
    } cases[] = {
        {1700000000.25, {2023, 11, 14, 22, 13, 20, 250}, {2023, 11, 15, 3, 43, 20, 250}},
        {0.0, {1970, 1, 1, 0, 0, 0, 0}, {1970, 1, 1, 5, 30, 0, 0}},
        {951782399.999, {2000, 2, 28, 23, 59, 59, 999}, {2000, 2, 29, 5, 29, 59, 999}}, // leap day
    };
    for (auto& c : cases) {
        Clock::SetForTesting(c.at);
        EXPECT_DOUBLE_EQ(Clock::UtcNow(), c.at);
        ExpectDate(Clock::UtcDate(), c.utc);
        ExpectDate(Clock::LocalDate(), c.local);
    }
}

TEST_F(ClockTest, AdvanceMovesTheFrozenClockAndTheSystemClockComesBack) {
    Clock::SetForTesting(1000.0);
    Clock::AdvanceForTesting(4 * 3600.0);
    EXPECT_DOUBLE_EQ(Clock::UtcNow(), 1000.0 + 4 * 3600.0);
    Clock::UseSystemClock();
    double system = static_cast<double>(std::time(nullptr));
    // std::time() drops the fraction of a second, hence the tolerance of 2 seconds.
    EXPECT_NEAR(Clock::UtcNow(), system, 2.0);
    // Advancing the running clock freezes it ahead of now.
    Clock::AdvanceForTesting(60.0);
    EXPECT_NEAR(Clock::UtcNow(), system + 60.0, 2.0);
    double frozen = Clock::UtcNow();
    // Exact equality of two reads shows that the clock stands still.
    EXPECT_EQ(Clock::UtcNow(), frozen);
}

TEST_F(ClockTest, LogFileLinesCarryTheLocalTimeToTheMillisecond) {
    // The process id keeps test programs running at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("velk-clock-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path file = dir / "velk.log";
    ASSERT_TRUE(Engine::Log::SetFile(file.string()));
    Clock::SetForTesting(1700000000.007);
    Engine::Log::Info("stamped");
    Engine::Log::SetFile("");
    std::ifstream in(file);
    std::stringstream all;
    all << in.rdbuf();
    // Compares the whole file, so an extra line would fail too. As a double, .007 is also stored
    // slightly low and must not print as .006.
    EXPECT_EQ(all.str(), "2023-11-15 03:43:20.007 [info] stamped\n");
    fs::remove_all(dir);
}

} // namespace
