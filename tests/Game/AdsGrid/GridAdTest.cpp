// The banner and the interstitials at the fixed points of play, and the app-open ad on a return,
// through the board, the ad layer and the ad SDK stand-in.
#include "AdsBoardFixture.h"

#include "Engine/Runtime/Application.h"

using namespace AdsBoardTest;

namespace {

class GridAdTest : public AdsBoardFixture {
protected:
    void ToMainDialog() {
        ZF::GE()->RaiseEvent(EventDefines::QuitGame);
        ASSERT_TRUE(host->RunUntil([] { return HouseAdScreen::isBannerShowing(); }, 60));
    }
    // The window minimised and restored, as leaving the app and coming back.
    void Away() {
        Engine::Application::SetInBackground(true);
        host->Step();
        Engine::Application::SetInBackground(false);
        host->Run(5);
    }
    void CloseTheAd() {
        ASSERT_TRUE(host->RunUntil([] { return HouseAdScreen::canClose(); }, 300));
        ASSERT_TRUE(HouseAdScreen::PressClose());
        host->Run(3);
    }
};

TEST_F(GridAdTest, TheBannerIsUpOnTheMainAndPauseDialogsAndDownInPlay) {
    StartAds();
    raised.clear();
    ZF::GE()->RaiseEvent(EventDefines::QuitGame);
    EXPECT_FALSE(HouseAdScreen::isBannerShowing());
    host->Run(17); // 0.28 s
    EXPECT_EQ(Count(EventDefines::ShowBannerAd), 0);
    ASSERT_TRUE(host->RunUntil([] { return HouseAdScreen::isBannerShowing(); }, 10));
    EXPECT_EQ(Count(EventDefines::ShowBannerAd), 1);
    ZF::GE()->RaiseEvent(EventDefines::StartGame);
    EXPECT_FALSE(HouseAdScreen::isBannerShowing());
    ZF::GE()->RaiseEvent(EventDefines::PauseGame);
    EXPECT_TRUE(HouseAdScreen::isBannerShowing());
    ZF::GE()->RaiseEvent(EventDefines::ResumeGame);
    EXPECT_FALSE(HouseAdScreen::isBannerShowing());
}

TEST_F(GridAdTest, AGameStartedRightAfterAQuitGetsNoBanner) {
    StartAds();
    ToMainDialog();
    raised.clear();
    ZF::GE()->RaiseEvent(EventDefines::QuitGame);
    host->Run(6);
    ZF::GE()->RaiseEvent(EventDefines::StartGame);
    host->Run(60);
    EXPECT_FALSE(HouseAdScreen::isBannerShowing());
    EXPECT_EQ(Count(EventDefines::ShowBannerAd), 0);
    EXPECT_FALSE(board->GetComponent<GridAd>()->IsBannerPending());
}

TEST_F(GridAdTest, ANewGameShowsAnInterstitialThatTheStartLeavesOnScreen) {
    StartAds();
    ASSERT_TRUE(host->RunUntil([this] { return log.Contains("Interstitial ad loaded with response : "); }, 300));
    log.Clear();
    ToMainDialog(); // asks for a fresh interstitial
    ASSERT_TRUE(host->RunUntil([this] { return log.Contains("Interstitial ad loaded with response : "); }, 300));
    log.Clear();
    // The touch on "new game", then the start of the game it asks for.
    ZF::GE()->RaiseEvent(EventDefines::DidTouchNewGame, EventArgPtr{});
    EXPECT_FALSE(HouseAdScreen::isBannerShowing()) << "the interstitial hides the banner";
    ZF::GE()->RaiseEvent(EventDefines::StartGame);
    host->Run(5);
    EXPECT_EQ(HouseAdScreen::showingFormat(), Platform::Ads::AdFormat::Interstitial);
    EXPECT_FALSE(log.Contains("Destroying interstitial ad."));
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f) << "the game waits behind the ad";
    CloseTheAd();
    EXPECT_NE(Engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(host->RunUntil([this] { return log.Contains("Loading interstitial ad."); }, 60));
}

TEST_F(GridAdTest, AWinShowsAnInterstitial) {
    StartAds();
    ASSERT_TRUE(host->RunUntil([this] { return log.Contains("Interstitial ad loaded with response : "); }, 300));
    ZF::GE()->RaiseEvent(EventDefines::StartGame); // asks for a fresh interstitial
    host->Run(30);
    ZF::GE()->RaiseEvent(EventDefines::GameOverVictory);
    host->Run(2);
    EXPECT_EQ(HouseAdScreen::showingFormat(), Platform::Ads::AdFormat::Interstitial);
    CloseTheAd();
    EXPECT_FALSE(HouseAdScreen::isFullScreenAdShowing());
}

TEST_F(GridAdTest, NoAdsMeansNothingShowsAndNothingWaits) {
    AdsSettings::Current().fill = 0; // --no-ads
    StartAds(false);
    ZF::GE()->RaiseEvent(EventDefines::QuitGame);
    host->Run(30);
    ZF::GE()->RaiseEvent(EventDefines::DidTouchNewGame, EventArgPtr{});
    ZF::GE()->RaiseEvent(EventDefines::StartGame);
    ZF::GE()->RaiseEvent(EventDefines::GameOverVictory);
    host->Run(30);
    EXPECT_FALSE(HouseAdScreen::isBannerShowing());
    EXPECT_FALSE(HouseAdScreen::isFullScreenAdShowing());
    EXPECT_NE(Engine::Time::timeScale(), 0.0f);
}

TEST_F(GridAdTest, TheAppOpenAdComesBackOnAReturnButNotOverPlay) {
    StartAds();
    ToMainDialog();
    auto away = [this] {
        Engine::Application::SetInBackground(true);
        host->Step();
        Engine::Application::SetInBackground(false);
        host->Run(5);
    };
    away();
    EXPECT_EQ(HouseAdScreen::showingFormat(), Platform::Ads::AdFormat::AppOpen);
    CloseTheAd();
    ASSERT_TRUE(host->RunUntil([this] { return log.Contains("App open ad loaded with response : "); }, 300));
    UseLevels({PlainLevel(4, 4)});
    StartGame();
    away();
    EXPECT_FALSE(HouseAdScreen::isFullScreenAdShowing());
    EXPECT_TRUE(log.Contains("App open ad: not shown over a game in play"));
}

// The ad layer ready only after the game has started (a slow consent step): the banner it loads
// stays hidden over play and shows when the game shows banners again.
TEST_F(GridAdTest, ABannerLoadedDuringPlayWaitsForTheGameToShowBanners) {
    UseLevels({PlainLevel(4, 4)});
    host->Run(30); // the main dialog's moment for a banner, with no ad layer yet
    StartGame();
    host->Run(30);
    StartAds();
    host->Run(120);
    ASSERT_TRUE(ZF::AD()->IsBannerLoaded());
    EXPECT_FALSE(HouseAdScreen::isBannerShowing()) << "no banner over the top bar";
    ZF::GE()->RaiseEvent(EventDefines::PauseGame);
    EXPECT_TRUE(HouseAdScreen::isBannerShowing());
    ZF::GE()->RaiseEvent(EventDefines::ResumeGame);
    EXPECT_FALSE(HouseAdScreen::isBannerShowing());
}

// The same late start on the main dialog: the banner comes once it has loaded.
TEST_F(GridAdTest, ABannerLoadedLateOnTheMainDialogShowsThere) {
    host->Run(30); // the banner's moment passed without an ad layer
    EXPECT_TRUE(board->GetComponent<GridAd>()->IsBannerWanted());
    StartAds();
    EXPECT_TRUE(host->RunUntil([] { return HouseAdScreen::isBannerShowing(); }, 120));
}

class AppOpenOverOffer : public GridAdTest, public ::testing::WithParamInterface<Loss> {};

// Coming back to the game while an offer waits shows no app-open ad over it, whichever loss it is.
TEST_P(AppOpenOverOffer, NoAppOpenAdCoversAnOffer) {
    StartAds();
    ASSERT_TRUE(host->RunUntil([this] { return log.Contains("App open ad loaded with response : "); }, 300));
    Lose(GetParam());
    ASSERT_TRUE(reward()->IsOfferOpen());
    Away();
    EXPECT_FALSE(HouseAdScreen::isFullScreenAdShowing());
    EXPECT_TRUE(log.Contains("App open ad: not shown over a game in play, an offer or another full-screen ad."));
    EXPECT_TRUE(dialog->IsShowingReward());
    // Once the offer is answered (a loss here) the next return may show one again.
    Press(dialog->buttons.declineReward);
    host->Run(30);
    Away();
    EXPECT_EQ(HouseAdScreen::showingFormat(), Platform::Ads::AdFormat::AppOpen);
}

INSTANTIATE_TEST_SUITE_P(Losses, AppOpenOverOffer, ::testing::Values(Loss::TimeOut, Loss::OutOfSwap),
                         [](const ::testing::TestParamInfo<Loss>& p) {
                             return p.param == Loss::TimeOut ? "TimeOut" : "OutOfShuffles";
                         });

} // namespace
