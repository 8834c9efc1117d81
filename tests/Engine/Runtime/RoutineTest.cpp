/*
 * Checks in which frame a routine resumes, what ends it, and that its coroutine frame is freed
 * then. Runner supplies most of the routines, which record Time::frameCount() after their waits,
 * while guards in their frames count the releases. StartRoutine runs a routine up to its first
 * wait before it returns; after that the Host resumes it as frames are stepped. The first Step is
 * frame 1, so a NextFrame wait begun before it ends in frame 1.
 */
#include "Engine/Base/Log.h"
#include "Engine/Runtime/Engine.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Engine;

namespace {

// Marks when a routine's frame is freed, to show stopped routines do not leak.
struct FrameGuard {
    // Points outside the coroutine frame, so the count can still be read once the frame is gone.
    int* freed;
    explicit FrameGuard(int* f) : freed(f) {}
    ~FrameGuard() { ++*freed; }
};

// Routines to start from the tests, with the record of what they did kept on the behaviour itself.
class Runner : public Behaviour {
public:
    std::vector<int> resumedAt; // Time::frameCount() after each wait
    // Counts freed frames that hold a guard, not runs: a nested routine with its own guard would
    // add one more.
    int freed = 0;

    // Waits once with the given awaitable, records the frame, then ends.
    template <class W> Routine WaitOnce(W wait) {
        // A local of the coroutine lives in its frame, so this is destroyed when the routine runs
        // to its end and also when it is stopped while suspended.
        FrameGuard guard(&freed);
        // The awaitable came in by value and sits in the coroutine frame; a reference to the
        // caller's temporary would dangle after the suspension.
        co_await wait;
        resumedAt.push_back(Time::frameCount());
    }

    // Has no end of its own, so a rise in freed can come only from stopping it.
    Routine Forever() {
        FrameGuard guard(&freed);
        for (;;) {
            co_await NextFrame{};
            resumedAt.push_back(Time::frameCount());
        }
    }

    // The shared_ptr is a parameter and so part of the coroutine frame. Once the caller has moved
    // its own pointer in, a weak_ptr expires when this frame is freed. It counts before each wait,
    // so the first count comes as soon as it runs.
    Routine Holding(std::shared_ptr<int> held) {
        for (;;) {
            ++*held;
            co_await NextFrame{};
        }
    }

    // Two waits put the end two frames after the start, for example from frame 1 to frame 3.
    Routine Inner(std::vector<std::string>* log) {
        log->push_back("inner start " + std::to_string(Time::frameCount()));
        co_await NextFrame{};
        co_await NextFrame{};
        log->push_back("inner end " + std::to_string(Time::frameCount()));
    }
    // Awaits the same routine twice, so the log shows both the return to the outer routine and a
    // second start from a resumed one.
    Routine Outer(std::vector<std::string>* log) {
        log->push_back("outer start " + std::to_string(Time::frameCount()));
        co_await Inner(log);
        log->push_back("outer resumed " + std::to_string(Time::frameCount()));
        co_await Inner(log);
        log->push_back("outer end " + std::to_string(Time::frameCount()));
    }

    Routine Throws(bool* after) {
        // Waits first, so the exception comes while the host is resuming the run and not inside
        // StartRoutine.
        co_await NextFrame{};
        throw std::runtime_error("routine failed on purpose");
        *after = true;
    }
    Routine OuterOfThrowing(bool* after, bool* outerAfter) {
        // The nested routine has no guard, so the count shows that a failure there also frees the
        // outer frame waiting on it.
        FrameGuard guard(&freed);
        co_await Throws(after);
        *outerAfter = true;
    }
};

// Members are initialised in this order: the host first, then the object made in it, then the
// component on that object. They go in reverse, so the host is still there until the end.
struct Fixture : ::testing::Test {
    Host host;
    SceneObject* object = SceneObject::Create("runner");
    Runner* runner = object->AddComponent<Runner>();
};

using Routines = Fixture;

} // namespace

// Each case starts the routine between frames (after frame 1) and names the frame it resumes in.
TEST(RoutineWaits, FrameInWhichEachWaitResumes) {
    struct Case {
        const char* name;
        float timeScale;
        // Called once the runner exists; the bool is the flag that a WaitUntil predicate can
        // watch.
        std::function<Routine(Runner*, bool*)> make;
        // The frame recorded after the wait, or -1 when the routine must not resume within the 40
        // frames that are run.
        int expectedFrame;
    };
    // At 60 frames a second, half a second is 30 frames, so a wait begun after frame 1 ends in
    // frame 31. Scaled waits come to the same: 1 second at scale 2 and 0.25 at scale 0.5 both take
    // 30 frames. The real-time wait of 0.1 seconds takes 6 frames, from 1 to 7.
    const Case cases[] = {
        {"NextFrame", 1.0f, [](Runner* r, bool*) { return r->WaitOnce(NextFrame{}); }, 2},
        {"WaitSeconds 0 still waits a frame", 1.0f, [](Runner* r, bool*) { return r->WaitOnce(WaitSeconds{0}); }, 2},
        {"WaitSeconds 0.5 at 60 fps", 1.0f, [](Runner* r, bool*) { return r->WaitOnce(WaitSeconds{0.5}); }, 31},
        {"WaitSeconds 1 at timeScale 2", 2.0f, [](Runner* r, bool*) { return r->WaitOnce(WaitSeconds{1.0f}); }, 31},
        {"WaitSeconds 0.25 at timeScale 0.5", 0.5f, [](Runner* r, bool*) { return r->WaitOnce(WaitSeconds{0.25}); },
         31},
        {"WaitSeconds at timeScale 0 never ends", 0.0f, [](Runner* r, bool*) { return r->WaitOnce(WaitSeconds{0.1}); },
         -1},
        {"WaitSecondsRealtime ignores timeScale", 0.25f,
         [](Runner* r, bool*) { return r->WaitOnce(WaitSecondsRealtime{0.5}); }, 31},
        {"WaitSecondsRealtime at timeScale 0", 0.0f,
         [](Runner* r, bool*) { return r->WaitOnce(WaitSecondsRealtime{0.1}); }, 7},
        {"WaitUntil, true from frame 5", 1.0f,
         [](Runner* r, bool* flag) { return r->WaitOnce(WaitUntil{[flag] { return *flag; }}); }, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each case starts the frame count again, so the expected numbers do not
        // depend on the cases before.
        Host host;
        Runner* r = SceneObject::Create("r")->AddComponent<Runner>();
        bool flag = false;
        host.Step();
        Time::SetTimeScale(c.timeScale);
        r->StartRoutine(c.make(r, &flag));
        for (int frame = 2; frame <= 40; ++frame) {
            // Set before the step, so the predicate already reads true when it is checked during
            // frame 5.
            flag = frame >= 5;
            host.Step();
        }
        if (c.expectedFrame < 0)
            EXPECT_TRUE(r->resumedAt.empty());
        else
            EXPECT_EQ(r->resumedAt, std::vector<int>{c.expectedFrame});
    }
}

TEST(RoutineWaits, WaitStartedInsideAFrameResumesInTheNextOne) {
    Host host;
    struct Starter : Runner {
        void Update() override {
            // This wait begins in the middle of frame 3, where a resume later in the same frame
            // would be too early; the recorded frame has to be 4.
            if (Time::frameCount() == 3) StartRoutine(WaitOnce(NextFrame{}));
        }
    };
    Starter* s = SceneObject::Create("s")->AddComponent<Starter>();
    host.Run(6);
    EXPECT_EQ(s->resumedAt, std::vector<int>{4});
}

TEST(RoutineWaits, WaitUntilAlreadyTrueDoesNotSuspend) {
    Host host;
    Runner* r = SceneObject::Create("r")->AddComponent<Runner>();
    host.Step();
    // Unlike WaitSeconds{0}, which still gives up a frame, a predicate that is true at the
    // co_await lets the routine go straight on.
    r->StartRoutine(r->WaitOnce(WaitUntil{[] { return true; }}));
    EXPECT_EQ(r->resumedAt, std::vector<int>{1}) << "ran to the end inside StartRoutine";
    EXPECT_EQ(r->runningRoutineCount(), 0);
}

TEST_F(Routines, RunsSynchronouslyToTheFirstWait) {
    int steps = 0;
    RoutineHandle h = runner->StartRoutine([&steps]() -> Routine {
        ++steps;
        co_await NextFrame{};
        ++steps;
    });
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(runner->IsRunning(h));
    host.Step();
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(runner->IsRunning(h));
}

TEST_F(Routines, NestedRoutineOwnsItsArguments) {
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    runner->StartRoutine([&]() -> Routine {
        co_await runner->WaitOnce(NextFrame{});
        // This runs in frame 1, after the first wait. The token is captured by reference, so the
        // move empties the test's own pointer and leaves the inner frame as the only owner.
        // Holding counts at once in frame 1, then again in 2 and 3.
        co_await runner->Holding(std::move(token));
    });
    host.Run(3);
    EXPECT_EQ(*watch.lock(), 3) << "counted in frames 1, 2 and 3";
    runner->StopAllRoutines();
    EXPECT_TRUE(watch.expired()) << "stopping the outer run frees the inner frame and its arguments";
}

TEST_F(Routines, NestedRoutineResumesTheOuterOneWhenItEnds) {
    std::vector<std::string> log;
    host.Step();
    runner->StartRoutine(runner->Outer(&log));
    host.Run(5);
    // Handing over costs no frame: the first Inner ends in 3, the outer routine goes on within 3
    // and starts the second Inner there, which ends in 5.
    EXPECT_EQ(log, (std::vector<std::string>{"outer start 1", "inner start 1", "inner end 3", "outer resumed 3",
                                             "inner start 3", "inner end 5", "outer end 5"}));
}

struct StopCase {
    const char* name;
    // The handle is passed by reference because StopRoutine clears the one it is given.
    std::function<void(SceneObject* object, Runner* runner, RoutineHandle& h)> stop;
    // False when the Runner is gone afterwards, even if its object stays, as after Destroy(r). Its
    // fields can then no longer be read and only the Ref is checked.
    bool objectSurvives;
};

TEST(RoutineStops, EachWayOfStoppingFreesTheFrameAndNeverResumes) {
    const StopCase cases[] = {
        {"StopRoutine", [](SceneObject*, Runner* r, RoutineHandle& h) { r->StopRoutine(h); }, true},
        {"StopAllRoutines", [](SceneObject*, Runner* r, RoutineHandle&) { r->StopAllRoutines(); }, true},
        {"deactivate the object", [](SceneObject* o, Runner*, RoutineHandle&) { o->SetActive(false); }, true},
        {"deactivate a parent", [](SceneObject* o, Runner*, RoutineHandle&) { o->parent()->SetActive(false); }, true},
        {"destroy the object", [](SceneObject* o, Runner*, RoutineHandle&) { Destroy(o); }, false},
        {"destroy the behaviour", [](SceneObject*, Runner* r, RoutineHandle&) { Destroy(r); }, false},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        Host host;
        SceneObject* parent = SceneObject::Create("parent");
        SceneObject* o = SceneObject::Create("o", parent);
        Runner* r = o->AddComponent<Runner>();
        Ref<Runner> ref = r;
        RoutineHandle h = r->StartRoutine(r->Forever());
        host.Run(2);
        ASSERT_EQ(r->resumedAt, (std::vector<int>{1, 2}));
        int freedBefore = r->freed;
        c.stop(o, r, h);
        // These frames let a Destroy take effect, which happens at the end of a frame, and give a
        // routine that was not stopped the chance to show itself by resuming.
        host.Run(3);
        if (c.objectSurvives) {
            ASSERT_TRUE(ref);
            EXPECT_EQ(r->resumedAt, (std::vector<int>{1, 2}));
            EXPECT_EQ(r->freed, freedBefore + 1);
            EXPECT_FALSE(r->IsRunning(h));
            EXPECT_EQ(r->runningRoutineCount(), 0);
        } else {
            EXPECT_FALSE(ref);
        }
    }
}

TEST_F(Routines, DisablingTheBehaviourDoesNotStopItsRoutines) {
    runner->StartRoutine(runner->Forever());
    // Routines depend on the object being active, not on the behaviour being enabled, so this
    // differs from SetActive(false) in the table above.
    runner->SetEnabled(false);
    host.Run(2);
    EXPECT_EQ(runner->resumedAt, (std::vector<int>{1, 2}));
}

TEST_F(Routines, StaleHandlesAreHarmlessAndRestartKeepsOneRun) {
    RoutineHandle none;
    // A handle that never named a run can be stopped without effect.
    runner->StopRoutine(none);
    RoutineHandle h = runner->StartRoutine(runner->WaitOnce(NextFrame{}));
    host.Step(); // finished
    RoutineHandle stale = h;
    // Started after the first run has ended, so stopping the stale handle would hit this one if
    // handles were told apart only by a reused place.
    RoutineHandle other = runner->StartRoutine(runner->Forever());
    runner->StopRoutine(stale);
    EXPECT_TRUE(runner->IsRunning(other)) << "a finished handle never names a newer run";

    RoutineHandle kept;
    // The first pass finds an empty handle and just starts a run; the second and third each stop
    // the run before. Three starts and two stops leave one.
    for (int i = 0; i < 3; ++i) runner->RestartRoutine(kept, runner->Forever());
    EXPECT_EQ(runner->runningRoutineCount(), 2); // "other" and the last restart
    EXPECT_EQ(runner->freed, 1 + 2) << "the first routine and two replaced runs were freed";
    runner->StopRoutine(kept);
    // The first stop cleared kept, so this one gets an empty handle and must not touch "other".
    runner->StopRoutine(kept);
    EXPECT_FALSE(kept);
    EXPECT_EQ(runner->runningRoutineCount(), 1);
}

TEST_F(Routines, StopFromInsideItselfEndsAtItsNextWait) {
    std::vector<int> seen;
    RoutineHandle self;
    self = runner->StartRoutine([&]() -> Routine {
        for (int i = 0;; ++i) {
            seen.push_back(i);
            if (i == 1) {
                // The routine is on the stack here, so its frame cannot be freed yet. It goes on
                // to record 100 and ends at the co_await below.
                runner->gameObject()->SetActive(false); // the routine's own object
                seen.push_back(100);
            }
            co_await NextFrame{};
        }
    });
    host.Run(4);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 100}));
    EXPECT_EQ(runner->runningRoutineCount(), 0);
}

TEST_F(Routines, ExceptionIsLoggedAndEndsTheWholeRun) {
    // In place before the routine runs, because it is asked afterwards for a line logged during
    // host.Run.
    LogCapture log;
    bool innerAfter = false, outerAfter = false;
    runner->StartRoutine(runner->OuterOfThrowing(&innerAfter, &outerAfter));
    int before = runner->freed;
    host.Run(3);
    EXPECT_TRUE(log.Contains(LogType::Error, "routine failed on purpose"));
    EXPECT_FALSE(innerAfter);
    EXPECT_FALSE(outerAfter);
    EXPECT_EQ(runner->freed, before + 1);
    EXPECT_EQ(runner->runningRoutineCount(), 0);
}

TEST_F(Routines, ThrowingWaitUntilEndsTheRoutine) {
    LogCapture log;
    bool throwNow = false;
    runner->StartRoutine(runner->WaitOnce(WaitUntil{[&]() -> bool {
        if (throwNow) throw std::runtime_error("bad predicate");
        return false;
    }}));
    // One frame with a plain false first, so the throw comes while the routine is suspended and
    // its predicate is being polled, not from the check at the co_await.
    host.Step();
    throwNow = true;
    host.Run(2);
    EXPECT_TRUE(log.Contains(LogType::Error, "bad predicate"));
    EXPECT_EQ(runner->runningRoutineCount(), 0);
    EXPECT_EQ(runner->freed, 1);
}

TEST_F(Routines, RefusedOnAnInactiveObject) {
    LogCapture log;
    object->SetActive(false);
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    RoutineHandle h = runner->StartRoutine(runner->Holding(std::move(token)));
    // A refused start gives back an empty handle, so the caller can test it directly.
    EXPECT_FALSE(h);
    EXPECT_TRUE(watch.expired()) << "the refused routine's frame (holding the argument) is freed at once";
    EXPECT_TRUE(log.Contains(LogType::Warning, "inactive"));
}

TEST_F(Routines, CapturingLambdaKeepsItsCapturesForTheWholeRun) {
    auto shared = std::make_shared<int>(0);
    std::weak_ptr<int> watch = shared;
    // Captures belong to the lambda object and not to the coroutine frame. The callable therefore
    // has to be kept until the run ends, or shared would dangle after the first wait.
    runner->StartRoutine([shared = std::move(shared)]() -> Routine {
        for (int i = 0; i < 3; ++i) {
            ++*shared;
            co_await NextFrame{};
        }
    });
    // One count inside StartRoutine and one each in frames 1 and 2 make 3. The routine is then at
    // its last wait, so the captures are still held until frame 3 ends the run.
    host.Run(2);
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(*watch.lock(), 3);
    host.Step();
    EXPECT_TRUE(watch.expired()) << "the callable goes when the run ends";
}

TEST(RoutineStops, HostTeardownFreesWaitingRoutines) {
    // Declared outside the host's scope, since the guards write to it while the host is torn down.
    int freed = 0;
    {
        Host host;
        Runner* r = SceneObject::Create("r")->AddComponent<Runner>();
        for (int i = 0; i < 5; ++i)
            r->StartRoutine([&freed]() -> Routine {
                FrameGuard g(&freed);
                // Far longer than the single frame stepped, so only the teardown can free these
                // frames.
                co_await WaitSeconds{1000};
            });
        host.Step();
    }
    EXPECT_EQ(freed, 5);
}

TEST_F(Routines, PredicateThatDeactivatesItsOwnObjectEndsTheRoutineSafely) {
    bool resumed = false;
    runner->StartRoutine([&]() -> Routine {
        co_await WaitUntil{[this] {
            object->SetActive(false);
            return true;
        }};
        resumed = true;
    });
    EXPECT_TRUE(resumed) << "checked inside the running routine: like any stop from inside, it ends at its next wait";
    EXPECT_EQ(runner->runningRoutineCount(), 0);
    // StartRoutine refuses an inactive object, so the second half needs it active again.
    object->SetActive(true);
    resumed = false;
    RoutineHandle h = runner->StartRoutine([&]() -> Routine {
        int calls = 0;
        co_await WaitUntil{[this, &calls] {
            // The first call is the check at the co_await and returns false; the second comes in
            // the next frame, while the routine is suspended. Its true must not resume a run it
            // has just stopped. The predicate reads calls after SetActive, and calls lives in the
            // coroutine frame, so that frame has to last until the predicate returns.
            if (++calls == 2) object->SetActive(false);
            return calls >= 2;
        }};
        resumed = true;
    });
    host.Run(3);
    EXPECT_FALSE(resumed);
    EXPECT_FALSE(runner->IsRunning(h));
}

// The run is on the stack when its own object goes (a scene load it starts between frames, or a
// DestroyImmediate inside a frame): it goes on to its next wait, ends there, and its frame is freed.
TEST(RoutineStops, ARunWhoseObjectGoesUnderItEndsAtItsNextWait) {
    struct Case {
        const char* name;
        bool insideAFrame;
        void (*kill)(SceneObject*);
    };
    const Case cases[] = {
        {"scene load between frames", false, [](SceneObject*) { SceneManager::LoadScene(0); }},
        {"DestroyImmediate inside a frame", true, [](SceneObject* o) { DestroyImmediate(o); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int freed = 0, steps = 0;
        Host host;
        // LoadScene(0) needs a scene at index 0; this one builds nothing, so the load only removes
        // what was there.
        SceneManager::SetBuildList({{"Empty", [] {}}});
        SceneObject* o = SceneObject::Create("o");
        Runner* r = o->AddComponent<Runner>();
        Ref<Runner> ref = r;
        r->StartRoutine([&freed, &steps, o, c]() -> Routine {
            FrameGuard guard(&freed);
            // Without this wait the kill happens inside StartRoutine, between frames; with it, the
            // kill happens in frame 1.
            if (c.insideAFrame) co_await NextFrame{};
            c.kill(o);
            ++steps;
            co_await NextFrame{};
            ++steps;
        });
        host.Run(3);
        // The Runner is gone, so the checks use the Ref and the local counters and never r.
        EXPECT_FALSE(ref);
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(freed, 1);
    }
}
