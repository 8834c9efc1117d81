// The ad layer of the start-up scene on the real ad SDK stand-in: choosing and starting the
// network, routing the game's requests, keeping the units loaded.
#include "AdsGameFixture.h"

#include "Engine/Runtime/Application.h"

using namespace ZAdService;
using AdsGameTest::AdsGameFixture;
using Platform::Ads::HouseAdScreen;

namespace {

// Adds nothing to the fixture but a suite name. Tests change the scene data or the ad SDK settings
// before Build or StartAdmob when the start-up is meant to see them, then let game time pass and
// read the outcome from the units and from the captured log.
class AdServicesTest : public AdsGameFixture {};

TEST_F(AdServicesTest, TheControllerIsTheCurrentAdServiceUnderItsClassName) {
    Build();
    auto* manager = dynamic_cast<ZFramework::Implement::AdManager*>(ZF::AD().get());
    // Fatal, because the lines below call through the pointer.
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->GetAd("ZAdService.AdsUnitController"), static_cast<IAdService*>(ads.controller));
    EXPECT_EQ(manager->Current(), static_cast<IAdService*>(ads.controller));
    // Without units every request does nothing and every question is answered no.
    EXPECT_FALSE(ZF::AD()->IsLoadedRewardedVideo());
    EXPECT_FALSE(ZF::AD()->IsInstitialLoaded());
    bool called = false;
    ZF::AD()->ShowRewardedVideo([&](bool) { called = true; });
    ZF::AD()->ShowIntestitial();
    ZF::AD()->ShowBanner();
    // Gives a late callback time to arrive; the request must stay unanswered and not be answered
    // with false.
    Seconds(1);
    EXPECT_FALSE(called);
}

TEST_F(AdServicesTest, AdmobStartsOnceTheSdkHasFinishedAndTheUnitsLoad) {
    StartAdmob();
    EXPECT_EQ(Platform::Ads::MobileAds::status(), Platform::Ads::InitializationStatus::Finished);
    EXPECT_EQ(Count("Start to Initialize Admob Service"), 1);
    EXPECT_EQ(Count("InitAdService: ZAdService.AdmobAdNetwork"), 1);
    EXPECT_LT(IndexOf("Ads start-up: the ad SDK is ready"), IndexOf("Start to Initialize Admob Service"));
    EXPECT_EQ(ads.controller->BannerUnit(), static_cast<IBannerUnit*>(Unit<AdmobBannerUnit>()));
    EXPECT_EQ(ads.controller->InterstitialUnit(), static_cast<IInterstitialUnit*>(Unit<AdmobInterstitialUnit>()));
    EXPECT_EQ(ads.controller->RewardedUnit(), static_cast<IRewardedUnit*>(Unit<AdmobRewardedUnit>()));
    // The banner, interstitial and rewarded units checked above, plus the app-open unit, which the
    // controller is not asked for here.
    EXPECT_EQ(ads.admob->AdsUnits().size(), 4u);
    // The app-open ad was asked for by the network's start, the others by the loader.
    EXPECT_EQ(Count("Loading app open ad."), 1);
    EXPECT_EQ(Count("Loading banner ad."), 1);
    EXPECT_EQ(Count("Loading interstitial ad."), 1);
    EXPECT_EQ(Count("Loading rewarded ad."), 1);
    // Waiting for the load to be logged gives the next line its meaning: the ad is there, and the
    // question is still answered no.
    EXPECT_TRUE(RunUntil([this] { return Count("Interstitial ad loaded with response : ") == 1; }));
    EXPECT_FALSE(ZF::AD()->IsInstitialLoaded()) << "the interstitial unit never reports itself loaded";
}

// A network may be given by name in any case or by number. An unknown name falls back to the
// scene's choice, as "Unity" shows, while the number 2 starts nothing. Zelvo logs its start but
// does not become ready, so the controller gets no units from it.
TEST_F(AdServicesTest, TheConfigurationChoosesTheNetwork) {
    struct Case {
        const char* text;
        const char* started; // the start line, or nullptr when no network starts
        bool ready;
    } cases[] = {
        {"Admob", "Start to Initialize Admob Service", true},  {"admob", "Start to Initialize Admob Service", true},
        {"ADMOB", "Start to Initialize Admob Service", true},  {"0", "Start to Initialize Admob Service", true},
        {"Zelvo", "Start to Initialize Zelvo Service", false}, {"1", "Start to Initialize Zelvo Service", false},
        {"", "Start to Initialize Admob Service", true}, // the scene's choice (AdMob in the shipped data)
        {"Unity", "Start to Initialize Admob Service", true},  {"2", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each row needs a newly built game. The extra pair fits between googletest's own SetUp
        // and TearDown, so the calls stay balanced, and clearing the log keeps the counts to this
        // row.
        TearDown();
        SetUp();
        log.Clear();
        Build();
        Configure(c.text);
        Seconds(3);
        if (c.started)
            EXPECT_EQ(Count(c.started), 1);
        else
            EXPECT_EQ(Count("Start to Initialize"), 0);
        EXPECT_EQ(ads.initializer->IsReady(), c.ready);
        EXPECT_EQ(ads.controller->RewardedUnit() != nullptr, c.ready);
        EXPECT_EQ(Count("InitAdService: "), c.ready ? 1 : 0);
    }
}

TEST_F(AdServicesTest, TheScenesChoiceIsKeptWhenTheConfigurationNamesNone) {
    // Set before Build, which sets up the scene from this data.
    data.network = AdNetworks::Zelvo;
    Build();
    ZAdService::AppRemotedConfigs none; // no AdNetWorkConfigs at all
    ads.bootstrap->OnConfigsLoaded(none);
    Seconds(3);
    EXPECT_EQ(Count("Start to Initialize Zelvo Service"), 1);
    EXPECT_FALSE(ads.initializer->IsReady());
    // The network has created its units although it is not ready, so their ids can be checked
    // while the controller does not have them.
    EXPECT_EQ(ads.zelvo->AdsUnits().size(), 3u);
    EXPECT_EQ(ZelvoUnit<ZelvoRewardedUnit>()->AdUnitId(), "Rewarded_Android");
}

TEST_F(AdServicesTest, TwoConfigurationsBeforeReadyRestartTheWaitAndReadyComesOnce) {
    Build();
    Configure("Admob");
    // Half a second is short enough for the first wait to be still running when the second
    // configuration arrives.
    Seconds(0.5);
    Configure("admob");
    ASSERT_TRUE(RunUntil([this] { return ads.controller->RewardedUnit() != nullptr; }));
    // Time for a second start left over from the first configuration to show itself before the
    // counts are taken.
    Seconds(2);
    EXPECT_EQ(Count("Start to Initialize Admob Service"), 1);
    EXPECT_EQ(Count("InitAdService: "), 1);
}

TEST_F(AdServicesTest, NoNetworkStartsBeforeTheSdkHasFinishedStarting) {
    // With a start-up of 4 seconds, the check at 2.5 seconds falls while the SDK is still
    // starting.
    Platform::Ads::AdsSettings::Current().startupLatency = 4;
    Build();
    Configure("Admob");
    Seconds(2.5);
    EXPECT_EQ(Count("Start to Initialize"), 0);
    EXPECT_EQ(Count("Loading rewarded ad."), 0);
    EXPECT_EQ(Count("Ads: waiting for the ad SDK"), 1);
    ASSERT_TRUE(RunUntil([this] { return ads.initializer->IsReady(); }));
    EXPECT_LT(IndexOf("Ads start-up: the ad SDK is ready"), IndexOf("Start to Initialize Admob Service"));
}

TEST_F(AdServicesTest, WithoutConsentNoNetworkStartsAndNoAdIsServed) {
    Platform::Ads::AdsSettings::Current().consentGiven = false;
    Build();
    Configure("Admob");
    Seconds(5);
    EXPECT_EQ(Count("Start to Initialize"), 0);
    EXPECT_FALSE(ZF::AD()->IsLoadedRewardedVideo());
    EXPECT_FALSE(HouseAdScreen::isBannerShowing());
    // The AdMob network still starts itself after the start-up ended, and its app-open load is refused.
    EXPECT_EQ(Count("App open ad failed to load an ad with error : "), 1);
}

// Build is not called, so the component stands alone on its object; receiving a configuration must
// end in a warning and not in a crash.
TEST_F(AdServicesTest, ABootstrapWithoutAnInitializerOnlyWarns) {
    auto* lone = Engine::SceneObject::Create("Lone")->AddComponent<AdsConfigBoostrap>();
    lone->OnConfigsLoaded(AppRemotedConfigs{});
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "No Ads Initializer Object"));
}

TEST_F(AdServicesTest, TestModePutsAdmobsTestIdsIntoTheSharedRecord) {
    data.admob.testMode = true;
    StartAdmob();
    const auto& ids = *ads.admob->UnitIDs();
    EXPECT_EQ(ids.AppOpenID, AdmobUnitID::TestAppOpenID);
    EXPECT_EQ(ids.BannerID, AdmobUnitID::TestBannerID);
    EXPECT_EQ(ids.InterstitialID, AdmobUnitID::TestInterstitialID);
    EXPECT_EQ(ids.RewardedID, AdmobUnitID::TestRewardedID);
    EXPECT_EQ(ids.RewardedInterstitialID, AdmobUnitID::TestRewardedInterstitialID);
    EXPECT_EQ(ids.NativeID, AdmobUnitID::TestNativeID);
    // The units share the record with the network.
    EXPECT_EQ(Unit<AdmobConfig>()->Configs().get(), ads.admob->UnitIDs().get());
}

// Passes come 180 seconds apart. The first load fails shortly after the first pass, so 170 seconds
// later there is still one request, and 15 seconds more cross the second pass. A further 181
// seconds cross the third, which the interstitial count of 3 confirms.
TEST_F(AdServicesTest, AFailedUnitIsAskedAgainOnTheNextPassOnly) {
    Platform::Ads::AdsSettings::Current().fill = 0;
    Build();
    Configure("Admob");
    ASSERT_TRUE(RunUntil([this] { return Count("Rewarded ad failed to load an ad with error : ") == 1; }));
    EXPECT_FALSE(Unit<AdmobRewardedUnit>()->IsLoading());
    EXPECT_FALSE(Unit<AdmobRewardedUnit>()->IsLoaded());
    Seconds(170);
    EXPECT_EQ(Count("Loading rewarded ad."), 1);
    Platform::Ads::AdsSettings::Current().fill = 1;
    Seconds(15);
    EXPECT_EQ(Count("Loading rewarded ad."), 2);
    EXPECT_TRUE(RunUntil([] { return ZF::AD()->IsLoadedRewardedVideo(); }));
    // A loaded unit is left alone by the next pass; the interstitial is asked on every pass.
    Seconds(181);
    EXPECT_EQ(Count("Loading rewarded ad."), 2);
    EXPECT_EQ(Count("Loading interstitial ad."), 3);
}

// On a slow network a load can take longer than the time between passes: the passes in between
// leave it running (a restart would drop the answer on its way, so the unit would never load).
TEST_F(AdServicesTest, ALoadSlowerThanTheReloadPeriodIsLeftToFinish) {
    Platform::Ads::AdsSettings::Current().loadLatency = 5;
    Build();
    // The loader exists only after Build, and the period has to be in place before Configure sets
    // the loading going.
    ads.loader->delayNextLoadAdUnits = 2;
    Configure("Admob");
    ASSERT_TRUE(RunUntil([] { return ZF::AD()->IsLoadedRewardedVideo(); }, 30 * 20));
    // The interstitial is asked on every pass, so its count stands for the passes: with a load of
    // 5 seconds and a period of 2, those at about 0, 2 and 4 seconds come before the rewarded
    // answer.
    EXPECT_GE(Count("Loading interstitial ad."), 3) << "passes came while the loads were under way";
    EXPECT_EQ(Count("Loading rewarded ad."), 1);
    EXPECT_EQ(Count("Loading app open ad."), 1);
    EXPECT_EQ(Count("Loading banner ad."), 1);
    EXPECT_TRUE(
        RunUntil([this] { return Unit<AdmobAppOpenUnit>()->IsLoaded() && ads.controller->IsBannerLoaded(); }, 30));
}

// The start-up has already asked for the rewarded ad once. The extra call must neither ask again
// nor destroy what is there, so both counts stay as they were.
TEST_F(AdServicesTest, LoadRewardedVideoLoadsOnlyWhenNothingIsLoaded) {
    StartAdmob();
    ZF::AD();
    ads.controller->LoadRewardedVideo();
    EXPECT_EQ(Count("Loading rewarded ad."), 1);
    EXPECT_EQ(Count("Destroying rewarded ad."), 0);
}

TEST_F(AdServicesTest, ShowIntestitialHidesTheBannerEvenWithoutAnInterstitial) {
    StartAdmob();
    ZF::AD()->ShowBanner();
    ASSERT_TRUE(HouseAdScreen::isBannerShowing());
    // Without fill, the interstitial destroyed below cannot be replaced by a new load before the
    // show request.
    Platform::Ads::AdsSettings::Current().fill = 0;
    // No interstitial held: the unit only says so.
    Unit<AdmobInterstitialUnit>()->DestroyAd();
    ZF::AD()->ShowIntestitial();
    EXPECT_FALSE(HouseAdScreen::isBannerShowing());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Interstitial ad is not ready yet."));
    ZF::AD()->ShowBanner();
    EXPECT_TRUE(HouseAdScreen::isBannerShowing());
}

TEST_F(AdServicesTest, RealBannerSizeMapsEverySize) {
    // Sizes 0 to 3 have fixed measures, while 4 and the out-of-range values 9 and -1 give the
    // smart banner, so a bad number in the data still yields a usable size.
    struct Case {
        int size;
        Platform::Ads::AdSize expected;
    } cases[] = {{0, {320, 50}},
                 {1, {300, 250}},
                 {2, {468, 60}},
                 {3, {728, 90}},
                 {4, Platform::Ads::AdSize::SmartBanner()},
                 {9, Platform::Ads::AdSize::SmartBanner()},
                 {-1, Platform::Ads::AdSize::SmartBanner()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        AdmobUnitID ids;
        ids.bannerSize = static_cast<AdsSize>(c.size);
        EXPECT_EQ(ids.RealBannerSize(), c.expected);
    }
}

TEST_F(AdServicesTest, ShippedSceneDataReadsAndDamagedDataFallsBack) {
    const AdsSceneData shipped = AdsSceneData::Load();
    EXPECT_EQ(shipped.network, AdNetworks::Admob);
    EXPECT_FALSE(shipped.admob.RewardedID.empty());
    // The pass timing in AFailedUnitIsAskedAgainOnTheNextPassOnly is laid out for this period; a
    // change in the shipped data would shift its counts.
    EXPECT_FLOAT_EQ(shipped.delayNextLoadAdUnits, 180);
    // A missing file and a JSON file of another shape both leave ad unit ids filled in, so the
    // caller gets usable data and not an empty record.
    const AdsSceneData missing = AdsSceneData::Load("no-such-file.json");
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Ad scene data: no-such-file.json is missing"));
    EXPECT_FALSE(missing.admob.RewardedID.empty());
    const AdsSceneData damaged = AdsSceneData::Load("levels.json"); // a JSON file of another shape
    EXPECT_FALSE(damaged.admob.BannerID.empty());
}

} // namespace
