/*
 * Checks calls that a behaviour schedules for later: single ones, repeating ones, and the ways
 * they get cancelled. The fixture records the frame number of each call, and since the host steps
 * by 1/60 s a delay turns into an exact count of frames. Several tests step once before
 * scheduling, so their counts start from frame 1.
 */
#include "Engine/Runtime/Engine.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
struct Caller : Behaviour {};

struct Invokes : ::testing::Test {
    Host host;
    SceneObject* object = SceneObject::Create("o");
    Caller* caller = object->AddComponent<Caller>();
    std::vector<int> calls; // frame numbers
    // The returned function refers to the fixture, so it must not be called after the test has
    // ended.
    std::function<void()> Record() {
        return [this] { calls.push_back(Time::frameCount()); };
    }
};
} // namespace

TEST_F(Invokes, CalledOnceAfterGameTimeDelay) {
    host.Step();
    InvokeHandle h = caller->Invoke(Record(), 0.5f);
    EXPECT_TRUE(caller->IsInvoking(h));
    host.Run(40);
    // Scheduled in frame 1 with a delay of 0.5 s, which is 30 frames.
    EXPECT_EQ(calls, std::vector<int>{31});
    EXPECT_FALSE(caller->IsInvoking(h));
    EXPECT_FALSE(caller->IsInvoking());
}

TEST_F(Invokes, ZeroDelayWaitsForTheNextFrameAndTimeScaleApplies) {
    host.Step();
    caller->Invoke(Record(), 0.0f);
    host.Step();
    EXPECT_EQ(calls, std::vector<int>{2});
    Time::SetTimeScale(0.0f);
    caller->Invoke(Record(), 0.1f);
    host.Run(20);
    EXPECT_EQ(calls.size(), 1u) << "game time stands still";
}

TEST_F(Invokes, RepeatingUntilCancelled) {
    host.Step();
    InvokeHandle h = caller->InvokeRepeating(Record(), 0.1f, 0.05f); // 6 frames, then every 3
    host.Run(13);
    // Six frames after frame 1 is 7, then every third. The run goes on to frame 14, which is too
    // early for a fourth call.
    EXPECT_EQ(calls, (std::vector<int>{7, 10, 13}));
    caller->CancelInvoke(h);
    // Cancelling also clears the handle that was passed in.
    EXPECT_FALSE(h);
    host.Run(10);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(Invokes, CancelledByCancelInvokeDeactivationOrDestroy) {
    struct Case {
        const char* name;
        std::function<void(SceneObject*, Caller*)> cancel;
    };
    const Case cases[] = {
        {"CancelInvoke()", [](SceneObject*, Caller* c) { c->CancelInvoke(); }},
        {"deactivate", [](SceneObject* o, Caller*) { o->SetActive(false); }},
        {"deactivate the parent", [](SceneObject* o, Caller*) { o->parent()->SetActive(false); }},
        {"destroy the behaviour", [](SceneObject*, Caller* c) { Destroy(c); }},
        {"destroy the object", [](SceneObject* o, Caller*) { Destroy(o); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int fired = 0;
        // Each case gets a parent of its own, so that deactivating it cannot affect the fixture's
        // object.
        SceneObject* o = SceneObject::Create("c", SceneObject::Create("parent"));
        Caller* target = o->AddComponent<Caller>();
        target->Invoke([&fired] { ++fired; }, 0.1f);
        target->InvokeRepeating([&fired] { ++fired; }, 0.05f, 0.0f); // after the frame a Destroy takes effect
        c.cancel(o, target);
        host.Run(20);
        EXPECT_EQ(fired, 0);
    }
}

TEST_F(Invokes, CallMayScheduleAnotherAndCancelItself) {
    host.Step();
    InvokeHandle repeating;
    int n = 0;
    // The lambda reads the handle by reference. That works because even a zero delay waits for the
    // next frame, when the assignment is done.
    repeating = caller->InvokeRepeating(
        [&] {
            ++n;
            caller->Invoke(Record(), 0.0f);
            if (n == 2) caller->CancelInvoke(repeating);
        },
        0.0f, 0.0f);
    host.Run(5);
    EXPECT_EQ(n, 2);
    // The repeating call runs in frames 2 and 3, and each time schedules a record that falls due
    // one frame later. Cancelling itself in frame 3 leaves the record scheduled just before
    // untouched.
    EXPECT_EQ(calls, (std::vector<int>{3, 4}));
}
