// Our ad SDK stand-in through a headless host: start-up, loads, shows, events and their order.
#include "AdsFixture.h"

#include <optional>
#include <string>
#include <vector>

using namespace Platform::Ads;
using AdsTest::AdsFixture;

namespace {

class AdsSdkTest : public AdsFixture {
protected:
    // Turns the callback-style load into a plain call: it steps the host until the callback
    // answers, for at most 600 frames, and then returns the ad, or null when the load failed. The
    // host must therefore be running, and game time moves on during the call.
    template <class T> std::shared_ptr<T> LoadOne(std::optional<AdError>* errorOut = nullptr) {
        std::shared_ptr<T> ad;
        std::optional<AdError> error;
        bool answered = false;
        // The callback writes to this function's locals by reference, which works because the
        // function waits for the answer before it returns.
        T::Load("unit", AdRequest{}, [&](std::shared_ptr<T> a, std::optional<AdError> e) {
            ad = a;
            error = e;
            answered = true;
        });
        EXPECT_FALSE(answered) << "a load never answers inside the call";
        EXPECT_TRUE(RunUntil([&] { return answered; }));
        if (errorOut) *errorOut = error;
        return ad;
    }

    // Records the events of a full-screen ad in order.
    std::vector<std::string> Record(FullScreenAd& ad) {
        // Hook the events before Show, or the early ones are missed. The handlers write to the
        // fixture's own list, so tests read events through Saw and IndexOf, not through the
        // returned copy.
        ad.OnAdFullScreenContentOpened.Add([this] { events.push_back("opened"); });
        ad.OnAdFullScreenContentClosed.Add([this] { events.push_back("closed"); });
        ad.OnAdFullScreenContentFailed.Add([this](AdError e) { events.push_back("failed:" + std::to_string(e.code)); });
        ad.OnAdImpressionRecorded.Add([this] { events.push_back("impression"); });
        ad.OnAdPaid.Add([this](AdValue) { events.push_back("paid"); });
        ad.OnAdClicked.Add([this] { events.push_back("clicked"); });
        return events;
    }
    // Matches the whole string, so a failure is found only with its code, as in "failed:" followed
    // by the number.
    bool Saw(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
    // Gives the position of the first occurrence, or -1 when the event has not come. Since -1 is
    // less than any real position, an order check means something only once both events are known
    // to be there.
    int IndexOf(const std::string& e) const {
        auto it = std::find(events.begin(), events.end(), e);
        return it == events.end() ? -1 : static_cast<int>(it - events.begin());
    }

    // googletest builds a new fixture object for each test, so the list starts empty; a test that
    // loops over several ads has to clear it itself.
    std::vector<std::string> events;
};

TEST_F(AdsSdkTest, StartUpGoesThroughInProgressToFinished) {
    EXPECT_EQ(MobileAds::status(), InitializationStatus::NotStarted);
    // An optional keeps "not answered yet" apart from "answered with false".
    std::optional<bool> done;
    MobileAds::Start([&](bool ok) { done = ok; });
    EXPECT_EQ(MobileAds::status(), InitializationStatus::InProgress);
    MobileAds::Start(); // a second request waits for the same outcome
    // One frame is shorter than the 0.1 s start-up latency set by the fixture, so the status must
    // not have moved yet.
    host->Step();
    EXPECT_EQ(MobileAds::status(), InitializationStatus::InProgress);
    ASSERT_TRUE(RunUntil([&] { return done.has_value(); }));
    EXPECT_TRUE(*done);
    EXPECT_EQ(MobileAds::status(), InitializationStatus::Finished);
}

TEST_F(AdsSdkTest, NoConsentOrAFailedStartUpGoesBackToNotStarted) {
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(c);
        // Puts the SDK back to its unstarted state, so the second pass does not build on the
        // first.
        MobileAds::ResetForTesting();
        // Pass 0 withholds consent with a start-up that would work; pass 1 gives consent but makes
        // the start-up fail. Each cause is thus tested alone.
        AdsSettings::Current().consentGiven = c != 0;
        AdsSettings::Current().startupFails = c == 1;
        Engine::LogCapture log;
        std::optional<bool> done;
        MobileAds::Start([&](bool ok) { done = ok; });
        ASSERT_TRUE(RunUntil([&] { return done.has_value(); }));
        EXPECT_FALSE(*done);
        EXPECT_EQ(MobileAds::status(), InitializationStatus::NotStarted);
        EXPECT_TRUE(log.Contains(c == 0 ? "consent was not given" : "failed to start"));
        // And nothing is served.
        std::optional<AdError> error;
        // The load still answers through its callback, with a null ad and an error, rather than
        // staying silent.
        EXPECT_EQ(LoadOne<RewardedAd>(&error), nullptr);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, static_cast<int>(AdErrorCode::NotInitialized));
    }
}

TEST_F(AdsSdkTest, AStartUpCutShortByItsHostStartsAgainInTheNext) {
    MobileAds::Start();
    EXPECT_EQ(MobileAds::status(), InitializationStatus::InProgress);
    // The start-up wait ends with the host that was counting it, so the status must drop back from
    // InProgress. If it stayed there, the next Start would wait for an outcome that never comes.
    OpenWindow(1280, 720); // a new Host: the old one's timers are gone
    EXPECT_EQ(MobileAds::status(), InitializationStatus::NotStarted);
    MobileAds::Start();
    EXPECT_TRUE(RunUntil([] { return MobileAds::isInitialized(); }));
}

TEST_F(AdsSdkTest, TheStartUpComponentStartsTheSdkWhenItWakes) {
    Engine::SceneObject::Create("ads")->AddComponent<AdsStartup>();
    // InProgress is already reported before any frame has run, so the component starts the SDK
    // while it is being added.
    EXPECT_EQ(MobileAds::status(), InitializationStatus::InProgress);
    EXPECT_TRUE(RunUntil([] { return MobileAds::isInitialized(); }));
}

TEST_F(AdsSdkTest, LoadsFillFailOrFindNothingAsTheSettingsSay) {
    StartSdk();
    struct Case {
        double fill, failure;
        std::optional<AdErrorCode> error;
    } cases[] = {
        {1, 0, std::nullopt},
        {0, 0, AdErrorCode::NoFill},
        {1, 1, AdErrorCode::NetworkError},
        {0, 1, AdErrorCode::NetworkError},
    };
    // The last row has both no fill and a certain failure and expects NetworkError, which fixes
    // the order: failure is decided before fill.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fill);
        SCOPED_TRACE(c.failure);
        // Set after the SDK has started: the values are picked up by the next load without a
        // restart.
        AdsSettings::Current().fill = c.fill;
        AdsSettings::Current().loadFailure = c.failure;
        std::optional<AdError> error;
        auto ad = LoadOne<InterstitialAd>(&error);
        // Exactly one of ad and error is set: a filled load has no error, and a failed one has no
        // ad.
        EXPECT_EQ(ad != nullptr, !c.error.has_value());
        EXPECT_EQ(error.has_value(), c.error.has_value());
        if (error) {
            EXPECT_EQ(error->code, static_cast<int>(*c.error));
            EXPECT_FALSE(error->ToString().empty());
        } else {
            EXPECT_TRUE(ad->CanShowAd());
            EXPECT_FALSE(ad->GetResponseInfo().ToString().empty());
        }
    }
    std::optional<AdError> error;
    std::shared_ptr<AppOpenAd> none;
    bool answered = false;
    // Written out because LoadOne always asks for the same unit id.
    AppOpenAd::Load("", AdRequest{}, [&](std::shared_ptr<AppOpenAd> a, std::optional<AdError> e) {
        none = a;
        error = e;
        answered = true;
    });
    ASSERT_TRUE(RunUntil([&] { return answered; }));
    EXPECT_FALSE(none);
    EXPECT_EQ(error->code, static_cast<int>(AdErrorCode::InvalidRequest));
}

TEST_F(AdsSdkTest, AShareOfLoadsFillsWhenTheFillIsPartial) {
    StartSdk();
    AdsSettings::Current().fill = 0.5;
    // No latency keeps the 40 loads in a row short.
    AdsSettings::Current().loadLatency = 0;
    int filled = 0;
    for (int i = 0; i < 40; ++i) filled += LoadOne<RewardedAd>() != nullptr;
    // At a fill of 0.5 about 20 of the 40 loads should succeed. The bounds accept 6 to 34, wide
    // enough not to depend on the exact draws yet failing if all or none fill.
    EXPECT_GT(filled, 5);
    EXPECT_LT(filled, 35);
}

TEST_F(AdsSdkTest, AnInterstitialOpensCountsDownAndClosesOnce) {
    StartSdk();
    auto ad = LoadOne<InterstitialAd>();
    ASSERT_TRUE(ad);
    Record(*ad);
    // Read before Show, because the ad sets the time scale to 0 and must give back this value when
    // it closes.
    const float scale = Engine::Time::timeScale();
    ad->Show();
    // The ad is used up as soon as Show is called, even though its "opened" event has not been
    // sent yet.
    EXPECT_FALSE(ad->CanShowAd());
    EXPECT_TRUE(HouseAdScreen::isFullScreenAdShowing());
    EXPECT_TRUE(events.empty()) << "events come on a later frame";
    ASSERT_TRUE(RunUntil([&] { return Saw("paid"); }));
    EXPECT_LT(IndexOf("opened"), IndexOf("impression"));
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f) << "the game's clock stands still behind the ad";
    EXPECT_EQ(HouseAdScreen::showingFormat(), AdFormat::Interstitial);
    EXPECT_FALSE(HouseAdScreen::showingHouseAd().empty());
    // The 0.5 s countdown is still running here, so neither close nor skip may have an effect.
    EXPECT_FALSE(HouseAdScreen::canClose());
    EXPECT_FALSE(HouseAdScreen::PressClose());
    EXPECT_FALSE(HouseAdScreen::PressSkip()) << "only a rewarded ad can be skipped";
    ASSERT_TRUE(RunUntil([] { return HouseAdScreen::canClose(); }));
    // The ad's own button takes the player where it says: the ad closes.
    EXPECT_TRUE(HouseAdScreen::PressCallToAction());
    EXPECT_FALSE(HouseAdScreen::isFullScreenAdShowing());
    EXPECT_EQ(Engine::Time::timeScale(), scale);
    // The screen is cleared inside the press, but "clicked" and "closed" are sent on later frames.
    Frames(3);
    EXPECT_TRUE(Saw("clicked"));
    EXPECT_EQ(std::count(events.begin(), events.end(), "closed"), 1);
    // With nothing on screen the press reports false, and no second "closed" follows from it.
    EXPECT_FALSE(HouseAdScreen::PressClose());
    // Shown once: a second show fails.
    ad->Show();
    Frames(2);
    EXPECT_TRUE(Saw("failed:" + std::to_string(static_cast<int>(AdErrorCode::AdReused))));
}

TEST_F(AdsSdkTest, AFullScreenAdNeverShowsOverAnother) {
    StartSdk();
    auto first = LoadOne<InterstitialAd>();
    auto second = LoadOne<AppOpenAd>();
    ASSERT_TRUE(first && second);
    // Only the second ad is recorded, so the missing "opened" below cannot be confused with the
    // first ad's.
    Record(*second);
    first->Show();
    second->Show();
    Frames(3);
    EXPECT_TRUE(Saw("failed:" + std::to_string(static_cast<int>(AdErrorCode::AlreadyShowing))));
    EXPECT_FALSE(Saw("opened"));
    EXPECT_EQ(HouseAdScreen::showingFormat(), AdFormat::Interstitial);
    // Unlike a show that succeeded, a refused one does not use the ad up.
    EXPECT_TRUE(second->CanShowAd()) << "a refused show leaves the ad for later";
}

TEST_F(AdsSdkTest, TheRewardComesBeforeOrAfterTheCloseAsSet) {
    for (RewardTiming timing : {RewardTiming::BeforeClose, RewardTiming::AfterClose}) {
        SCOPED_TRACE(static_cast<int>(timing));
        // Both passes share one fixture object, so the events of the first would upset the counts
        // and positions of the second.
        events.clear();
        AdsSettings::Current().rewardTiming = timing;
        StartSdk();
        auto ad = LoadOne<RewardedAd>();
        ASSERT_TRUE(ad);
        Record(*ad);
        std::optional<Reward> reward;
        ad->Show([&](Reward r) {
            reward = r;
            events.push_back("reward");
        });
        ASSERT_TRUE(RunUntil([] { return HouseAdScreen::canClose(); }));
        // The reward is also sent as an event, so it gets two frames to arrive before the check.
        // With AfterClose it must still be missing here.
        Frames(2);
        EXPECT_EQ(reward.has_value(), timing == RewardTiming::BeforeClose);
        EXPECT_TRUE(HouseAdScreen::PressClose());
        ASSERT_TRUE(RunUntil([&] { return Saw("closed") && reward.has_value(); }));
        // Extra frames give a second, unwanted reward time to turn up before the count.
        Frames(30);
        // The count also proves that the reward is in the list, which the position checks below
        // rely on.
        EXPECT_EQ(std::count(events.begin(), events.end(), "reward"), 1);
        if (timing == RewardTiming::BeforeClose)
            EXPECT_LT(IndexOf("reward"), IndexOf("closed"));
        else
            EXPECT_GT(IndexOf("reward"), IndexOf("closed"));
        EXPECT_GT(reward->Amount, 0);
    }
}

TEST_F(AdsSdkTest, ASkippedRewardedAdClosesWithoutAReward) {
    StartSdk();
    auto ad = LoadOne<RewardedAd>();
    ASSERT_TRUE(ad);
    Record(*ad);
    bool rewarded = false;
    ad->Show([&](Reward) { rewarded = true; });
    // Waiting for "opened" and no longer leaves most of the 1 s countdown to run, so the skip
    // comes before the reward is earned.
    ASSERT_TRUE(RunUntil([&] { return Saw("opened"); }));
    EXPECT_GT(HouseAdScreen::secondsLeft(), 0);
    EXPECT_TRUE(HouseAdScreen::PressSkip());
    // Runs well past the countdown, so a reward still pending after the skip would show up.
    Frames(120);
    EXPECT_TRUE(Saw("closed"));
    EXPECT_FALSE(rewarded);
}

TEST_F(AdsSdkTest, ADestroyedAdLeavesTheScreenAndSendsNothingMore) {
    StartSdk();
    auto ad = LoadOne<RewardedAd>();
    ASSERT_TRUE(ad);
    Record(*ad);
    bool rewarded = false;
    ad->Show([&](Reward) { rewarded = true; });
    ASSERT_TRUE(RunUntil([&] { return Saw("opened"); }));
    ad->Destroy();
    EXPECT_FALSE(HouseAdScreen::isFullScreenAdShowing());
    EXPECT_NE(Engine::Time::timeScale(), 0.0f);
    // Counted after Destroy, so events that were queued but not yet sent would make the list grow
    // in the frames below.
    const size_t seen = events.size();
    Frames(120);
    EXPECT_EQ(events.size(), seen);
    EXPECT_FALSE(rewarded);
    EXPECT_FALSE(ad->CanShowAd());
    // Releasing the last reference of an ad on screen takes it down too.
    auto other = LoadOne<InterstitialAd>();
    other->Show();
    Frames(2);
    EXPECT_TRUE(HouseAdScreen::isFullScreenAdShowing());
    // This is the test's last reference. The ad leaves the screen at once, so the overlay must not
    // keep it alive by itself.
    other.reset();
    EXPECT_FALSE(HouseAdScreen::isFullScreenAdShowing());
}

TEST_F(AdsSdkTest, TheOverlayIsOnItsOwnTopCanvasAndTakesTheTouches) {
    StartSdk();
    auto ad = LoadOne<InterstitialAd>();
    ad->Show();
    Frames(2);
    Engine::SceneObject* overlay = Engine::FindObject("HouseAdOverlay");
    ASSERT_TRUE(overlay);
    // With no parent and surviving a scene load, the overlay does not go away with the game's own
    // canvas or scene.
    EXPECT_EQ(overlay->parent(), nullptr);
    EXPECT_TRUE(overlay->survivesSceneLoad());
    ASSERT_TRUE(RunUntil([] { return HouseAdScreen::canClose(); }));
    // The close button is a real button: a click on it closes the ad.
    Engine::SceneObject* close = overlay->FindChild("Close");
    ASSERT_TRUE(close && close->activeInHierarchy());
    // Layout has to run before the rectangle is read, or the click could be aimed at an outdated
    // position.
    Engine::Layout::Run();
    const Engine::Rect r = close->rectTransform().worldRect();
    Engine::Input::InjectClick({r.x + r.w / 2, r.y + r.h / 2});
    Frames(2);
    EXPECT_FALSE(HouseAdScreen::isFullScreenAdShowing());
    // Closing removes the overlay object itself instead of hiding it.
    EXPECT_FALSE(Engine::FindObject("HouseAdOverlay"));
}

TEST_F(AdsSdkTest, TheBannerIsAStripAtTheTopWhileVisibleAndLoaded) {
    StartSdk();
    BannerView banner("banner", AdSize::Banner(), AdPosition::Top);
    int loaded = 0, failed = 0, impressions = 0, clicks = 0;
    banner.OnBannerAdLoaded.Add([&] { ++loaded; });
    banner.OnBannerAdLoadFailed.Add([&](AdError) { ++failed; });
    banner.OnAdImpressionRecorded.Add([&] { ++impressions; });
    banner.OnAdClicked.Add([&] { ++clicks; });
    EXPECT_FALSE(HouseAdScreen::isBannerShowing());
    banner.LoadAd(AdRequest{});
    // Waits on the event count, then allows two frames for the strip and its impression to appear.
    ASSERT_TRUE(RunUntil([&] { return loaded == 1; }));
    Frames(2);
    EXPECT_TRUE(HouseAdScreen::isBannerShowing());
    EXPECT_EQ(impressions, 1);
    Engine::Layout::Run();
    Engine::SceneObject* strip = Engine::FindObject("HouseAdBanner")->FindChild("Strip");
    const Engine::Rect r = strip->rectTransform().worldRect();
    const AdSize px = banner.pixelSize();
    // Checks the 320 by 50 shape by cross-multiplying, which avoids rounding in a division: 640 by
    // 100 gives 32000 on both sides.
    EXPECT_EQ(px.Width * 50, px.Height * 320);
    EXPECT_NEAR(r.w, px.Width, 1);
    // The vertical axis points up, so y plus height is the upper edge and must meet the screen
    // height.
    EXPECT_NEAR(r.y + r.h, Engine::Screen::height(), 1) << "at the top";
    EXPECT_NEAR(r.x + r.w / 2, Engine::Screen::width() / 2.0f, 1);
    EXPECT_TRUE(HouseAdScreen::PressBanner());
    banner.Hide();
    EXPECT_FALSE(HouseAdScreen::isBannerShowing());
    banner.Show();
    EXPECT_TRUE(HouseAdScreen::isBannerShowing());
    // With no fill the reload must fail. By the time that answer arrives, the click from
    // PressBanner has been sent too, so it can be counted.
    AdsSettings::Current().fill = 0;
    banner.LoadAd(AdRequest{});
    ASSERT_TRUE(RunUntil([&] { return failed == 1; }));
    EXPECT_EQ(clicks, 1);
    banner.Destroy();
    EXPECT_FALSE(HouseAdScreen::isBannerShowing());
    EXPECT_EQ(banner.pixelSize(), (AdSize{0, 0}));
}

TEST_F(AdsSdkTest, ABannerLoadAnsweredAfterItsViewIsGoneSendsNothing) {
    StartSdk();
    int loaded = 0;
    {
        // The inner block destroys the view while its load is still waiting on the latency; the
        // counter lives outside so that a late event would still be seen.
        BannerView banner("banner", AdSize::Banner(), AdPosition::Top);
        banner.OnBannerAdLoaded.Add([&] { ++loaded; });
        banner.LoadAd(AdRequest{});
    }
    // Far more frames than the 0.1 s load latency needs, so the answer has had its chance to come.
    Frames(60);
    EXPECT_EQ(loaded, 0);
    EXPECT_FALSE(HouseAdScreen::isBannerShowing());
}

} // namespace

// The back key over a full-screen ad is the ad's: nothing before its close button is up, then it
// closes the ad, and in that frame the game still sees the key as taken.
TEST_F(AdsSdkTest, TheBackKeyBelongsToAFullScreenAd) {
    StartSdk();
    auto ad = LoadOne<InterstitialAd>();
    ASSERT_TRUE(ad);
    EXPECT_FALSE(HouseAdScreen::hasBackKey()) << "no ad up: the key is the game's";
    ad->Show();
    Frames(2);
    // Holds the key for one frame and reads the owner before letting go, since that is the frame
    // in which the game would react to the same press.
    auto pressBack = [&] {
        Engine::Input::InjectKey(Engine::KeyCode::Escape, true);
        Frames(1);
        const bool taken = HouseAdScreen::hasBackKey();
        Engine::Input::InjectKey(Engine::KeyCode::Escape, false);
        Frames(1);
        return taken;
    };
    ASSERT_FALSE(HouseAdScreen::canClose());
    EXPECT_TRUE(pressBack());
    EXPECT_TRUE(HouseAdScreen::isFullScreenAdShowing()) << "the countdown is not over";
    ASSERT_TRUE(RunUntil([] { return HouseAdScreen::canClose(); }));
    EXPECT_TRUE(pressBack()) << "the frame that closed the ad still owns the key";
    EXPECT_FALSE(HouseAdScreen::isFullScreenAdShowing());
    // After the release frame the key is the game's again.
    EXPECT_FALSE(HouseAdScreen::hasBackKey());
}

// A house ad's button reports the click and hands the ad's action to the game; an interstitial
// closes for it, a rewarded ad plays on for its reward, and the banner's strip does the same.
TEST_F(AdsSdkTest, AHouseAdsButtonHandsItsActionToTheGame) {
    StartSdk();
    std::vector<std::string> actions;
    HouseAdScreen::SetActionHandler([&](const std::string& a) { actions.push_back(a); });
    const auto& catalogue = Platform::Ads::detail::HouseAds();
    // Looks up the action of a catalogue entry by its id; an unknown id gives an empty string.
    auto actionOf = [&](const std::string& id) {
        for (const auto& ad : catalogue)
            if (ad.id == id) return ad.action;
        return std::string();
    };
    EXPECT_EQ(actionOf("style-timing"), "style:Timing");
    EXPECT_EQ(actionOf("style-quest"), "style:Quest");
    EXPECT_EQ(actionOf("more-levels"), "play");

    auto ad = LoadOne<InterstitialAd>();
    ASSERT_TRUE(ad);
    Record(*ad);
    ad->Show();
    Frames(2);
    // Which house ad is shown is not fixed by the test, so its id is read now, while the ad is
    // still up, to look up the expected action.
    const std::string shown = HouseAdScreen::showingHouseAd();
    ASSERT_TRUE(HouseAdScreen::PressCallToAction()) << "before the countdown too";
    EXPECT_FALSE(HouseAdScreen::isFullScreenAdShowing());
    // The action reaches the handler inside the press, whereas the "clicked" event needs the
    // frames below.
    EXPECT_EQ(actions, std::vector<std::string>{actionOf(shown)});
    Frames(3);
    EXPECT_TRUE(Saw("clicked")) << "the click is reported to the ad layer";
    EXPECT_EQ(std::count(events.begin(), events.end(), "closed"), 1);

    auto rewarded = LoadOne<RewardedAd>();
    ASSERT_TRUE(rewarded);
    rewarded->Show([](Platform::Ads::Reward) {});
    Frames(2);
    ASSERT_TRUE(HouseAdScreen::PressCallToAction());
    EXPECT_TRUE(HouseAdScreen::isFullScreenAdShowing()) << "watched for its reward";
    // Still one action: the press on the rewarded ad has not handed its own to the game while the
    // ad plays on.
    EXPECT_EQ(actions.size(), 1u);
    // Takes the rewarded ad off the screen before the banner part begins.
    rewarded->Destroy();

    BannerView banner("banner", AdSize::Banner(), AdPosition::Top);
    banner.LoadAd(AdRequest{});
    ASSERT_TRUE(RunUntil([] { return HouseAdScreen::isBannerShowing(); }));
    ASSERT_TRUE(HouseAdScreen::PressBanner());
    EXPECT_EQ(actions.size(), 2u);
    // The handler is held statically and refers to this test's local list, so it must be cleared
    // before the list goes away.
    HouseAdScreen::SetActionHandler({});
}
