/*
 * Checks what a Host runs within a frame and in which order: hooks, probe callbacks, routines and
 * invokes write to one journal, which is then compared as a whole. Hooks are registered for a
 * phase, with an optional order inside it, and Step or Run drives them. The last test reads Time
 * from a hook, so it sees the clock as a frame does, after it has moved.
 */
#include "Engine/Base/Log.h"
#include "Engine/Runtime/Engine.h"
#include "Probe.h"

#include <gtest/gtest.h>

using namespace Engine;
using RuntimeTest::Journal;
using RuntimeTest::Probe;

TEST(FrameOrder, PhasesRunInOrderWithinOneFrame) {
    Journal j;
    Host host;
    // The hooks are added in the reverse of the order they must run in, so only the phase can
    // explain the result.
    FrameHooks::Add(FramePhase::EndOfFrame, [&] { j.push_back("hook:EndOfFrame"); });
    FrameHooks::Add(FramePhase::Render, [&] { j.push_back("hook:Render"); });
    FrameHooks::Add(FramePhase::Layout, [&] { j.push_back("hook:Layout"); });
    FrameHooks::Add(FramePhase::PlatformEvents, [&] { j.push_back("hook:PlatformEvents"); });
    SceneObject* o = SceneObject::Create("o");
    Probe* p = o->AddComponent<Probe>(j, "p");
    p->StartRoutine([&]() -> Routine {
        for (;;) {
            co_await NextFrame{};
            j.push_back("routine");
        }
    });
    p->Invoke([&] { j.push_back("invoke"); }, 0.0f);
    // Destroy only queues the object: it still gets its routine, invoke and LateUpdate in this
    // frame and goes after the EndOfFrame hook.
    p->onUpdate = [&] { Destroy(o); };
    j.clear();
    host.Step();
    EXPECT_EQ(j, (Journal{"hook:PlatformEvents", "p:Start", "p:Update", "routine", "invoke", "p:LateUpdate",
                          "hook:Layout", "hook:Render", "hook:EndOfFrame", "p:OnDisable", "p:OnDestroy"}));
}

TEST(FrameOrder, HooksByOrderThenAdditionAndRemovableFromInside) {
    Journal j;
    Host host;
    int selfId = 0;
    FrameHooks::Add(
        FramePhase::Render, [&] { j.push_back("b"); }, 5);
    selfId = FrameHooks::Add(
        FramePhase::Render,
        [&] {
            j.push_back("once");
            FrameHooks::Remove(selfId);
        },
        5);
    FrameHooks::Add(
        FramePhase::Render, [&] { j.push_back("a"); }, -1);
    FrameHooks::Add(FramePhase::PlatformEvents, [&] {
        // Added before Render begins in frame 1, the hook already runs in that frame, and order 0
        // puts it between "a" at -1 and "b" at 5. Without the check, frame 2 would add another.
        if (Time::frameCount() == 1)
            FrameHooks::Add(
                FramePhase::Render, [&] { j.push_back("late"); }, 0);
    });
    host.Run(2);
    EXPECT_EQ(j, (Journal{"a", "late", "b", "once", "a", "late", "b"}));
}

TEST(FrameOrder, ThrowingHookIsLoggedAndOthersRun) {
    Host host;
    LogCapture log;
    int ran = 0;
    FrameHooks::Add(FramePhase::Layout, [] { throw std::runtime_error("hook broke"); });
    FrameHooks::Add(FramePhase::Layout, [&] { ++ran; });
    host.Run(2);
    EXPECT_EQ(ran, 2);
    EXPECT_TRUE(log.Contains(LogType::Error, "hook broke"));
}

TEST(FrameOrder, TimeAdvancesByTheFixedStep) {
    HostOptions options;
    options.fixedDeltaTime = 0.25;
    Host host(options);
    std::vector<float> seen;
    FrameHooks::Add(FramePhase::PlatformEvents, [&] {
        seen.push_back(Time::time());
        seen.push_back(Time::deltaTime());
        seen.push_back(Time::realtimeSinceStartup());
    });
    host.Step();
    Time::SetTimeScale(2.0f);
    host.Step();
    // Quarters are exact in binary, so plain equality works. At scale 2 the second frame adds 0.25
    // * 2 = 0.5 to time, giving 0.75, while the real clock only reaches 0.5.
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.25f, 0.25f, 0.75f, 0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.25f);
    EXPECT_EQ(Time::frameCount(), 2);
    Time::SetTimeScale(-3.0f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}
