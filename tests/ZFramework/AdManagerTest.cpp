/*
 * Exercises the ad manager with a fake service that writes down the name of each load, show, hide
 * and destroy call and answers queries from plain flags. The tests attach services by name or by
 * type, make one current, and check that calls, queries and reward callbacks reach that one. Some
 * go through the ZF::AD() facade, the others through a manager held by the fixture. Events are
 * raised by hand, and their handlers write to a local log, so one comparison shows both which
 * handlers ran and in what order.
 */
#include "FrameworkTestSupport.h"

#include "ZFramework/Implement/AdManager.h"

#include "Engine/Runtime/Behaviour.h"

using ZFramework::Implement::AdEventHandler;
using ZFramework::Implement::AdManager;

namespace AdTestDoubles {

// An ad service that answers from its flags and records the calls it receives.
class ScriptedAds : public IAdService {
public:
    std::vector<std::string> calls;
    bool banner = false, interstitial = false, rewarded = false;
    // Kept instead of run, so that the test decides when the reward is reported and with which
    // result.
    std::function<void(bool)> lastRewardCallback;

    void LoadBanner() override { calls.push_back("LoadBanner"); }
    void ShowBanner() override { calls.push_back("ShowBanner"); }
    void HideBanner() override { calls.push_back("HideBanner"); }
    void DestroyBanner() override { calls.push_back("DestroyBanner"); }
    bool IsBannerLoaded() override { return banner; }
    void LoadInterstitial() override { calls.push_back("LoadInterstitial"); }
    void ShowIntestitial() override { calls.push_back("ShowIntestitial"); }
    void HideInterstitial() override { calls.push_back("HideInterstitial"); }
    void DestroyInterstitial() override { calls.push_back("DestroyInterstitial"); }
    bool IsInstitialLoaded() override { return interstitial; }
    void LoadRewardedVideo() override { calls.push_back("LoadRewardedVideo"); }
    bool IsLoadedRewardedVideo() override { return rewarded; }
    void ShowRewardedVideo(std::function<void(bool)> onCompleted) override {
        calls.push_back("ShowRewardedVideo");
        lastRewardCallback = std::move(onCompleted);
    }
};

// A service that is a scene behaviour.
class SceneAds : public Engine::Behaviour, public ScriptedAds {};

} // namespace AdTestDoubles

using AdTestDoubles::ScriptedAds;

namespace {
class AdManagerTest : public FrameworkTests::FrameworkTest {
protected:
    // Has a current service of its own, apart from the facade's. The first test hides this member
    // behind a local reference of the same name, which is the facade's manager.
    AdManager ads;
};
} // namespace

TEST_F(AdManagerTest, RegistersUnderTheRuntimeClassNameAndForwardsToTheCurrentService) {
    ScriptedAds service;
    // Attached through a pointer to the interface, so the static type says nothing about the
    // class. The name found below can only come from the object's runtime type.
    IAdService* asInterface = &service;
    ZF::AD()->AttachAndActive<IAdService>(asInterface);
    // The registry is shared; the current service is the facade's manager's.
    AdManager& ads = *dynamic_cast<AdManager*>(ZF::AD().get());
    // The key is the runtime class name with a dot after the namespace. The interface's own name,
    // used as the template argument of the attach call, is not registered.
    EXPECT_EQ(ads.GetAd("AdTestDoubles.ScriptedAds"), &service);
    EXPECT_EQ(ads.GetAd(ZFramework::TypeName<IAdService>()), nullptr);
    EXPECT_EQ(ads.GetAd<ScriptedAds>(), &service);

    ZF::AD()->ShowBanner();
    ZF::AD()->HideBanner();
    ZF::AD()->LoadInstitial();
    ZF::AD()->ShowIntestitial();
    bool granted = false;
    ZF::AD()->ShowRewardedVideo([&](bool ok) { granted = ok; });
    ads.LoadBanner();
    ads.DestroyBanner();
    ads.HideInterstitial();
    ads.DestroyInterstitial();
    ads.LoadRewardedVideo();
    // The whole sequence is compared, so a call that is lost, doubled or out of order fails.
    // LoadInstitial on the facade arrives as LoadInterstitial on the service.
    EXPECT_EQ(service.calls,
              (std::vector<std::string>{"ShowBanner", "HideBanner", "LoadInterstitial", "ShowIntestitial",
                                        "ShowRewardedVideo", "LoadBanner", "DestroyBanner", "HideInterstitial",
                                        "DestroyInterstitial", "LoadRewardedVideo"}));
    // Fatal on failure, because calling an empty std::function on the next line would throw.
    ASSERT_TRUE(service.lastRewardCallback);
    service.lastRewardCallback(true);
    EXPECT_TRUE(granted);

    // Both values are tried, so a query with a fixed answer would fail in one of the two passes.
    for (bool on : {true, false}) {
        service.banner = service.interstitial = service.rewarded = on;
        EXPECT_EQ(ads.IsBannerLoaded(), on);
        EXPECT_EQ(ZF::AD()->IsInstitialLoaded(), on);
        EXPECT_EQ(ZF::AD()->IsLoadedRewardedVideo(), on);
    }
}

TEST_F(AdManagerTest, TheFirstRegistrationOfANameStays) {
    ScriptedAds first, second;
    ads.Attach("net", &first);
    // The name is taken, so second is not stored. The name still becomes current, and it stands
    // for first.
    ads.AttachAndActive("net", &second);
    EXPECT_EQ(ads.GetAd("net"), &first);
    EXPECT_EQ(ads.Current(), &first);
    // Activating a name nobody registered does not keep the old choice: it leaves no current
    // service.
    ads.Active("unknown");
    EXPECT_EQ(ads.Current(), nullptr);
    // Without a current service calls do nothing and queries answer false.
    first.banner = first.interstitial = first.rewarded = true;
    ads.ShowBanner();
    // The reward callback is dropped, not answered with false: running it at all fails the test.
    ads.ShowRewardedVideo([](bool) { FAIL(); });
    EXPECT_FALSE(ads.IsBannerLoaded() || ads.IsInstitialLoaded() || ads.IsLoadedRewardedVideo());
    EXPECT_TRUE(first.calls.empty());
}

TEST_F(AdManagerTest, AServiceDestroyedWithItsObjectReadsAsNone) {
    Engine::Host& host = StartHost();
    auto* service = Engine::SceneObject::Create("ads")->AddComponent<AdTestDoubles::SceneAds>();
    ads.AttachAndActive<IAdService>(service);
    EXPECT_EQ(ads.Current(), static_cast<IAdService*>(service));
    Engine::Destroy(service->gameObject());
    // The checks come after a frame step, by which time the object is gone. Both the current
    // service and the entry under its name must then read as null, not as a pointer to a dead
    // component.
    host.Step();
    EXPECT_EQ(ads.Current(), nullptr);
    EXPECT_EQ(ads.GetAd("AdTestDoubles.SceneAds"), nullptr);
    EXPECT_FALSE(ads.IsInstitialLoaded());
}

TEST_F(AdManagerTest, EventHandlersRunInOrderAndAreRemovedAsAsked) {
    ScriptedAds service;
    ads.Attach("net", &service);
    std::vector<std::string> log;
    // The handlers are held in variables because removal is asked for with the same value that was
    // added.
    AdEventHandler first = [&](const std::any&, const EventArgPtr&) { log.push_back("first"); };
    AdEventHandler second = [&](const std::any& sender, const EventArgPtr&) {
        // Logs the sender instead of a fixed word, so the entry proves that the sender was passed
        // on too. The sender must be a std::string here, or any_cast throws.
        log.push_back(std::any_cast<std::string>(sender));
    };
    ads.AddEventHandler("net", AdEvent::OnAdRewarded, first);
    ads.AddEventHandler("net", AdEvent::OnAdRewarded, second);
    ads.AddEventHandler("other", AdEvent::OnAdRewarded, first); // unregistered: nothing
    ads.RaiseAdEvent("net", AdEvent::OnAdRewarded, std::string("second"), nullptr);
    // Handlers run in the order they were added. A single "first" also shows that adding it to the
    // unregistered name had no effect on "net".
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));

    log.clear();
    ads.RemoveEventHandler("net", AdEvent::OnAdRewarded, first);
    ads.RaiseAdEvent("net", AdEvent::OnAdRewarded, std::string("second"), nullptr);
    ads.RaiseAdEvent("net", AdEvent::OnBannerLoaded, std::string("x"), nullptr); // no handler
    EXPECT_EQ(log, (std::vector<std::string>{"second"}));

    log.clear();
    // With no handler given, the event loses all its handlers, here the remaining second one.
    ads.RemoveEventHandler("net", AdEvent::OnAdRewarded);
    ads.RaiseAdEvent("net", AdEvent::OnAdRewarded, std::string("second"), nullptr);
    ads.AddEventHandler("net", AdEvent::OnBannerClosed, first);
    // Clears by service instead of by event. The handler just added for OnBannerClosed would
    // otherwise log "first" on the next raise.
    ads.ClearEventHandler("net");
    ads.RaiseAdEvent("net", AdEvent::OnBannerClosed, std::any{}, nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(AdManagerTest, RemovingAHandlerAddedTwiceTakesTheLastOneAdded) {
    ScriptedAds service;
    ads.AttachAndActive<IAdService>(&service);
    std::vector<std::string> log;
    AdEventHandler a = [&](const std::any&, const EventArgPtr&) { log.push_back("a"); };
    AdEventHandler b = [&](const std::any&, const EventArgPtr&) { log.push_back("b"); };
    // By type: the name the service was registered under.
    ads.AddEventHandler<ScriptedAds>(AdEvent::OnRewardStarted, a);
    ads.AddEventHandler<ScriptedAds>(AdEvent::OnRewardStarted, b);
    ads.AddEventHandler<ScriptedAds>(AdEvent::OnRewardStarted, a);
    // The list is a, b, a before this call. Taking the last a leaves a, b; taking the first would
    // leave b, a, which the log would show.
    ads.RemoveEventHandler<ScriptedAds>(AdEvent::OnRewardStarted, a);
    ads.RaiseAdEvent<ScriptedAds>(AdEvent::OnRewardStarted, std::any{}, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    log.clear();
    // One a and one b are left, so these two removals empty the list.
    ads.RemoveEventHandler<ScriptedAds>(AdEvent::OnRewardStarted, a);
    ads.RemoveEventHandler<ScriptedAds>(AdEvent::OnRewardStarted, b);
    ads.RaiseAdEvent<ScriptedAds>(AdEvent::OnRewardStarted, std::any{}, nullptr);
    EXPECT_TRUE(log.empty());
}
