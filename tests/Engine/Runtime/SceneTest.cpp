/*
 * Checks how a load swaps the root objects: at once between frames, at the end of the frame when
 * asked for during one, or in two stages when asynchronous, built aside and then activated. The
 * fixture gives SceneManager a list of build functions, and a scene's place in that list is the
 * index used to load it. Their Probes share one journal, so the order in which old objects go and
 * new ones wake is compared as a whole.
 */
#include "Engine/Base/Log.h"
#include "Engine/Runtime/Engine.h"
#include "Probe.h"

#include <gtest/gtest.h>

using namespace Engine;
using RuntimeTest::Journal;
using RuntimeTest::Probe;

namespace {

// Scene 0 makes "keeper" (kept across loads) and "startup"; scene 1 makes "play".
struct Scenes : ::testing::Test {
    // Declared before the host and so destroyed after it, because the Probes keep a reference to
    // it.
    Journal j;
    Host host;
    // Shows that the build function has run even while its objects cannot be found yet.
    int playBuilds = 0;

    void SetUp() override {
        SceneManager::SetBuildList({
            {"Startup",
             [this] {
                 SceneObject* keeper = SceneObject::Create("keeper");
                 keeper->AddComponent<Probe>(j, "keeper")->logUpdates = false;
                 DontDestroyOnLoad(SceneObject::Create("kept child", keeper));
                 SceneObject::Create("startup")->AddComponent<Probe>(j, "startup")->logUpdates = false;
             }},
            {"Play",
             [this] {
                 ++playBuilds;
                 SceneObject::Create("play")->AddComponent<Probe>(j, "play")->logUpdates = false;
             }},
        });
    }

    std::vector<std::string> RootNames() {
        std::vector<std::string> out;
        for (auto* r : GetRootObjects()) out.push_back(r->name());
        return out;
    }
};

} // namespace

TEST_F(Scenes, LoadReplacesTheSceneButKeepsSurvivors) {
    SceneManager::LoadScene(0); // between frames: at once
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"keeper", "startup"}));
    EXPECT_EQ(SceneManager::activeSceneName(), "Startup");
    host.Step();
    SceneObject* keeper = FindObject("keeper");
    ASSERT_NE(keeper, nullptr);
    EXPECT_TRUE(keeper->survivesSceneLoad()) << "marking a child keeps its root";

    j.clear();
    struct Loader : Behaviour {
        void Update() override {
            if (Time::frameCount() == 2) SceneManager::LoadScene(1);
        }
    };
    // The loader sits on an object the load will remove, and its own Update is running when it
    // asks, so the swap has to wait for the end of the frame.
    FindObject("startup")->AddComponent<Loader>();
    host.Step(); // frame 2: the load happens at its end
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"keeper", "play"}));
    EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
    // The old scene goes completely before the new one wakes. The keeper leaves no line, as it is
    // neither disabled nor woken again, and Start is missing because it comes in the next frame.
    EXPECT_EQ(j, (Journal{"startup:OnDisable", "startup:OnDestroy", "play:Awake", "play:OnEnable"}));
    host.Step();
    EXPECT_EQ(j.back(), "play:Start");
    EXPECT_EQ(FindObject("keeper"), keeper);
}

TEST_F(Scenes, AsyncLoadBuildsAsideThenActivatesWhenAllowed) {
    SceneManager::LoadScene(0);
    host.Step();
    j.clear();
    std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync(1);
    // Set before the first Step; left allowed, the scene would go active one frame after it was
    // built.
    op->SetAllowSceneActivation(false);
    int completions = 0;
    op->OnCompleted([&](AsyncOperation& done) {
        ++completions;
        EXPECT_TRUE(done.isDone());
        // The keeper survives as root 0, which puts the new scene's object at 1.
        EXPECT_EQ(FindObject("play"), GetRootObject(1)) << "the new scene is in place when the callback runs";
    });
    EXPECT_FALSE(op->isDone());

    host.Step(); // built aside at the end of this frame
    EXPECT_EQ(playBuilds, 1);
    // Progress stays at 0.9 while the scene is built but held back, and reaches 1 only with
    // activation.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(j.empty()) << "nothing of the staged scene wakes, nothing of the old one goes";
    EXPECT_EQ(FindObject("play"), nullptr);
    EXPECT_NE(FindObject("startup"), nullptr);

    host.Run(3);
    EXPECT_FALSE(op->isDone()) << "held back while activation is not allowed";
    op->SetAllowSceneActivation(true);
    host.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"keeper", "play"}));
    EXPECT_EQ(j, (Journal{"startup:OnDisable", "startup:OnDestroy", "play:Awake", "play:OnEnable"}));
    int late = 0;
    op->OnCompleted([&](AsyncOperation&) { ++late; });
    EXPECT_EQ(late, 1) << "a callback added after completion runs at once";
}

TEST_F(Scenes, RoutinesOfABackgroundSceneWaitForItsActivation) {
    std::vector<int> ticks;
    SceneManager::SetBuildList({{"Ticking", [&ticks] {
                                     struct Ticker : Behaviour {};
                                     auto* t = SceneObject::Create("ticker")->AddComponent<Ticker>();
                                     t->StartRoutine([&ticks]() -> Routine {
                                         for (;;) {
                                             ticks.push_back(Time::frameCount());
                                             co_await NextFrame{};
                                         }
                                     });
                                 }}});
    auto op = SceneManager::LoadSceneAsync(0);
    op->SetAllowSceneActivation(false);
    host.Run(4); // built aside at the end of frame 1
    EXPECT_EQ(ticks, std::vector<int>{1}) << "ran to its first wait while being built, then held";
    op->SetAllowSceneActivation(true);
    host.Run(3); // activated at the end of frame 5
    // Activation comes at the end of frame 5, too late for a resume in it, so frames 2 to 5 leave
    // no tick and the routine goes on in 6.
    EXPECT_EQ(ticks, (std::vector<int>{1, 6, 7}));
}

TEST_F(Scenes, AsyncLoadWaitedOnByARoutine) {
    struct Loader : Behaviour {
        int doneFrame = -1;
        void Start() override {
            StartRoutine([this]() -> Routine {
                co_await WaitSecondsRealtime{0.05};
                auto op = SceneManager::LoadSceneAsync(1);
                // op is a local of the routine and lives in its coroutine frame, so the reference
                // held by the predicate stays valid across the waits.
                co_await WaitUntil{[&op] { return op->isDone(); }};
                doneFrame = Time::frameCount();
            });
        }
    };
    SceneObject* keeperLike = SceneObject::Create("loader");
    // Without this the activation would remove the loader, and the routine waiting for it would
    // end before setting doneFrame.
    DontDestroyOnLoad(keeperLike);
    Loader* loader = keeperLike->AddComponent<Loader>();
    host.Run(10);
    // Start in 1, the wait ends in 4 (3 frames of 1/60 s), built aside at the end of 4, active at
    // the end of 5, seen by the routine in 6.
    EXPECT_EQ(loader->doneFrame, 6);
    EXPECT_EQ(SceneManager::activeSceneName(), "Play");
}

TEST_F(Scenes, BadIndexOrThrowingBuilderFailsSafely) {
    LogCapture log;
    SceneManager::LoadScene(7);
    EXPECT_TRUE(log.Contains(LogType::Error, "no scene 7"));
    // A bad index still gives an operation, already done and failed, so code that waits on
    // isDone() does not hang.
    auto op = SceneManager::LoadSceneAsync(-1);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());

    SceneManager::SetBuildList({{"Broken", [] {
                                     // Made before the throw, so there is something half-built to
                                     // drop.
                                     SceneObject::Create("half");
                                     throw std::runtime_error("bad scene data");
                                 }}});
    auto broken = SceneManager::LoadSceneAsync(0);
    host.Run(2);
    EXPECT_TRUE(broken->isDone());
    EXPECT_TRUE(broken->failed());
    EXPECT_TRUE(log.Contains(LogType::Error, "bad scene data"));
    EXPECT_EQ(FindObject("half"), nullptr) << "a half-built background scene is dropped";
    SceneManager::LoadScene("Nope");
    EXPECT_TRUE(log.Contains(LogType::Error, "Nope"));
}
