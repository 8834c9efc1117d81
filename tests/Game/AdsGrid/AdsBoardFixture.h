#pragma once
// The board of the play screen with its dialog, the ad objects of the start-up scene and the ad
// SDK stand-in with quick settings. Loses a game by time-out or by running out of shuffles.
#include "../Grid/BoardFixture.h"

#include "Engine/Base/Clock.h"
#include "Engine/Base/Log.h"
#include "Engine/Services/Resources.h"
#include "Game/AdServices/AdsConfigBoostrap.h"
#include "Game/AdServices/AdsObjects.h"
#include "Game/AdServices/AdsUnitController.h"
#include "Game/Grid/Components/GridAd.h"
#include "Game/Grid/Components/GridAdReward.h"
#include "Game/UI/DialogUI.h"
#include "Platform/Ads/Ads.h"
#include "Platform/Ads/AdsSettings.h"
#include "Platform/Ads/MobileAds.h"

namespace AdsBoardTest {

using Platform::Ads::AdsSettings;
using Platform::Ads::HouseAdScreen;

enum class Loss { TimeOut, OutOfSwap };

class AdsBoardFixture : public BoardFixture {
protected:
    void SetUp() override {
        Engine::Resources::SetAssetsFolder(Support::AssetsFolder());
        Engine::Clock::SetForTesting(1.8e9);
        QuickSdk();
        BoardFixture::SetUp();
        ZF::SetIsDebug(true); // the offer's steps go to the log
        dialog = DialogUI::Build(canvasObject);
        for (const char* name :
             {EventDefines::GameOverTimeOut, EventDefines::GameOverOutOfSwap, EventDefines::OnRewardedTimeOut,
              EventDefines::OnRewardedOutOfSwap, EventDefines::PauseGame, EventDefines::ResumeGame,
              EventDefines::PreGameOverTimeOut, EventDefines::ShowBannerAd}) {
            const std::string kept = name;
            ZF::GE()->AttachEvent(name, 1000, EventHandler([this, kept](const EventArgPtr&) {
                                      raised.push_back({kept, Engine::Time::frameCount()});
                                  }));
        }
    }
    // Ads that load and count down quickly.
    static void QuickSdk() {
        auto& s = AdsSettings::Current();
        s.loadLatency = 0.2;
        s.startupLatency = 0.2;
        s.interstitialCountdown = 0.3;
        s.rewardedCountdown = 1.0;
        s.seed = 5;
    }
    // The ad objects of the start-up scene, AdMob chosen, the rewarded ad loaded (when it can be).
    void StartAds(bool expectRewarded = true) {
        Engine::SceneObject* configHost = Engine::SceneObject::Create("ConfigHost");
        ads = ZAdService::AdsObjects::Build(configHost);
        ZAdService::AppRemotedConfigs c;
        c.AdNetWorkConfigs.ActivedNetwork = "Admob";
        ads.bootstrap->OnConfigsLoaded(c);
        ASSERT_TRUE(host->RunUntil([this] { return ads.controller->RewardedUnit() != nullptr; }, 600));
        if (expectRewarded) {
            ASSERT_TRUE(host->RunUntil([] { return ZF::AD()->IsLoadedRewardedVideo(); }, 600));
        } else {
            host->Run(60);
        }
    }
    GridAdReward* reward() const { return board->GetComponent<GridAdReward>(); }

    // Brings the game to the loss: a time-out as the clock raises it, or the last move of a board
    // with no shuffle left, played by touch.
    void Lose(Loss loss) {
        UseLevels({PlainLevel(4, 4)});
        if (loss == Loss::OutOfSwap) {
            StoreBoard(4, {{1, 5, 3, 1}, {4, 2, 7, 0}, {6, 0, 3, 6}, {2, 4, 5, 7}});
            setting->LevelData()->Swap().SetValue(-1);
        }
        StartGame();
        host->Step();
        raised.clear();
        if (loss == Loss::TimeOut) {
            ZF::GE()->RaiseEvent(EventDefines::PreGameOverTimeOut);
            return;
        }
        const auto pair = grid().FindPathInMatrix();
        ASSERT_TRUE(pair.has_value());
        Touch((*pair)[0]);
        Touch((*pair)[1]);
        ASSERT_TRUE(host->RunUntil([this] { return Count(EventDefines::PreGameOverOutOfSwap) > 0; }, 600));
    }
    static const char* LossEvent(Loss l) {
        return l == Loss::TimeOut ? EventDefines::GameOverTimeOut : EventDefines::GameOverOutOfSwap;
    }
    static const char* ContinueEvent(Loss l) {
        return l == Loss::TimeOut ? EventDefines::OnRewardedTimeOut : EventDefines::OnRewardedOutOfSwap;
    }
    // The offer's own button, pressed through the input path.
    void Press(const Engine::Ref<Engine::Button>& b) {
        ASSERT_TRUE(b.get());
        host->Step();
        ASSERT_TRUE(b->gameObject()->activeInHierarchy());
        Engine::Input::InjectClick(b->gameObject()->rectTransform().worldRect().center());
        host->Run(12);
    }
    void Watch() { Press(dialog->buttons.watchReward); }
    // The game either goes on or is lost, exactly once, and nothing is left hanging.
    void ExpectEnded(Loss l, bool continued) {
        host->Run(120);
        EXPECT_EQ(Count(ContinueEvent(l)), continued ? 1 : 0);
        EXPECT_EQ(Count(LossEvent(l)), continued ? 0 : 1);
        EXPECT_FALSE(reward()->IsOfferOpen());
        EXPECT_FALSE(HouseAdScreen::isFullScreenAdShowing());
        EXPECT_FALSE(dialog->IsShowingReward());
        EXPECT_NE(Engine::Time::timeScale(), 0.0f);
        if (continued && l == Loss::OutOfSwap) {
            // The free shuffle: the board is dealt again and unlocked.
            EXPECT_TRUE(
                host->RunUntil([this] { return Count(EventDefines::DidShuffleGrid) > 0 && !grid().IsLocked(); }, 600));
            EXPECT_TRUE(grid().FindPathInMatrix().has_value());
            EXPECT_EQ(Count(EventDefines::ResumeGame), 1) << "the clock runs again";
        }
    }

    DialogUI* dialog = nullptr;
    ZAdService::AdsObjects ads;
    Engine::LogCapture log;
};

} // namespace AdsBoardTest
