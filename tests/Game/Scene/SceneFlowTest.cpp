// The game's scenes from the shipped data: the start-up scene waits three seconds of real time
// and loads the play scene, whose settings and level list came along from the start-up scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Runtime/Application.h"
#include "Engine/Runtime/Host.h"
#include "Engine/Runtime/SceneManager.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Screen/GameWindow.h"
#include "Engine/Services/DataFolder.h"
#include "Engine/Services/KeyValueStore.h"
#include "Engine/Services/Resources.h"
#include "Game/Common/EventDefines.h"
#include "Game/Common/GameData.h"
#include "Game/Configs/GameSetting.h"
#include "Game/Configs/LevelConfig.h"
#include "Game/Configs/SpriteAssets.h"
#include "Game/Grid/Common/GridData.h"
#include "Game/Scene/AutoPlay.h"
#include "Game/Scene/GameScenes.h"
#include "Game/Scene/PlayScene.h"
#include "Game/Scene/StartupSceneUI.h"
#include "Game/Scene/WholeGame.h"
#include "Game/UI/DialogUI.h"
#include "Game/UI/PlaySceneUIObject.h"
#include "Platform/Ads/AdsSettings.h"
#include "ZFramework/Implement/ZF.h"

namespace {

class SceneFlowTest : public WholeGame {
protected:
};

TEST_F(SceneFlowTest, StartupWaitsThreeSecondsThenPlaysWithTheLastPlayedGame) {
    Engine::KeyValueStore::Default().SetString("LastStylePlayed", "Quest");
    Engine::KeyValueStore::Default().SetString("LastModePlayed", "Hard");
    GameScenes::Register({});
    Engine::SceneManager::LoadScene(GameScenes::StartupIndex);
    ASSERT_EQ(Engine::SceneManager::activeSceneIndex(), GameScenes::StartupIndex);
    host->Step();
    ASSERT_NE(ZF::GC()->Find<StartupSceneUI>(), nullptr);
    // The configuration sequence (no server to ask) ends in the loader within a few frames.
    StartupSceneUI* loading = ZF::GC()->Find<StartupSceneUI>();
    ASSERT_TRUE(host->RunUntil([&] { return loading->loadingTextObj->text() == "Load Game.."; }, 30));
    // The last played style and mode are current before the play scene is built.
    EXPECT_EQ(GameData::GameSetting()->LevelData()->Style(), GameStyle::Quest);
    EXPECT_EQ(GameData::GameSetting()->LevelData()->Mode(), GameMode::Hard);

    // Three seconds of real time (180 frames of the fixed step) before the play scene comes.
    int frames = 0;
    while (Engine::SceneManager::activeSceneIndex() == GameScenes::StartupIndex && frames < 400) {
        host->Step();
        ++frames;
    }
    EXPECT_GE(frames, 180);
    EXPECT_LE(frames, 184);
    ASSERT_EQ(Engine::SceneManager::activeSceneIndex(), GameScenes::PlayIndex);
    EXPECT_EQ(ZF::GC()->Find<StartupSceneUI>(), nullptr);
    ASSERT_NE(GameData::GameSetting(), nullptr);
    ASSERT_NE(GameData::LevelConfig(), nullptr);
    EXPECT_FALSE(GameData::LevelConfig()->levels.empty());
    ASSERT_NE(GameData::SpriteAsset(), nullptr);
    EXPECT_GE(GameData::SpriteAsset()->listSprites.size(), 36u);
    ASSERT_NE(ZF::GC()->Find<PlayScene>(), nullptr);
    DialogUI* dialog = ZF::GC()->Find<DialogUI>();
    ASSERT_NE(dialog, nullptr);
    for (int i = 0; i < 3; ++i) host->Step();
    // The board and its screen come a frame after the scene's first.
    ASSERT_NE(ZF::GC()->Find<PlaySceneUIObject>(), nullptr);
    EXPECT_NE(ZF::GC()->Find<PlayScene>()->board(), nullptr);
    EXPECT_TRUE(dialog->IsOpen());
    EXPECT_EQ(dialog->views.levels->text(), "01/" + std::to_string(GameData::LevelConfig()->levels.size() * 10));
}

} // namespace

namespace {

// Autoplay through the real scenes, the real board and the ad stand-in: it presses the main
// dialog's buttons, the tiles and the won dialog's next level, and stops after the levels asked.
TEST_F(SceneFlowTest, AutoplayClearsTheAskedLevelsThroughThePressesOfAPlayer) {
    AutoPlay::ResetExitCode();
    GameScenesOptions options;
    options.autoplay = true;
    options.autoplaySettings.levels = 2;
    options.autoplaySettings.style = "Timing";
    options.autoplaySettings.pace = 0;
    GameScenes::Register(options);
    Engine::SceneManager::LoadScene(GameScenes::StartupIndex);
    ASSERT_TRUE(host->RunUntil([] { return Engine::Application::isQuitRequested(); }, 60 * 600));
    EXPECT_EQ(AutoPlay::ExitCode(), 0);
    AutoPlay* autoplay = ZF::GC()->Find<PlayScene>()->GetComponent<AutoPlay>();
    ASSERT_NE(autoplay, nullptr);
    EXPECT_EQ(autoplay->clearedLevels(), 2);
    const auto data = GameData::GameSetting()->LevelData();
    EXPECT_EQ(data->Style(), GameStyle::Timing);
    EXPECT_EQ(data->LevelIndex().Value(), 2);
    EXPECT_GT(data->Score().Value(), 0);
}

// From the second turn on a shuffle is the last one more often than not; a player who watches
// the offered ad goes on, and so does autoplay that accepts the offers.
TEST_F(SceneFlowTest, AutoplayThatAcceptsTheOffersGoesOnThroughTheSecondTurn) {
    AutoPlay::ResetExitCode();
    Platform::Ads::AdsSettings::Current().rewardedCountdown = 1;
    Platform::Ads::AdsSettings::Current().interstitialCountdown = 1;
    GameScenesOptions options;
    options.autoplay = true;
    options.autoplaySettings.levels = 32;
    options.autoplaySettings.style = "PCClassic";
    options.autoplaySettings.mode = "Easy";
    options.autoplaySettings.pace = 0;
    options.autoplaySettings.acceptOffers = true;
    window->SetDrawing(false); // as a headless autoplay runs: nobody looks
    GameScenes::Register(options);
    int rewards = 0;
    for (const char* e : {EventDefines::OnRewardedOutOfSwap, EventDefines::OnRewardedTimeOut})
        ZF::GE()->AttachEvent(e, EventHandler([&](const EventArgPtr&) { ++rewards; }));
    Engine::SceneManager::LoadScene(GameScenes::StartupIndex);
    ASSERT_TRUE(host->RunUntil([] { return Engine::Application::isQuitRequested(); }, 60 * 60 * 30));
    EXPECT_EQ(AutoPlay::ExitCode(), 0);
    AutoPlay* autoplay = ZF::GC()->Find<PlayScene>()->GetComponent<AutoPlay>();
    ASSERT_NE(autoplay, nullptr);
    EXPECT_EQ(autoplay->clearedLevels(), 32);
    EXPECT_GT(rewards, 0) << "offers came and were watched";
    const auto data = GameData::GameSetting()->LevelData();
    EXPECT_EQ(data->Turn().Value(), 3);
    EXPECT_EQ(data->LevelIndex().Value(), 2);
}

} // namespace

#include "Game/AdServices/AdsInitializer.h"
#include "Platform/Ads/Ads.h"

namespace {

// One ad layer serves the run: a second one would hold a banner of its own that nothing hides,
// left over the top bar for the whole game.
TEST_F(SceneFlowTest, OneAdLayerAndNoBannerDuringPlay) {
    Platform::Ads::HouseAdScreen::ResetForTesting();
    GameScenes::Register({});
    Engine::SceneManager::LoadScene(GameScenes::StartupIndex);
    ASSERT_TRUE(host->RunUntil([] { return Engine::SceneManager::activeSceneIndex() == GameScenes::PlayIndex; }, 600));
    EXPECT_EQ(Engine::FindObjectsOfType<ZAdService::AdsInitializer>().size(), 1u);
    // The main dialog has the banner.
    ASSERT_TRUE(host->RunUntil([] { return Platform::Ads::HouseAdScreen::isBannerShowing(); }, 600));
    for (int i = 0; i < 120; ++i) host->Step();
    ZF::GC()->Find<PlayScene>()->PlayGame(true);
    // Play, after the interstitial of a new game if one comes, has no banner.
    if (host->RunUntil([] { return Platform::Ads::HouseAdScreen::isFullScreenAdShowing(); }, 120)) {
        ASSERT_TRUE(host->RunUntil([] { return Platform::Ads::HouseAdScreen::canClose(); }, 60 * 60));
        EXPECT_TRUE(Platform::Ads::HouseAdScreen::PressClose());
        ASSERT_TRUE(host->RunUntil([] { return !Platform::Ads::HouseAdScreen::isFullScreenAdShowing(); }, 120));
    }
    for (int i = 0; i < 120; ++i) host->Step();
    EXPECT_FALSE(Platform::Ads::HouseAdScreen::isBannerShowing());
}

} // namespace

namespace {

// The banner strip at the top leaves the dialog's title readable: the card moves down and shrinks
// below it, in landscape and portrait.
TEST_F(SceneFlowTest, TheBannerLeavesTheDialogTitleClear) {
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1280, 720}, {720, 1280}, {800, 600}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        TearDown();
        SetUp();
        window->Resize(w, h);
        Platform::Ads::HouseAdScreen::ResetForTesting();
        // A stored game makes the dialog its tallest (continue and new game).
        Engine::KeyValueStore::Default().SetInt("__scoreSavedData_", 20);
        GameScenes::Register({});
        Engine::SceneManager::LoadScene(GameScenes::StartupIndex);
        ASSERT_TRUE(
            host->RunUntil([] { return Engine::SceneManager::activeSceneIndex() == GameScenes::PlayIndex; }, 600));
        ASSERT_TRUE(host->RunUntil([] { return Platform::Ads::HouseAdScreen::isBannerShowing(); }, 600));
        for (int i = 0; i < 30; ++i) host->Step();
        DialogUI* dialog = ZF::GC()->Find<DialogUI>();
        ASSERT_TRUE(dialog->IsOpen());
        const Engine::Rect r = dialog->views.title->gameObject()->rectTransform().worldRect();
        const float bannerBottom = static_cast<float>(h) - 50.0f * Platform::Ads::HouseAdScreen::density();
        EXPECT_LE(r.y + r.h, bannerBottom);
        EXPECT_GE(r.y, 0.0f);
    }
}

} // namespace

namespace {

// A minimised window is the background: the countdown of a game in play stops and goes on after
// the restore, and the app-open ad of the return does not cover the game in play.
TEST_F(SceneFlowTest, TheBackgroundStopsTheCountdownAndTheReturnBringsNoAdOverPlay) {
    Platform::Ads::HouseAdScreen::ResetForTesting();
    GameScenes::Register({});
    Engine::SceneManager::LoadScene(GameScenes::StartupIndex);
    ASSERT_TRUE(host->RunUntil([] { return Engine::SceneManager::activeSceneIndex() == GameScenes::PlayIndex; }, 600));
    for (int i = 0; i < 180; ++i) host->Step();
    ZF::GC()->Find<PlayScene>()->PlayGame(true);
    if (host->RunUntil([] { return Platform::Ads::HouseAdScreen::isFullScreenAdShowing(); }, 120)) {
        ASSERT_TRUE(host->RunUntil([] { return Platform::Ads::HouseAdScreen::canClose(); }, 60 * 60));
        EXPECT_TRUE(Platform::Ads::HouseAdScreen::PressClose());
        ASSERT_TRUE(host->RunUntil([] { return !Platform::Ads::HouseAdScreen::isFullScreenAdShowing(); }, 120));
    }
    for (int i = 0; i < 120; ++i) host->Step();
    Engine::Image* bar = ZF::GC()->Find<PlaySceneUIObject>()->timeImage.get();
    ASSERT_NE(bar, nullptr);
    const float before = bar->fillAmount();
    ASSERT_GT(before, 0.0f);
    ASSERT_LT(before, 1.0f); // the clock runs

    Engine::Application::SetInBackground(true);
    for (int i = 0; i < 600; ++i) host->Step();
    EXPECT_FLOAT_EQ(bar->fillAmount(), before);

    Engine::Application::SetInBackground(false);
    for (int i = 0; i < 600; ++i) {
        host->Step();
        EXPECT_FALSE(Platform::Ads::HouseAdScreen::isFullScreenAdShowing()) << "frame " << i;
        if (Platform::Ads::HouseAdScreen::isFullScreenAdShowing()) break;
    }
    EXPECT_LT(bar->fillAmount(), before);
}

} // namespace

#include "Engine/Screen/Canvas.h"
#include "Engine/Screen/Input.h"
#include "Game/Grid/Entities/CellObject.h"

namespace {

// A click at the button's centre as the mouse gives it, then the 0.1 s until its event.
void PressButton(Engine::Host& host, Engine::Button* b) {
    ASSERT_NE(b, nullptr);
    host.Step();
    ASSERT_TRUE(b->gameObject()->activeInHierarchy()) << b->gameObject()->name();
    Engine::Input::InjectClick(b->gameObject()->rectTransform().worldRect().center());
    host.Run(12);
}

// Pause then Exit ends a game from the paused state; the next game must take touches, hints and
// shuffles like any other.
TEST_F(SceneFlowTest, AGameStartedAfterPauseAndExitTakesTouchesHintsAndShuffles) {
    Platform::Ads::AdsSettings::Current().fill = 0;                         // no interstitial between the presses
    Engine::KeyValueStore::Default().SetString("LastModePlayed", "Normal"); // Easy has no hint button
    GameScenes::Register({});
    Engine::SceneManager::LoadScene(GameScenes::StartupIndex);
    ASSERT_TRUE(host->RunUntil([] { return Engine::SceneManager::activeSceneIndex() == GameScenes::PlayIndex; }, 600));
    host->Run(60);
    DialogUI* dialog = ZF::GC()->Find<DialogUI>();
    PlaySceneUIObject* screen = ZF::GC()->Find<PlaySceneUIObject>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(screen, nullptr);
    GridData& grid = GridData::Instance();
    const auto unlocked = [&] { return !grid.IsLocked() && grid.FindPathInMatrix().has_value(); };

    PressButton(*host, dialog->buttons.newGame.get());
    ASSERT_TRUE(host->RunUntil(unlocked, 120));
    host->Run(30);
    PressButton(*host, screen->pauseButton.get());
    ASSERT_TRUE(grid.IsPaused());
    PressButton(*host, dialog->buttons.exitGame.get());
    host->Run(60);
    PressButton(*host, dialog->buttons.newGame.get());
    ASSERT_TRUE(host->RunUntil(unlocked, 120));
    host->Run(30);

    const auto data = GameData::GameSetting()->LevelData();
    const int score = data->Score().Value();
    const auto pair = grid.FindPathInMatrix();
    ASSERT_TRUE(pair.has_value());
    for (const Coord& c : *pair) {
        Engine::Input::InjectClick(Engine::Layout::WorldPosition(grid.Cells(c.X, c.Y)->gameObject()));
        host->Step();
    }
    EXPECT_TRUE(host->RunUntil([&] { return data->Score().Value() > score && !grid.IsLocked(); }, 300))
        << "the touched pair was not taken";

    const int hints = data->Remind().Value();
    ASSERT_GT(hints, 0);
    PressButton(*host, screen->findButton.get());
    EXPECT_EQ(data->Remind().Value(), hints - 1);

    host->Run(30);
    const int shuffles = data->Swap().Value();
    ASSERT_GT(shuffles, 0);
    PressButton(*host, screen->shuffleButton.get());
    EXPECT_EQ(data->Swap().Value(), shuffles - 1);
}

} // namespace
