/*
 * Gives each test a signed-out game whose services answer only after a delay, so the tests steer
 * by frames instead of real time. SetUp fixes the clock, opens the store, configures the services
 * and opens the host before it creates the settings and the Leaderboard. A test then asks the
 * Leaderboard for something and steps the host until the answer is due. Scores of other players,
 * and checks on what was saved, go straight to the services' tables and bypass the Leaderboard
 * under test.
 */
#pragma once
// A fresh game for the games-services tests: the test world's store, data folder and host, a
// frozen clock, the game's settings, the games services configured with the game's leaderboards
// and achievements (answering after a known latency), and the Leaderboard.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Base/Clock.h"
#include "Engine/Base/Log.h"
#include "Engine/Runtime/SceneObject.h"
#include "Game/Common/EventDefines.h"
#include "Game/Configs/GameSetting.h"
#include "Game/Social/Leaderboard.h"
#include "Game/Social/LeaderboardIds.h"
#include "Platform/GamesServices/GamesPlatform.h"
#include "Platform/GamesServices/ServicesSettings.h"
#include "Platform/GamesServices/ServicesTables.h"
#include "Support/World.h"
#include "ZFramework/Implement/ZF.h"

namespace SocialTest {

// Most entries use the id as their name too. The last achievement differs, with a readable name
// and 10 where the others have 0.
inline Platform::GamesServices::Catalog GameCatalog() {
    Platform::GamesServices::Catalog c;
    for (const char* id : {LeaderboardIds::leaderboard_classic, LeaderboardIds::leaderboard_timing,
                           LeaderboardIds::leaderboard_quest, LeaderboardIds::leaderboard_total})
        c.leaderboards.push_back({id, id});
    for (const char* id :
         {LeaderboardIds::achievement_good_job, LeaderboardIds::achievement_hurry_up_time_is_running_out,
          LeaderboardIds::achievement_champion, LeaderboardIds::achievement_signs_to_become_a_legend})
        c.achievements.push_back({id, id, 0, ""});
    c.achievements.push_back({LeaderboardIds::achievement_to_begin_legend, "To Begin a Legend", 10, ""});
    return c;
}

class SocialFixture : public Support::HostTest {
protected:
    static constexpr double kLatency = 0.25;
    static constexpr int kFps = 60;

    void SetUp() override {
        // The clock is fixed before the store, services and host are set up, so a time they read
        // during set-up is the same in each run.
        Engine::Clock::SetForTesting(1'800'000'000);
        Support::StoreTest::SetUp();
        Configure(Platform::GamesServices::SignInAnswer::Success);
        OpenHost();
        settingsObject = Engine::SceneObject::Create("Settings");
        setting = settingsObject->AddComponent<GameSetting>();
        servicesObject = Engine::SceneObject::Create("Services");
        leaderboard = servicesObject->AddComponent<Leaderboard>();
        ZF::GE()->AttachEvent(EventDefines::DidAuthenticatedLeaderboard,
                              EventHandler([this](const EventArgPtr&) { ++authenticatedEvents; }));
    }
    // Replaces the whole configuration, catalog included, so a test can call it again for another
    // answer or latency. The default login matches the one StoredBest looks up.
    void Configure(Platform::GamesServices::SignInAnswer answer, double latency = kLatency,
                   const std::string& login = "ada") {
        Platform::GamesServices::Configuration c;
        c.settings.signIn = answer;
        c.settings.latencySeconds = latency;
        c.settings.loginName = login;
        c.catalog = GameCatalog();
        Platform::GamesServices::GamesPlatform::Configure(c);
    }
    static void SetSignIn(Platform::GamesServices::SignInAnswer answer) { GamesServicesTest::SetSignIn(answer); }
    static void SetLogin(const std::string& login) { GamesServicesTest::SetLogin(login); }

    // Adding 0.5 rounds to the nearest frame: 0.25 s gives 15.5, cut to 15. Without it a product
    // just under a whole number would lose a frame.
    void Seconds(double s) { host->Run(static_cast<int>(s * kFps + 0.5)); }
    // Frames enough for every answer asked so far (a load is two answers: scores, then profiles).
    void Settle() { host->Run(static_cast<int>(2 * kLatency * kFps) + 4); }
    // Tests the condition before each step, so one already met returns 0. A result of maxFrames
    // can mean it gave up, so callers check the condition again.
    int StepUntil(const std::function<bool()>& done, int maxFrames = 3600) {
        int frames = 0;
        while (!done() && frames < maxFrames) {
            host->Step();
            ++frames;
        }
        return frames;
    }

    // Another player on this machine sets a best score (straight into the services' tables).
    void OtherPlayerScores(const std::string& login, const std::string& board, std::int64_t value) {
        Platform::GamesServices::ServicesTables tables;
        auto p = tables.EnsurePlayer(login, 0);
        ASSERT_TRUE(p);
        tables.ReportScore(board, p->id, value, Engine::Clock::UtcNow());
        // Moves the clock on so that two scores reported in a row carry different times.
        Engine::Clock::AdvanceForTesting(1);
    }
    // Gives -1 when the player has no score on the board, which keeps that apart from a stored 0.
    std::int64_t StoredBest(const std::string& board, const std::string& login = "ada") {
        Platform::GamesServices::ServicesTables tables;
        auto s = tables.PlayerScore(board, "local:" + login);
        return s ? s->value : -1;
    }

    void SignInNow() {
        leaderboard->SignIn();
        StepUntil([&] { return !leaderboard->IsSigning(); });
        ASSERT_TRUE(leaderboard->IsAuthenticated());
    }

    Engine::SceneObject* settingsObject = nullptr;
    Engine::SceneObject* servicesObject = nullptr;
    GameSetting* setting = nullptr;
    Leaderboard* leaderboard = nullptr;
    int authenticatedEvents = 0;
};

} // namespace SocialTest
