// The AdMob units on the ad SDK stand-in, and the second network's units.
#include "AdsGameFixture.h"

#include "Engine/Runtime/Application.h"
#include "Game/Common/EventDefines.h"

#include <vector>

using namespace ZAdService;
using AdsGameTest::AdsGameFixture;
using Platform::Ads::HouseAdScreen;

namespace {

class AdmobUnitsTest : public AdsGameFixture {
protected:
    void ToBackgroundAndBack() {
        Engine::Application::SetInBackground(true);
        // One frame has to run in the background, or the state would flip back before anything
        // could notice it. The 0.2 s afterwards is 6 frames (0.2 * 30 + 0.5, cut to an int), time
        // for the return to bring up an ad.
        host->Step();
        Engine::Application::SetInBackground(false);
        Seconds(0.2);
    }
};

// A watched ad calls the callback twice: true when the reward is earned, then false at the close.
// The false after a true marks the close, not a lost reward.
TEST_F(AdmobUnitsTest, TheRewardIsGrantedOnRewardEarnedAndTheUnitLoadsAFreshAd) {
    StartAdmob();
    auto* unit = Unit<AdmobRewardedUnit>();
    std::vector<bool> calls;
    ZF::AD()->ShowRewardedVideo([&](bool ok) { calls.push_back(ok); });
    EXPECT_FALSE(unit->IsLoaded()) << "a shown ad is spent at once";
    EXPECT_FALSE(ZF::AD()->IsLoadedRewardedVideo());
    // The payment is logged before the reward, so stopping here catches the moment between them,
    // when the callback must still be silent.
    ASSERT_TRUE(RunUntil([this] { return Count("Rewarded ad paid ") == 1; }));
    EXPECT_TRUE(calls.empty()) << "revenue is not the reward";
    ASSERT_TRUE(RunUntil([&] { return !calls.empty(); }));
    EXPECT_EQ(calls, std::vector<bool>{true});
    EXPECT_EQ(Count("Rewarded ad granted a reward: 1 continue"), 1);
    ASSERT_TRUE(WatchToTheEndAndClose());
    ASSERT_TRUE(RunUntil([&] { return calls.size() == 2; }));
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
    EXPECT_EQ(Count("Rewarded ad full screen content closed."), 1);
    // A fresh ad is asked for right after, and the controller offers it once it is in.
    EXPECT_EQ(Count("Loading rewarded ad."), 2);
    ASSERT_TRUE(RunUntil([] { return ZF::AD()->IsLoadedRewardedVideo(); }));
    // Another 90 frames show that neither the close nor the fresh load calls the callback a third
    // time.
    Seconds(3);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(AdmobUnitsTest, ARewardSentAfterTheCloseStillCounts) {
    // Set before StartAdmob, so the timing is in force before the first ad loads.
    Platform::Ads::AdsSettings::Current().rewardTiming = Platform::Ads::RewardTiming::AfterClose;
    StartAdmob();
    std::vector<bool> calls;
    ZF::AD()->ShowRewardedVideo([&](bool ok) { calls.push_back(ok); });
    ASSERT_TRUE(WatchToTheEndAndClose());
    ASSERT_TRUE(RunUntil([&] { return calls.size() == 2; }));
    // Same order as with an early reward: the closing false does not overtake a reward that
    // arrives late.
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
}

TEST_F(AdmobUnitsTest, ASkippedAdEndsWithoutAReward) {
    StartAdmob();
    std::vector<bool> calls;
    ZF::AD()->ShowRewardedVideo([&](bool ok) { calls.push_back(ok); });
    // Skipping belongs to the countdown, so the wait asks for seconds left as well as a visible
    // ad.
    ASSERT_TRUE(RunUntil([] { return HouseAdScreen::isFullScreenAdShowing() && HouseAdScreen::secondsLeft() > 0; }));
    ASSERT_TRUE(HouseAdScreen::PressSkip());
    ASSERT_TRUE(RunUntil([&] { return !calls.empty(); }));
    // Two more seconds make sure the single false is not followed by a second call.
    Seconds(2);
    EXPECT_EQ(calls, std::vector<bool>{false});
}

TEST_F(AdmobUnitsTest, RewardedLoadReplacesTheHeldAdAndAFailureLeavesTheFlagsDown) {
    StartAdmob();
    auto* unit = Unit<AdmobRewardedUnit>();
    log.Clear();
    // Switched on only after StartAdmob, so the first ad loads normally and there is a held ad for
    // the next load to destroy.
    Platform::Ads::AdsSettings::Current().loadFailure = 1;
    unit->LoadAd();
    EXPECT_LT(IndexOf("Destroying rewarded ad."), IndexOf("Loading rewarded ad."));
    // IndexOf gives -1 for a missing line, which would satisfy the order check above by itself;
    // this one proves the line is there.
    EXPECT_GE(IndexOf("Destroying rewarded ad."), 0);
    EXPECT_TRUE(unit->IsLoading());
    ASSERT_TRUE(RunUntil([&] { return !unit->IsLoading(); }));
    EXPECT_FALSE(unit->IsLoaded());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Rewarded ad failed to load an ad with error : Code: 2"));
    // Nothing to show: the request is refused and its callback never called.
    bool called = false;
    unit->SetOnRewarded([&](bool) { called = true; });
    unit->ShowAd();
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Rewarded ad is not ready yet."));
    Seconds(2);
    EXPECT_FALSE(called);
}

TEST_F(AdmobUnitsTest, AnInterstitialOnScreenIsNeverDestroyedByALoad) {
    StartAdmob();
    auto* unit = Unit<AdmobInterstitialUnit>();
    // The log line is the signal to wait for, because the unit's IsLoaded stays false even with
    // the ad in. ShowIntestitial still brings that ad up.
    ASSERT_TRUE(RunUntil([this] { return Count("Interstitial ad loaded with response : ") == 1; }));
    EXPECT_FALSE(unit->IsLoaded());
    ZF::AD()->ShowIntestitial();
    ASSERT_TRUE(RunUntil([] { return HouseAdScreen::isFullScreenAdShowing(); }));
    // Drops the first load's lines, so the counts and positions below concern only the load
    // requested over the visible ad.
    log.Clear();
    ZF::AD()->LoadInstitial(); // "StartGame" right after "DidTouchNewGame"
    Seconds(0.2);
    EXPECT_TRUE(HouseAdScreen::isFullScreenAdShowing());
    EXPECT_EQ(Count("Destroying interstitial ad."), 0);
    ASSERT_TRUE(WatchToTheEndAndClose());
    ASSERT_TRUE(RunUntil([this] { return Count("Interstitial ad loaded with response : ") == 1; }));
    // IndexOf finds the first match, so a load started while the ad was still up would come before
    // the closing line and fail here.
    EXPECT_LT(IndexOf("Interstitial ad full screen content closed."), IndexOf("Loading interstitial ad."));
}

TEST_F(AdmobUnitsTest, TheBannerViewIsMadeOnceAndShowAndHideNeedIt) {
    // Built but not configured: the test starts the SDK and drives the unit by hand.
    Build();
    auto* unit = Unit<AdmobBannerUnit>();
    unit->Init();
    unit->ShowAd();
    unit->HideAd();
    // Count is case-sensitive, hence both spellings. Together they show that showing and hiding
    // without a view log nothing about a banner.
    EXPECT_EQ(Count("banner"), 0);
    EXPECT_EQ(Count("Banner"), 0);
    Platform::Ads::MobileAds::Start();
    ASSERT_TRUE(RunUntil([] { return Platform::Ads::MobileAds::isInitialized(); }));
    unit->LoadAd();
    // The second load reuses the view and only sends another request: one creation, two loads.
    unit->LoadAd();
    EXPECT_EQ(Count("Creating banner view."), 1);
    EXPECT_EQ(Count("Banner view created."), 1);
    EXPECT_EQ(Count("Loading banner ad."), 2);
    ASSERT_TRUE(RunUntil([&] { return unit->IsLoaded(); }));
    EXPECT_FALSE(unit->IsLoading());
    // A new view waits hidden until the game shows banners (never over play or loading).
    EXPECT_FALSE(HouseAdScreen::isBannerShowing());
    unit->ShowAd();
    EXPECT_TRUE(HouseAdScreen::isBannerShowing());
    unit->HideAd();
    EXPECT_FALSE(HouseAdScreen::isBannerShowing());
    EXPECT_EQ(Count("Hiding banner view."), 1);
    unit->DestroyAd();
    EXPECT_EQ(Count("Destroying banner view."), 1);
    EXPECT_FALSE(unit->IsLoaded());
    EXPECT_FALSE(unit->HasView());
}

TEST_F(AdmobUnitsTest, TheAppOpenAdShowsOnAReturnAndAFreshOneFollows) {
    StartAdmob();
    ToBackgroundAndBack();
    EXPECT_EQ(Count("App State changed to : Background"), 1);
    EXPECT_EQ(Count("App State changed to : Foreground"), 1);
    EXPECT_EQ(Count("Showing app open ad."), 1);
    ASSERT_TRUE(RunUntil([] { return HouseAdScreen::showingFormat() == Platform::Ads::AdFormat::AppOpen; }));
    ASSERT_TRUE(WatchToTheEndAndClose());
    // Two in total: the load made during start-up and the one that follows the close.
    ASSERT_TRUE(RunUntil([this] { return Count("Loading app open ad.") == 2; }));
}

TEST_F(AdmobUnitsTest, TheAppOpenAdNeverCoversAGameInPlayOrAnotherAd) {
    StartAdmob();
    ZF::GE()->RaiseEvent(EventDefines::StartGame);
    ToBackgroundAndBack();
    EXPECT_EQ(Count("Showing app open ad."), 0);
    EXPECT_EQ(Count("App open ad: not shown over a game in play"), 1);
    ZF::GE()->RaiseEvent(EventDefines::PauseGame);
    ToBackgroundAndBack();
    EXPECT_EQ(Count("Showing app open ad."), 1) << "a paused game may be covered";
    ASSERT_TRUE(WatchToTheEndAndClose());
    // Waits for the next ad to be in, so that the refusal over the interstitial cannot come from
    // having nothing to show.
    ASSERT_TRUE(
        RunUntil([this] { return Unit<AdmobAppOpenUnit>()->IsLoaded() && !Unit<AdmobAppOpenUnit>()->IsLoading(); }));
    // Over an interstitial: no.
    ZF::GE()->RaiseEvent(EventDefines::QuitGame);
    ASSERT_TRUE(RunUntil([this] { return Count("Interstitial ad loaded with response : ") >= 1; }));
    ZF::AD()->ShowIntestitial();
    Seconds(0.1);
    ToBackgroundAndBack();
    // Still the one showing from the paused game, as the log was not cleared.
    EXPECT_EQ(Count("Showing app open ad."), 1);
    EXPECT_EQ(HouseAdScreen::showingFormat(), Platform::Ads::AdFormat::Interstitial);
}

TEST_F(AdmobUnitsTest, AnExpiredAppOpenAdIsNotShownButReplaced) {
    StartAdmob();
    auto* unit = Unit<AdmobAppOpenUnit>();
    // Exact equality works because the fixture freezes the clock: the frames run since the load
    // have not moved UtcNow.
    EXPECT_DOUBLE_EQ(unit->ExpireTime(), Engine::Clock::UtcNow() + AdmobAppOpenUnit::TIMEOUT);
    Engine::Clock::AdvanceForTesting(AdmobAppOpenUnit::TIMEOUT - 1);
    ToBackgroundAndBack();
    EXPECT_EQ(Count("Showing app open ad."), 1) << "just before the expiry it shows";
    ASSERT_TRUE(WatchToTheEndAndClose());
    ASSERT_TRUE(RunUntil([&] { return unit->IsLoaded() && !unit->IsLoading(); }));
    log.Clear();
    // The replacement loaded at the already advanced time, so its expiry is that time plus
    // TIMEOUT. Advancing by exactly TIMEOUT lands on the expiry itself, which already counts as
    // expired.
    Engine::Clock::AdvanceForTesting(AdmobAppOpenUnit::TIMEOUT);
    ToBackgroundAndBack();
    EXPECT_EQ(Count("Showing app open ad."), 0);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "App open ad is not ready yet."));
    EXPECT_EQ(Count("Loading app open ad."), 1) << "the expired ad is replaced";
    ASSERT_TRUE(RunUntil([&] { return unit->IsLoaded() && !unit->IsLoading(); }));
    // The refused return loaded a new ad with a new expiry, so the next return shows it.
    ToBackgroundAndBack();
    EXPECT_EQ(Count("Showing app open ad."), 1);
}

// The test plays the SDK's part here and calls the units' callbacks itself. That lets it check the
// flags after each step without running a frame.
TEST_F(AdmobUnitsTest, SecondNetworkUnitsKeepTheirFlags) {
    Build();
    auto* banner = ZelvoUnit<ZelvoBannerUnit>();
    auto* inter = ZelvoUnit<ZelvoInterstitialUnit>();
    auto* rewarded = ZelvoUnit<ZelvoRewardedUnit>();
    ads.zelvo->Init();
    EXPECT_EQ(banner->AdUnitId(), "Banner_Android");
    EXPECT_EQ(inter->AdUnitId(), "Interstitial_Android");
    EXPECT_TRUE(banner->IsHidden());
    banner->LoadAd();
    banner->ShowAd();
    EXPECT_TRUE(banner->IsLoading());
    // ShowAd clears the hidden flag at once, even while the banner is still loading.
    EXPECT_FALSE(banner->IsHidden());
    banner->OnBannerLoaded();
    EXPECT_TRUE(banner->IsLoaded());
    EXPECT_TRUE(log.Contains("Banner loaded"));
    banner->OnBannerError("boom");
    EXPECT_TRUE(log.Contains("Banner Error: boom"));
    EXPECT_FALSE(banner->IsLoaded());
    log.Clear();
    inter->ShowAd();
    EXPECT_TRUE(log.lines().empty()) << "not loaded: shows nothing, logs nothing";
    inter->LoadAd();
    // A second request during a running load is dropped, so the loading line appears once.
    inter->LoadAd();
    EXPECT_EQ(Count("Loading Ad: Interstitial_Android"), 1);
    inter->OnZelvoAdsAdLoaded("someone else");
    EXPECT_TRUE(inter->IsLoaded()) << "whatever the id";
    inter->ShowAd();
    EXPECT_TRUE(log.Contains("Showing Ad: Interstitial_Android"));
    rewarded->LoadAd();
    // Unlike the interstitial, the rewarded unit compares the id: a foreign one is logged but
    // leaves it loading, and only its own id marks it loaded.
    rewarded->OnZelvoAdsAdLoaded("Banner_Android");
    EXPECT_TRUE(log.Contains("Ad Loaded: Banner_Android"));
    EXPECT_TRUE(rewarded->IsLoading());
    EXPECT_FALSE(rewarded->IsLoaded());
    rewarded->OnZelvoAdsAdLoaded("Rewarded_Android");
    EXPECT_TRUE(rewarded->IsLoaded());
    // The network never becomes ready on its own; its SDK's callbacks would make it so.
    EXPECT_FALSE(ads.zelvo->IsReady());
    ads.zelvo->OnInitializationComplete();
    EXPECT_TRUE(ads.zelvo->IsReady());
    // A failure takes readiness back even after a completed initialization.
    ads.zelvo->OnInitializationFailed();
    EXPECT_FALSE(ads.zelvo->IsReady());
}

TEST_F(AdmobUnitsTest, OnIosTheSecondNetworksInterstitialTakesTheIosId) {
    // Set ahead of Build and Init so that both run as on an iPhone. The interstitial id and the
    // game id follow the platform, while the rewarded id stays the Android one.
    Engine::Application::SetPlatformForTesting(Engine::RuntimePlatform::IPhonePlayer);
    Build();
    ads.zelvo->Init();
    EXPECT_EQ(ZelvoUnit<ZelvoInterstitialUnit>()->AdUnitId(), "Interstitial_iOS");
    EXPECT_EQ(ZelvoUnit<ZelvoRewardedUnit>()->AdUnitId(), "Rewarded_Android");
    EXPECT_EQ(ads.zelvo->gameObject()->GetComponent<ZelvoAdConfigs>()->GameID(), "velk-ios");
}

} // namespace
