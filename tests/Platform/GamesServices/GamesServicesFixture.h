#pragma once
// The test world's host and store, a frozen clock, and the games services configured with the
// game's leaderboards and achievements, answering after a known latency.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Engine/Base/Clock.h"
#include "Platform/GamesServices/GamesPlatform.h"
#include "Platform/GamesServices/ServicesSettings.h"
#include "Support/World.h"

namespace GamesServicesTest {

inline Platform::GamesServices::Catalog GameCatalog() {
    Platform::GamesServices::Catalog c;
    c.leaderboards = {{"leaderboard_classic", "Classic"},
                      {"leaderboard_timing", "Timing"},
                      {"leaderboard_quest", "Quest"},
                      {"leaderboard_total", "Total"}};
    c.achievements = {{"achievement_good_job", "Good Job", 0, ""},
                      {"achievement_hurry_up_time_is_running_out", "Hurry Up, Time Is Running Out", 0, ""},
                      {"achievement_champion", "Champion", 0, ""},
                      {"achievement_to_begin_legend", "To Begin a Legend", 10, ""},
                      {"achievement_signs_to_become_a_legend", "Signs to Become a Legend", 0, ""}};
    return c;
}

class GamesServicesFixture : public Support::HostTest {
protected:
    static constexpr double kLatency = 0.5;

    void SetUp() override {
        Engine::Clock::SetForTesting(1'800'000'000);
        Support::HostTest::SetUp();
        Platform::GamesServices::Configuration c;
        c.catalog = GameCatalog();
        c.settings.latencySeconds = kLatency;
        c.settings.loginName = "ada";
        Platform::GamesServices::GamesPlatform::Configure(c);
    }

    // Steps until done() or a limit of frames; the frames it took.
    int StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
        int frames = 0;
        while (!done() && frames < maxFrames) {
            host->Step();
            ++frames;
        }
        return frames;
    }
    // Frames enough for every answer asked so far.
    void Settle() { host->Run(static_cast<int>(kLatency * 60) + 3); }

    static void SetLogin(const std::string& login) { GamesServicesTest::SetLogin(login); }
    static void SetSignIn(Platform::GamesServices::SignInAnswer a) { GamesServicesTest::SetSignIn(a); }

    // Signs in as this login (a fresh sign-in, as after a restart of the game).
    void SignInAs(const std::string& login) {
        Platform::GamesServices::Configuration c{Platform::GamesServices::GamesPlatform::settings(),
                                                 Platform::GamesServices::GamesPlatform::catalog()};
        Platform::GamesServices::GamesPlatform::Reset();
        Platform::GamesServices::GamesPlatform::Configure(c);
        SetLogin(login);
        Platform::GamesServices::GamesPlatform::Activate();
        bool done = false;
        Platform::GamesServices::GamesPlatform::Authenticate([&](Platform::GamesServices::SignInStatus s) {
            ASSERT_EQ(s, Platform::GamesServices::SignInStatus::Success);
            done = true;
        });
        StepUntil([&] { return done; });
        ASSERT_TRUE(done);
    }
    // Reports and waits for the answer.
    bool Report(std::int64_t score, const std::string& board) {
        int answer = -1;
        Platform::GamesServices::GamesPlatform::ReportScore(score, board, [&](bool ok) { answer = ok; });
        StepUntil([&] { return answer >= 0; });
        EXPECT_NE(answer, -1) << "no answer";
        return answer == 1;
    }
};

} // namespace GamesServicesTest
