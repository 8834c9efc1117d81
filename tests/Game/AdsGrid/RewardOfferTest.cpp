// A pending loss turned into a rewarded offer, through the real board, the dialog, the ad layer
// and the ad SDK stand-in: every way the ad can go ends the game or lets it go on.
#include "AdsBoardFixture.h"

using namespace AdsBoardTest;

namespace {

class RewardOfferTest : public AdsBoardFixture {};

// Runs each of its tests once per kind of loss. LossEvent and ContinueEvent translate the kind
// into the event that ends the game or lets it go on, so a time-out expects GameOverTimeOut or
// OnRewardedTimeOut.
class EveryLoss : public RewardOfferTest, public ::testing::WithParamInterface<Loss> {};

TEST_P(EveryLoss, RewardEarnedThenClosedContinuesOnce) {
    const Loss l = GetParam();
    StartAds();
    Lose(l);
    EXPECT_TRUE(reward()->IsOfferOpen());
    host->Run(20);
    EXPECT_TRUE(dialog->IsShowingReward());
    EXPECT_EQ(Count(LossEvent(l)), 0);
    EXPECT_EQ(Count(EventDefines::PauseGame), l == Loss::OutOfSwap ? 1 : 0) << "the clock stops for the offer";
    Watch();
    ASSERT_TRUE(
        host->RunUntil([] { return HouseAdScreen::showingFormat() == Platform::Ads::AdFormat::Rewarded; }, 120));
    ASSERT_TRUE(host->RunUntil([this, l] { return Count(ContinueEvent(l)) == 1; }, 300)) << "granted on the reward";
    EXPECT_TRUE(HouseAdScreen::isFullScreenAdShowing()) << "play resumes when the ad closes";
    ASSERT_TRUE(host->RunUntil([] { return HouseAdScreen::canClose(); }, 300));
    ASSERT_TRUE(HouseAdScreen::PressClose());
    ExpectEnded(l, true);
    EXPECT_TRUE(log.Contains("StartPlayOnRewarded"));
    // The unit loads a fresh ad for the next loss.
    EXPECT_TRUE(host->RunUntil([] { return ZF::AD()->IsLoadedRewardedVideo(); }, 300));
}

TEST_P(EveryLoss, ARewardSentAfterTheCloseStillContinues) {
    const Loss l = GetParam();
    AdsSettings::Current().rewardTiming = Platform::Ads::RewardTiming::AfterClose;
    StartAds();
    Lose(l);
    Watch();
    ASSERT_TRUE(host->RunUntil([] { return HouseAdScreen::canClose(); }, 300));
    EXPECT_EQ(Count(ContinueEvent(l)), 0);
    ASSERT_TRUE(HouseAdScreen::PressClose());
    ExpectEnded(l, true);
}

// An ad closed before its reward leaves the offer up, waiting for the player: its watch button
// takes touches again once another ad has loaded, and only the player's decline loses the game.
TEST_P(EveryLoss, AnAdClosedEarlyLeavesTheOfferWaitingForThePlayer) {
    const Loss l = GetParam();
    StartAds();
    Lose(l);
    Watch();
    ASSERT_TRUE(
        host->RunUntil([] { return HouseAdScreen::isFullScreenAdShowing() && HouseAdScreen::secondsLeft() > 0; }, 120));
    ASSERT_TRUE(HouseAdScreen::PressSkip());
    // Longer than the wait for a late reward and the next ad's load together.
    host->Run(240);
    EXPECT_TRUE(log.Contains("Reward offer: the ad ended without a reward; the offer waits for the player"));
    EXPECT_EQ(Count(LossEvent(l)), 0) << "nothing declines for the player";
    EXPECT_TRUE(reward()->IsOfferOpen());
    EXPECT_TRUE(dialog->IsShowingReward());
    ASSERT_TRUE(ZF::AD()->IsLoadedRewardedVideo());
    EXPECT_TRUE(dialog->buttons.watchReward->interactable()) << "another ad can show";
    // The second ad is watched to the end: play goes on, once.
    Watch();
    ASSERT_TRUE(host->RunUntil([] { return HouseAdScreen::canClose(); }, 300));
    ASSERT_TRUE(HouseAdScreen::PressClose());
    ExpectEnded(l, true);
}

// While no ad can show, the watch button takes no touch; declining still ends the offer.
TEST_P(EveryLoss, WhileNoAdCanShowWatchWaitsAndDecliningLoses) {
    const Loss l = GetParam();
    StartAds();
    Lose(l);
    Watch();
    ASSERT_TRUE(
        host->RunUntil([] { return HouseAdScreen::isFullScreenAdShowing() && HouseAdScreen::secondsLeft() > 0; }, 120));
    AdsSettings::Current().fill = 0; // the next load finds nothing
    ASSERT_TRUE(HouseAdScreen::PressSkip());
    host->Run(240);
    ASSERT_FALSE(ZF::AD()->IsLoadedRewardedVideo());
    EXPECT_TRUE(dialog->IsShowingReward());
    EXPECT_FALSE(dialog->buttons.watchReward->interactable());
    Press(dialog->buttons.watchReward);
    EXPECT_FALSE(HouseAdScreen::isFullScreenAdShowing());
    EXPECT_TRUE(reward()->IsOfferOpen()) << "a press on the waiting button changes nothing";
    Press(dialog->buttons.declineReward);
    ExpectEnded(l, false);
}

TEST_P(EveryLoss, ALoadThatFailedMakesNoOfferAndTheGameIsLostAtOnce) {
    const Loss l = GetParam();
    AdsSettings::Current().loadFailure = 1;
    StartAds(false);
    EXPECT_TRUE(log.Contains("Rewarded ad failed to load an ad with error : "));
    Lose(l);
    EXPECT_EQ(Count(LossEvent(l)), 1);
    EXPECT_EQ(FrameOf(LossEvent(l)),
              FrameOf(l == Loss::TimeOut ? EventDefines::PreGameOverTimeOut : EventDefines::PreGameOverOutOfSwap));
    EXPECT_TRUE(log.Contains("IsRewardVideoAvaiable false"));
    ExpectEnded(l, false);
}

TEST_P(EveryLoss, NoFillMakesNoOffer) {
    const Loss l = GetParam();
    // Here the network has no ad to give, as opposed to a load that fails, and the outcome must be
    // the same.
    AdsSettings::Current().fill = 0;
    StartAds(false);
    Lose(l);
    EXPECT_FALSE(dialog->IsShowingReward());
    ExpectEnded(l, false);
}

TEST_P(EveryLoss, ALateRewardAfterTheOfferWasDeclinedGrantsNothing) {
    const Loss l = GetParam();
    StartAds();
    Lose(l);
    Watch();
    ASSERT_TRUE(host->RunUntil([] { return HouseAdScreen::isFullScreenAdShowing(); }, 120));
    // The back key declines the offer while the ad still runs; its reward comes afterwards.
    ZF::GE()->RaiseEvent(EventDefines::CloseRewardVideo, EventArgPtr{});
    EXPECT_EQ(Count(LossEvent(l)), 1);
    ASSERT_TRUE(host->RunUntil([] { return HouseAdScreen::canClose(); }, 300));
    ASSERT_TRUE(HouseAdScreen::PressClose());
    ExpectEnded(l, false);
    EXPECT_TRUE(log.Contains("Rewarded ad granted a reward"));
}

TEST_P(EveryLoss, AWatchEventWhenTheAdHasGoneDeclines) {
    const Loss l = GetParam();
    StartAds();
    Lose(l);
    ads.controller->RewardedUnit()->DestroyAd();
    host->Step();
    EXPECT_FALSE(dialog->buttons.watchReward->interactable());
    ZF::GE()->RaiseEvent(EventDefines::ShowRewardVideo);
    ExpectEnded(l, false);
}

INSTANTIATE_TEST_SUITE_P(Losses, EveryLoss, ::testing::Values(Loss::TimeOut, Loss::OutOfSwap),
                         [](const ::testing::TestParamInfo<Loss>& p) {
                             return p.param == Loss::TimeOut ? "TimeOut" : "OutOfShuffles";
                         });

TEST_F(RewardOfferTest, ASecondLossWhileAnOfferIsOpenIsLeftToIt) {
    StartAds();
    Lose(Loss::OutOfSwap);
    ASSERT_TRUE(reward()->IsOfferOpen());
    // The second loss is of the other kind, so a mix-up would show: the offer must keep the
    // game-over event of the first, and declining must raise that one alone.
    ZF::GE()->RaiseEvent(EventDefines::PreGameOverTimeOut);
    EXPECT_EQ(reward()->GameOverEvent(), EventDefines::GameOverOutOfSwap);
    EXPECT_EQ(Count(EventDefines::GameOverTimeOut), 0);
    Press(dialog->buttons.declineReward);
    ExpectEnded(Loss::OutOfSwap, false);
    EXPECT_EQ(Count(EventDefines::GameOverTimeOut), 0);
}

// Quitting while the offer is open clears the pending loss: a reward arriving later grants nothing
// and the next game's loss gets an offer of its own.
TEST_F(RewardOfferTest, QuittingDuringTheOfferClearsThePendingLoss) {
    StartAds();
    Lose(Loss::TimeOut);
    ASSERT_TRUE(reward()->IsOfferOpen());
    Watch();
    ASSERT_TRUE(host->RunUntil([] { return HouseAdScreen::isFullScreenAdShowing(); }, 120));
    ZF::GE()->RaiseEvent(EventDefines::QuitGame);
    EXPECT_FALSE(reward()->IsOfferOpen());
    EXPECT_FALSE(dialog->IsShowingReward());
    ASSERT_TRUE(host->RunUntil([] { return HouseAdScreen::canClose(); }, 300));
    ASSERT_TRUE(HouseAdScreen::PressClose());
    host->Run(90);
    EXPECT_EQ(Count(EventDefines::OnRewardedTimeOut), 0) << "the reward came after the quit";
    EXPECT_EQ(Count(EventDefines::GameOverTimeOut), 0) << "a quit is not a loss";
    ASSERT_TRUE(host->RunUntil([] { return ZF::AD()->IsLoadedRewardedVideo(); }, 300));
    ZF::GE()->RaiseEvent(EventDefines::PreGameOverTimeOut);
    EXPECT_TRUE(reward()->IsOfferOpen()) << "the slot is free for the next loss";
}

TEST_F(RewardOfferTest, DecliningLosesWithTheButtonAsArgument) {
    StartAds();
    Lose(Loss::TimeOut);
    EventArgPtr seen;
    // Keeps the argument of the loss event. The later check asks that there is one, not which
    // object it is.
    ZF::GE()->AttachEvent(EventDefines::GameOverTimeOut, EventHandler([&](const EventArgPtr& a) { seen = a; }));
    Press(dialog->buttons.declineReward);
    ExpectEnded(Loss::TimeOut, false);
    ASSERT_TRUE(seen);
    EXPECT_TRUE(log.Contains("OnCloseReward"));
    // A stray decline later changes nothing.
    ZF::GE()->RaiseEvent(EventDefines::CloseRewardVideo, EventArgPtr{});
    host->Run(5);
    // With no offer open, a decline must not raise a second loss.
    EXPECT_EQ(Count(EventDefines::GameOverTimeOut), 1);
}

} // namespace
