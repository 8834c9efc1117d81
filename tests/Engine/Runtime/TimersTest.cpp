// Delayed calls owned by the host, on the game clock or the real clock.
#include "Engine/Base/Clock.h"
#include "Engine/Base/Log.h"
#include "Engine/Runtime/Engine.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Engine;

namespace {

// Each test starts with a new host, so the recorded frame numbers are absolute. The expected
// values take a frame as 1/60 s: a delay of 0.1 s is 6 frames.
struct HostTimers : ::testing::Test {
    Host host;
    std::vector<int> calls; // frame numbers
    // The frame number is read when the timer runs, not when Record is called.
    std::function<void()> Record() {
        return [this] { calls.push_back(Time::frameCount()); };
    }
};

TEST_F(HostTimers, RunOnALaterFrameOnceTheDelayHasPassed) {
    host.Step();
    TimerId zero = Timers::After(0.0, Record());
    TimerId half = Timers::After(0.5, Record());
    TimerId real = Timers::After(0.25, Record(), TimerClock::Realtime);
    EXPECT_NE(zero, 0u);
    EXPECT_TRUE(calls.empty()) << "never inside the call";
    EXPECT_TRUE(Timers::IsPending(half));
    host.Run(40);
    // Scheduled after frame 1: the zero delay runs in frame 2, 0.25 s is 15 frames and ends in 16,
    // 0.5 s is 30 frames and ends in 31. The order is that of running, not of scheduling.
    EXPECT_EQ(calls, (std::vector<int>{2, 16, 31}));
    for (TimerId id : {zero, half, real}) EXPECT_FALSE(Timers::IsPending(id));
}

TEST_F(HostTimers, GameTimersFollowTheTimeScaleRealTimersDoNot) {
    Time::SetTimeScale(0.0f);
    TimerId game = Timers::After(0.1, Record());
    Timers::After(0.1, Record(), TimerClock::Realtime);
    host.Run(30);
    EXPECT_EQ(calls, std::vector<int>{6});
    EXPECT_TRUE(Timers::IsPending(game));
    // No game time has passed in the first 30 frames. At double speed each frame adds 2/60 s, so
    // 0.1 s takes 3 frames and the call comes in frame 33.
    Time::SetTimeScale(2.0f);
    host.Run(3);
    EXPECT_EQ(calls, (std::vector<int>{6, 33}));
}

TEST_F(HostTimers, GameTimersWaitWhileInTheBackgroundRealTimersDoNot) {
    Timers::After(0.1, Record());
    Timers::After(0.1, Record(), TimerClock::Realtime);
    host.Step();
    Application::SetInBackground(true);
    // Frames are still counted in the background, which is why the real timer runs in frame 6 as
    // usual.
    host.Run(30);
    EXPECT_EQ(calls, std::vector<int>{6});
    Application::SetInBackground(false);
    host.Run(30);
    // 1 frame of game time before, 5 more after the return.
    EXPECT_EQ(calls, (std::vector<int>{6, 36}));
}

TEST_F(HostTimers, CancelAnswersWhetherItWasPending) {
    TimerId a = Timers::After(0.1, Record());
    TimerId b = Timers::After(0.1, Record());
    EXPECT_TRUE(Timers::Cancel(a));
    EXPECT_FALSE(Timers::Cancel(a));
    // 0 is the id given when nothing was scheduled, so it never names a pending timer.
    EXPECT_FALSE(Timers::Cancel(0));
    EXPECT_FALSE(Timers::IsPending(a));
    host.Run(10);
    EXPECT_EQ(calls, std::vector<int>{6});
    EXPECT_FALSE(Timers::Cancel(b)) << "already run";
}

TEST_F(HostTimers, ACallMayCancelOrAddTimersAndAThrowIsLogged) {
    LogCapture log;
    // Captured by reference and filled in after the first timer is made; the callback reads it
    // only when it runs, and by then it holds the third timer's id.
    TimerId later = 0;
    Timers::After(0.0, [&] {
        calls.push_back(Time::frameCount());
        Timers::Cancel(later);
        Timers::After(0.0, Record()); // a later frame, not this pass
    });
    Timers::After(0.0, [] { throw std::runtime_error("boom"); });
    later = Timers::After(0.0, Record());
    host.Step();
    // A single 1 shows that the third timer was cancelled although it was due in this same pass.
    EXPECT_EQ(calls, std::vector<int>{1});
    EXPECT_TRUE(log.Contains(LogType::Error, "Timer call threw: boom"));
    host.Step();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST(HostTimersLife, GoWithTheirHostAndNeedOne) {
    int runs = 0;
    TimerId id = 0;
    {
        // This host ends with its timer still pending, before any step could run it.
        Host host;
        id = Timers::After(0.0, [&] { ++runs; });
    }
    Host next;
    EXPECT_FALSE(Timers::IsPending(id));
    next.Run(3);
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(Timers::Cancel(id));
}

TEST(HostTimersLife, WithoutAHostNothingIsScheduled) {
    LogCapture log;
    EXPECT_EQ(Timers::After(0.0, [] {}), 0u);
    EXPECT_TRUE(log.Contains(LogType::Warning, "without a running Host"));
    EXPECT_FALSE(Timers::IsPending(0));
}

} // namespace

namespace {

// Frame time and the wall clock are separate: a test moves the wall clock, frames do not.
TEST(WallClockInAHost, MovesOnlyWhenTheTestMovesIt) {
    Host host;
    Clock::SetForTesting(1700000000.0);
    std::vector<double> seen;
    Timers::After(1.0, [&] { seen.push_back(Clock::UtcNow()); });
    // The first timer comes due within these 60 frames and still reads the starting time, as a
    // second of frames does not move the wall clock.
    host.Run(60);
    Clock::AdvanceForTesting(4 * 3600.0);
    Timers::After(0.0, [&] { seen.push_back(Clock::UtcNow()); });
    host.Step();
    // The test time is global and would leak into later tests, so the system clock comes back
    // before the results are compared.
    Clock::UseSystemClock();
    EXPECT_EQ(seen, (std::vector<double>{1700000000.0, 1700000000.0 + 4 * 3600.0}));
}

} // namespace
