// Routine stops and waits that the common cases do not reach: several runs stopped at once, a
// run stopping itself by its own handle, awaitables from outside the engine, a time scale that
// changes during a wait.
#include "Engine/Base/Log.h"
#include "Engine/Runtime/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

struct Freed {
    int* count;
    explicit Freed(int* c) : count(c) {}
    ~Freed() { ++*count; }
};

class Looper : public Behaviour {
public:
    std::vector<std::string> seen;
    int freed = 0;

    Routine Loop(std::string name) {
        Freed guard(&freed);
        for (;;) {
            seen.push_back(name + std::to_string(Time::frameCount()));
            co_await NextFrame{};
        }
    }
    Routine Nested(std::string name) {
        Freed guard(&freed);
        co_await Loop(name);
    }
};

struct RoutineEdge : ::testing::Test {
    Host host;
    Looper* looper = SceneObject::Create("looper")->AddComponent<Looper>();
};

TEST_F(RoutineEdge, StopAllRoutinesStopsEveryRun) {
    RoutineHandle a = looper->StartRoutine(looper->Loop("a"));
    RoutineHandle b = looper->StartRoutine(looper->Loop("b"));
    RoutineHandle c = looper->StartRoutine(looper->Nested("c"));
    host.Run(2);
    ASSERT_EQ(looper->runningRoutineCount(), 3);
    looper->seen.clear();
    looper->StopAllRoutines();
    EXPECT_EQ(looper->runningRoutineCount(), 0);
    EXPECT_EQ(looper->freed, 4) << "three runs, one of them with a nested frame";
    for (const RoutineHandle* h : {&a, &b, &c}) EXPECT_FALSE(looper->IsRunning(*h));
    host.Run(3);
    EXPECT_TRUE(looper->seen.empty());
}

TEST_F(RoutineEdge, StopAllRoutinesFromInsideOneEndsTheOthersAtOnceAndItselfAtItsWait) {
    looper->StartRoutine(looper->Loop("a"));
    looper->StartRoutine(looper->Loop("b"));
    bool afterStop = false;
    looper->StartRoutine([this, &afterStop]() -> Routine {
        co_await NextFrame{};
        looper->StopAllRoutines();
        afterStop = looper->runningRoutineCount() == 0 && looper->freed == 2; // the others are gone already
        co_await NextFrame{};
        ADD_FAILURE() << "resumed after StopAllRoutines";
    });
    host.Run(3);
    EXPECT_TRUE(afterStop);
    EXPECT_EQ(looper->runningRoutineCount(), 0);
    EXPECT_EQ(looper->freed, 2);
}

TEST_F(RoutineEdge, ARunStoppedByItsOwnHandleEndsAtItsNextWait) {
    std::vector<int> steps;
    RoutineHandle self;
    int freed = 0;
    self = looper->StartRoutine([&]() -> Routine {
        Freed guard(&freed);
        for (int i = 0;; ++i) {
            steps.push_back(i);
            if (i == 2) {
                looper->StopRoutine(self);
                steps.push_back(100); // the rest of this step still runs
            }
            co_await WaitSeconds{0.01};
        }
    });
    RoutineHandle other = looper->StartRoutine(looper->Loop("o"));
    host.Run(6);
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 100}));
    EXPECT_EQ(freed, 1);
    EXPECT_FALSE(self) << "StopRoutine clears the handle it is given";
    EXPECT_TRUE(looper->IsRunning(other)) << "stopping itself leaves the other runs alone";
    EXPECT_EQ(looper->runningRoutineCount(), 1);
}

// Awaitables the engine does not know: one that is ready or declines to suspend goes on at
// once; one that really suspends cannot be scheduled, so the run ends with an error line and its
// frame is freed (nothing ever resumes it behind the engine's back).
struct ReadyAwaitable {
    bool await_ready() const noexcept { return true; }
    void await_suspend(coro::coroutine_handle<>) const noexcept {}
    int await_resume() const noexcept { return 7; }
};
struct DecliningAwaitable {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(coro::coroutine_handle<>) const noexcept { return false; }
    int await_resume() const noexcept { return 8; }
};
struct HoldingAwaitable {
    coro::coroutine_handle<>* held;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h) const noexcept { *held = h; }
    int await_resume() const noexcept { return 9; }
};

TEST_F(RoutineEdge, ForeignAwaitables) {
    std::vector<int> got;
    int freed = 0;
    looper->StartRoutine([&]() -> Routine {
        Freed guard(&freed);
        got.push_back(co_await ReadyAwaitable{});
        got.push_back(co_await DecliningAwaitable{});
        co_await NextFrame{};
        got.push_back(Time::frameCount());
    });
    EXPECT_EQ(got, (std::vector<int>{7, 8})) << "both went on inside StartRoutine";
    host.Run(2);
    EXPECT_EQ(got, (std::vector<int>{7, 8, 1}));
    EXPECT_EQ(freed, 1);

    LogCapture log;
    coro::coroutine_handle<> held;
    bool resumed = false;
    const int freedBefore = freed;
    RoutineHandle h = looper->StartRoutine([&]() -> Routine {
        Freed guard(&freed);
        co_await HoldingAwaitable{&held};
        resumed = true;
    });
    EXPECT_TRUE(log.Contains(LogType::Error, "not an engine wait"));
    EXPECT_FALSE(looper->IsRunning(h));
    EXPECT_EQ(freed, freedBefore + 1);
    host.Run(3);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(looper->runningRoutineCount(), 0);
}

// Game-time waits add up the scaled time of each frame: a change of scale during the wait
// counts from that frame on; real-time waits do not notice it.
TEST(RoutineScale, AChangeOfScaleDuringAWaitCountsFromThatFrame) {
    Host host; // 60 frames a second
    Looper* looper = SceneObject::Create("l")->AddComponent<Looper>();
    int gameAt = -1, realAt = -1;
    host.Step();
    looper->StartRoutine([&]() -> Routine {
        co_await WaitSeconds{1.0};
        gameAt = Time::frameCount();
    });
    looper->StartRoutine([&]() -> Routine {
        co_await WaitSecondsRealtime{1.0};
        realAt = Time::frameCount();
    });
    Time::SetTimeScale(1.0f);
    host.Run(30); // frames 2-31: half a second of game time
    Time::SetTimeScale(4.0f);
    host.Run(60);
    Time::SetTimeScale(1.0f);
    EXPECT_EQ(gameAt, 31 + 8) << "the second half second at four times the speed takes 7.5 frames";
    EXPECT_EQ(realAt, 61);
}

} // namespace
