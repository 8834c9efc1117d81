// The games services in the shipped game: the scenes sign the player in, a game played to a new
// best score reports it to the style's board, and the leaderboard screen shows it, marked.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Engine/Base/Clock.h"
#include "Engine/Runtime/Application.h"
#include "Engine/Runtime/Host.h"
#include "Engine/Runtime/SceneManager.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Screen/Canvas.h"
#include "Engine/Screen/GameWindow.h"
#include "Engine/Screen/Input.h"
#include "Engine/Services/DataFolder.h"
#include "Engine/Services/KeyValueStore.h"
#include "Engine/Services/Random.h"
#include "Engine/Services/Resources.h"
#include "Game/Common/EventDefines.h"
#include "Game/Common/GameData.h"
#include "Game/Configs/GameSetting.h"
#include "Game/Configs/LevelConfig.h"
#include "Game/Grid/Common/GridData.h"
#include "Game/Grid/Entities/CellObject.h"
#include "Game/Scene/GameScenes.h"
#include "Game/Social/GameSocial.h"
#include "Game/Social/Leaderboard.h"
#include "Game/Social/LeaderboardIds.h"
#include "Game/UI/DialogUI.h"
#include "Platform/Ads/AdsSettings.h"
#include "Platform/GamesServices/GamesPlatform.h"
#include "Platform/GamesServices/ServicesScreens.h"
#include "Platform/GamesServices/ServicesTables.h"
#include "Support/World.h"
#include "ZFramework/Implement/ZF.h"

namespace {

class GamesServicesPlayTest : public Support::WindowTest {
protected:
    void SetUp() override {
        Engine::Resources::SetAssetsFolder(Support::AssetsFolder());
        Engine::Random::InitState(11);
        // No ad fills: an interstitial would cover the board this test plays on.
        Platform::Ads::AdsSettings::Current().fill = 0.0;
        storeDurability = Engine::StoreDurability::Normal; // many board writes: keep them quick
        Support::StoreTest::SetUp();
        Platform::GamesServices::Configuration c = Platform::GamesServices::LoadConfiguration();
        c.settings.loginName = "ada";
        c.settings.latencySeconds = 0.3;
        Platform::GamesServices::GamesPlatform::Configure(c);
        drawing = false;
        OpenWindow(1280, 720);
    }

    void OtherPlayerScores(const std::string& login, const std::string& board, std::int64_t value) {
        Platform::GamesServices::ServicesTables tables;
        tables.ReportScore(board, tables.EnsurePlayer(login, 0)->id, value, 0);
    }

    // Plays the current game to the end of its level by touching connectable pairs.
    bool PlayLevel(int& victories) {
        // Nothing in this loop changes victories: the caller's event handler raises it during a
        // host step. The frame limit ends the loop if no victory comes.
        for (int frames = 0; frames < 40000 && victories == 0; ++frames) {
            GridData& grid = GridData::Instance();
            // A locked or paused board is left alone for this pass, and the step at the end of the
            // loop lets time go on.
            if (!grid.IsLocked() && !grid.IsPaused())
                if (auto pair = grid.FindPathInMatrix()) {
                    for (const Coord& c : *pair) {
                        CellObject* cell = grid.Cells(c.X, c.Y).get();
                        // If a cell is gone, the rest of the pair is dropped and the next pass
                        // searches the board afresh.
                        if (!cell) break;
                        Engine::Input::InjectClick(Engine::Layout::WorldPosition(cell->gameObject()));
                        // One step for each click, so the first tile's touch is handled before the
                        // second is sent.
                        host->Step();
                    }
                }
            // Runs even when no tile was touched; without it a locked board would get no time to
            // unlock.
            host->Step();
        }
        return victories > 0;
    }

    // Starts the shipped game and waits until the player is signed in (a second after start).
    void StartSignedIn() {
        GameScenes::Register({});
        Engine::SceneManager::LoadScene(GameScenes::StartupIndex);
        ASSERT_TRUE(
            host->RunUntil([] { return Engine::SceneManager::activeSceneIndex() == GameScenes::PlayIndex; }, 600));
        leaderboard = ZF::GC()->Find<Leaderboard>();
        ASSERT_NE(leaderboard, nullptr);
        dialog = ZF::GC()->Find<DialogUI>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(host->RunUntil([&] { return leaderboard->IsAuthenticated(); }, 180))
            << "signed in a second after start";
        EXPECT_EQ(leaderboard->CurrentLeaderboardID(), LeaderboardIds::leaderboard_classic);
        host->Run(60);
    }

    // Opens the leaderboard from the dialog's button, through the input path, and draws it.
    Platform::GamesServices::detail::ScreenContents OpenLeaderboard(const std::string& shotName) {
        Engine::Button* button = dialog->buttons.showLeaderboard.get();
        EXPECT_TRUE(button && button->gameObject()->activeInHierarchy());
        if (!button) return {};
        const Engine::Rect& r = button->gameObject()->rectTransform().worldRect();
        Engine::Input::InjectClick({r.x + r.w / 2, r.y + r.h / 2});
        EXPECT_TRUE(host->RunUntil([] { return Platform::GamesServices::GamesPlatform::isScreenShown(); }, 30));
        window->SetDrawing(true);
        host->Run(2);
        std::string shot = folder.File(shotName);
        if (const char* dir = std::getenv("VELK_SCREENSHOT_DIR")) shot = std::string(dir) + "/" + shotName;
        auto frame = window->ReadFrame();
        EXPECT_TRUE(frame);
        if (frame) {
            EXPECT_EQ(IMG_SavePNG(frame.get(), shot.c_str()), 0);
        }
        return Platform::GamesServices::detail::ReadScreen(Platform::GamesServices::GamesPlatform::screen());
    }

    // Null until StartSignedIn has found it in the play scene.
    Leaderboard* leaderboard = nullptr;
    DialogUI* dialog = nullptr;
};

TEST_F(GamesServicesPlayTest, ABestScoreReportedAtVictoryShowsMarkedInTheLeaderboardScreen) {
    OtherPlayerScores("bob", LeaderboardIds::leaderboard_classic, 1100);
    OtherPlayerScores("cy", LeaderboardIds::leaderboard_classic, 640);
    OtherPlayerScores("dee", LeaderboardIds::leaderboard_timing, 5000);
    StartSignedIn();
    // Signed in: the leaderboard buttons instead of the login button, the list filled.
    EXPECT_FALSE(dialog->buttons.loginLeaderboard->gameObject()->activeSelf());
    EXPECT_TRUE(dialog->buttons.showLeaderboard->gameObject()->activeSelf());
    ASSERT_GE(dialog->views.listHighScore.size(), 2u);
    EXPECT_TRUE(dialog->views.listHighScore[1]->activeSelf());
    if (const char* dir = std::getenv("VELK_SCREENSHOT_DIR")) {
        window->SetDrawing(true);
        host->Run(2);
        IMG_SavePNG(window->ReadFrame().get(), (std::string(dir) + "/dialog-signed-in.png").c_str());
        window->SetDrawing(false);
    }

    // A won level leaves a new best score in the stored game, then raises the victory.
    GameData::GameSetting()->LevelData()->Score().SetValue(1260);
    GameData::GameSetting()->UpdateBestScore();
    ZF::GE()->RaiseEvent(EventDefines::GameOverVictory);
    host->Run(60);
    ZF::GE()->RaiseEvent(EventDefines::DidTouchQuitGame);
    host->Run(60);

    auto shown = OpenLeaderboard("leaderboard-new-best.png");
    EXPECT_EQ(shown.tab, "Classic");
    ASSERT_EQ(shown.rows.size(), 3u);
    EXPECT_EQ(shown.rows[0].name, "ada");
    EXPECT_EQ(shown.rows[0].value, "1,260");
    EXPECT_TRUE(shown.rows[0].own);
    EXPECT_EQ(shown.rows[1].name, "bob");
    EXPECT_FALSE(shown.rows[1].own);

    // The back key closes the services' screen and leaves the game where it was.
    Engine::Input::InjectKey(SDLK_ESCAPE, true);
    host->Step();
    Engine::Input::InjectKey(SDLK_ESCAPE, false);
    host->Step();
    EXPECT_FALSE(Platform::GamesServices::GamesPlatform::isScreenShown());
    EXPECT_FALSE(Engine::Application::isQuitRequested());
    EXPECT_TRUE(dialog->IsOpen());
}

TEST_F(GamesServicesPlayTest, AGamePlayedToVictoryReportsItsBestScore) {
    OtherPlayerScores("bob", LeaderboardIds::leaderboard_classic, 60);
    StartSignedIn();
    int victories = 0;
    ZF::GE()->AttachEvent(EventDefines::GameOverVictory, EventHandler([&](const EventArgPtr&) { ++victories; }));
    ZF::GE()->RaiseEvent(EventDefines::DidTouchNewGame);
    host->Run(30);
    ASSERT_TRUE(PlayLevel(victories)) << "the first level was not won";
    const int best = GameData::GameSetting()->LevelData()->BestScore().Value();
    ASSERT_GT(best, 60);
    host->Run(60); // the report's answer
    Platform::GamesServices::ServicesTables tables;
    auto mine =
        tables.PlayerScore(LeaderboardIds::leaderboard_classic, Platform::GamesServices::GamesPlatform::localUser().id);
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->value, best);
    EXPECT_EQ(mine->rank, 1);
    ZF::GE()->RaiseEvent(EventDefines::DidTouchQuitGame);
    host->Run(60);
    auto shown = OpenLeaderboard("leaderboard-after-game.png");
    ASSERT_FALSE(shown.rows.empty());
    EXPECT_EQ(shown.rows[0].value, Platform::GamesServices::GroupDigits(best));
    EXPECT_TRUE(shown.rows[0].own);
}

// The achievements come at the moments they are named after: the first cleared level, a level
// cleared in a hurry, a best that heads its board, the second turn, and a hundred levels.
TEST_F(GamesServicesPlayTest, AchievementsUnlockAtTheMomentsTheyAreNamedAfter) {
    OtherPlayerScores("bob", LeaderboardIds::leaderboard_classic, 5000000);
    StartSignedIn();
    const std::string me = Platform::GamesServices::GamesPlatform::localUser().id;
    ASSERT_FALSE(me.empty());
    {
        Platform::GamesServices::ServicesTables tables;
        tables.WriteAchievement(me, {LeaderboardIds::achievement_signs_to_become_a_legend, 98, 98, false}, 0);
    }
    auto state = [&](const char* id) {
        Platform::GamesServices::ServicesTables tables;
        return tables.Achievement(me, id).value_or(Platform::GamesServices::AchievementRecord{id});
    };
    int victories = 0;
    ZF::GE()->AttachEvent(EventDefines::GameOverVictory, EventHandler([&](const EventArgPtr&) { ++victories; }));

    // A first level, cleared in good time, its best far below bob's.
    ZF::GE()->RaiseEvent(EventDefines::DidTouchNewGame);
    host->Run(30);
    ASSERT_TRUE(PlayLevel(victories));
    host->Run(90);
    EXPECT_TRUE(state(LeaderboardIds::achievement_good_job).unlocked);
    EXPECT_FALSE(state(LeaderboardIds::achievement_hurry_up_time_is_running_out).unlocked);
    EXPECT_FALSE(state(LeaderboardIds::achievement_champion).unlocked);
    EXPECT_FALSE(state(LeaderboardIds::achievement_to_begin_legend).unlocked);
    EXPECT_EQ(state(LeaderboardIds::achievement_signs_to_become_a_legend).steps, 99);
    EXPECT_FALSE(state(LeaderboardIds::achievement_signs_to_become_a_legend).unlocked);

    // The next level starts in the second turn with a twentieth of its time left.
    auto data = GameData::GameSetting()->LevelData();
    data->Turn().SetValue(1);
    data->TimePlayed().SetValue(0.95f * GameData::LevelConfig()->TimeToPlay());
    ZF::GE()->RaiseEvent(EventDefines::DidTouchNextLevel);
    host->Run(30);
    EXPECT_TRUE(state(LeaderboardIds::achievement_to_begin_legend).unlocked) << "on reaching the second turn";
    victories = 0;
    ASSERT_TRUE(PlayLevel(victories));
    host->Run(90);
    EXPECT_TRUE(state(LeaderboardIds::achievement_hurry_up_time_is_running_out).unlocked);
    EXPECT_TRUE(state(LeaderboardIds::achievement_signs_to_become_a_legend).unlocked) << "the hundredth level";
    EXPECT_FALSE(state(LeaderboardIds::achievement_champion).unlocked);

    // A best above bob's heads the board.
    data->Score().SetValue(6000000);
    GameData::GameSetting()->UpdateBestScore();
    ZF::GE()->RaiseEvent(EventDefines::GameOverVictory);
    host->Run(90);
    EXPECT_TRUE(state(LeaderboardIds::achievement_champion).unlocked);

    // The screen lists each with what it asks for.
    Platform::GamesServices::GamesPlatform::ShowAchievementsUI();
    host->Run(2);
    auto shown = Platform::GamesServices::detail::ReadScreen(Platform::GamesServices::GamesPlatform::screen());
    ASSERT_EQ(shown.rows.size(), 5u);
    EXPECT_EQ(shown.rows[0].name, "Good Job");
    EXPECT_EQ(shown.rows[0].value, "Unlocked");
    EXPECT_EQ(shown.rows[0].detail, "Clear your first level");
    EXPECT_EQ(shown.rows[4].detail, "Clear 100 levels");
}

} // namespace
