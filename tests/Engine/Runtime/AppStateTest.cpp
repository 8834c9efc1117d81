// Foreground and background: listeners, OnApplicationPause, game time standing still; the
// platform query; time since the last scene load.
#include "Engine/Base/Log.h"
#include "Engine/Runtime/Engine.h"
#include "Probe.h"

#include <gtest/gtest.h>

using namespace Engine;
using RuntimeTest::Journal;
using RuntimeTest::Probe;

namespace {

std::string Name(AppState s) { return s == AppState::Background ? "Background" : "Foreground"; }

// Behaviours get OnApplicationPause before the listeners do, and a call that repeats the current
// state reaches neither. After the removal only the probe hears the last change, so the journal
// ends with its Pause(true) alone.
TEST(AppState, ListenersHearEachChangeOnceAfterTheBehaviours) {
    Journal j;
    Host host;
    SceneObject::Create("o")->AddComponent<Probe>(j, "p");
    std::uint64_t id = Application::AddStateListener([&](AppState s) { j.push_back("listener:" + Name(s)); });
    EXPECT_NE(id, 0u);
    j.clear();
    Application::SetInBackground(true);
    Application::SetInBackground(true);
    Application::SetInBackground(false);
    Application::SetFocused(false); // focus alone is no change of state
    Application::RemoveStateListener(id);
    Application::SetInBackground(true);
    EXPECT_EQ(
        j, (Journal{"p:Pause(true)", "listener:Background", "p:Pause(false)", "listener:Foreground", "p:Pause(true)"}));
}

TEST(AppState, ListenersMayRemoveThemselvesOrOthersAndAThrowIsLogged) {
    Host host;
    LogCapture log;
    std::vector<std::string> heard;
    std::uint64_t self = 0, second = 0;
    // The lambda holds self and second by reference because both ids are assigned only after
    // AddStateListener has returned; a copy taken here would still be 0.
    self = Application::AddStateListener([&](AppState) {
        heard.push_back("self");
        Application::RemoveStateListener(self);
        Application::RemoveStateListener(second);
        Application::AddStateListener([&](AppState) { heard.push_back("added"); });
    });
    second = Application::AddStateListener([&](AppState) { heard.push_back("second"); });
    Application::AddStateListener([](AppState) { throw std::runtime_error("bad"); });
    Application::AddStateListener([&](AppState) { heard.push_back("last"); });
    Application::SetInBackground(true);
    // The second listener was removed before its turn, so it is not called although it was
    // registered when the change began. The added one waits for the next change and then comes
    // after "last", because it joined later.
    EXPECT_EQ(heard, (std::vector<std::string>{"self", "last"}));
    EXPECT_TRUE(log.Contains(LogType::Error, "App state listener threw: bad"));
    heard.clear();
    Application::SetInBackground(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"last", "added"}));
}

// A listener ends with the host under which it was added. The counter lives outside that scope, so
// a call carried over into the next host would be counted.
TEST(AppState, ListenersGoWithTheirHost) {
    int calls = 0;
    {
        Host host;
        Application::AddStateListener([&](AppState) { ++calls; });
    }
    Host next;
    Application::SetInBackground(true);
    EXPECT_EQ(calls, 0);
    // Zero is the id for no listener: a null function is not registered.
    EXPECT_EQ(Application::AddStateListener(nullptr), 0u);
}

TEST(AppState, GameTimeStandsStillInTheBackgroundRealTimeGoesOn) {
    Journal j; // outlives the host, whose end still reaches the probe
    Host host; // fixed step 1/60
    int gameWaits = 0, realWaits = 0, updates = 0;
    struct Runner : Behaviour {};
    auto* r = SceneObject::Create("r")->AddComponent<Runner>();
    host.Run(6);
    // Both routines wait 0.1 s, which is 6 frames of 1/60 s, and both start before the pause, so
    // they differ only in the clock they wait on.
    r->StartRoutine([&]() -> Routine {
        co_await WaitSeconds{0.1f};
        ++gameWaits;
    });
    r->StartRoutine([&]() -> Routine {
        co_await WaitSecondsRealtime{0.1f};
        ++realWaits;
    });
    auto* p = SceneObject::Create("p")->AddComponent<Probe>(j, "p");
    p->logUpdates = false;
    p->onUpdate = [&] {
        ++updates;
        if (Application::isInBackground()) {
            EXPECT_EQ(Time::deltaTime(), 0.0f);
        }
    };
    float time = Time::time();
    float unscaled = Time::unscaledTime();
    float real = Time::realtimeSinceStartup();
    Application::SetInBackground(true);
    // Sixty frames of 1/60 s move the real clock by 1 s while time and unscaledTime stay put. The
    // realtime wait ends in this stretch; the other still has its 0.1 s to go and ends in the 6
    // frames after the return.
    host.Run(60);
    EXPECT_EQ(Time::time(), time);
    EXPECT_EQ(Time::unscaledTime(), unscaled);
    EXPECT_NEAR(Time::realtimeSinceStartup(), real + 1.0f, 1e-4);
    EXPECT_EQ(gameWaits, 0);
    EXPECT_EQ(realWaits, 1);
    EXPECT_EQ(updates, 60) << "frames still run";
    Application::SetInBackground(false);
    host.Run(6);
    EXPECT_EQ(gameWaits, 1);
    EXPECT_NEAR(Time::time(), time + 0.1f, 1e-4);
}

TEST(AppState, TheDesktopIsThePlatformUnlessATestSaysOtherwise) {
    EXPECT_EQ(Application::platform(), RuntimePlatform::Desktop);
    {
        Host host;
        EXPECT_EQ(Application::platform(), RuntimePlatform::Desktop);
        Application::SetPlatformForTesting(RuntimePlatform::IPhonePlayer);
        EXPECT_EQ(Application::platform(), RuntimePlatform::IPhonePlayer);
    }
    // The override ends with the host it was set under, so a new host reports Desktop again.
    Host next;
    EXPECT_EQ(Application::platform(), RuntimePlatform::Desktop);
}

TEST(TimeSinceLevelLoad, CountsGameTimeFromTheEndOfEachLoad) {
    Host host;
    SceneManager::SetBuildList(
        {{"start", [] { SceneObject::Create("a"); }}, {"play", [] { SceneObject::Create("b"); }}});
    SceneManager::LoadScene(0);
    host.Run(30);
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.5f, 1e-4);
    float atLoad = 0.0f;
    // The flag is needed because atLoad starts at the very value expected later: without it, a
    // callback that never ran would pass.
    bool loaded = false;
    SceneManager::LoadSceneAsync(1)->OnCompleted([&](AsyncOperation&) {
        loaded = true;
        atLoad = Time::timeSinceLevelLoad();
    });
    ASSERT_TRUE(host.RunUntil([&] { return loaded; }, 10));
    EXPECT_EQ(atLoad, 0.0f);
    host.Run(12);
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.2f, 1e-4);
    // At half speed 12 frames are worth 12/60 * 0.5 = 0.1 s, added to the 0.2 s already counted.
    // The count follows scaled time, and changing the scale leaves the earlier part as it was.
    Time::SetTimeScale(0.5f);
    host.Run(12);
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.3f, 1e-4);
}

} // namespace
