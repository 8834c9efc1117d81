/*
 * Reads the ad settings from a JSON resource and builds the tree of advertising objects from them.
 * Load accepts a file whole or not at all, so Build never receives a mix of damaged and built-in
 * values. Build adds components in dependency order, because some look up others as they wake. The
 * networks do not start here; the tree only holds what they need when they do.
 */
#include "Game/AdServices/AdsObjects.h"

#include "Game/AdServices/AdNetworks.h"
#include "Game/AdServices/AdsConfigBoostrap.h"
#include "Game/AdServices/AdsInitializer.h"
#include "Game/AdServices/AdsUnitController.h"
#include "Game/AdServices/AdsUnitLoader.h"
#include "Game/AdsUnits/Admob/AdmobUnits.h"
#include "Game/AdsUnits/Zelvo/ZelvoUnits.h"

#include "Engine/Base/Log.h"
#include "Engine/Services/JsonText.h"
#include "Engine/Services/Resources.h"
#include "Platform/Ads/MobileAds.h"

#include <nlohmann/json.hpp>

namespace ZAdService {

namespace {
// Fields not set here keep the defaults of AdsSceneData and AdmobUnitID: the network is Admob,
// test mode is off, and the rewarded-interstitial and native ids are empty.
AdsSceneData BuiltIn() {
    AdsSceneData d;
    d.admob.BannerID = "velk-house/banner";
    d.admob.InterstitialID = "velk-house/interstitial";
    d.admob.RewardedID = "velk-house/rewarded";
    d.admob.AppOpenID = "velk-house/app-open";
    return d;
}
} // namespace

AdsSceneData AdsSceneData::Load(const std::string& resource) {
    if (!Engine::Resources::Exists(resource)) {
        Engine::Log::Warning("Ad scene data: " + resource + " is missing; using the built-in ad-unit ids");
        return BuiltIn();
    }
    // Starting from the built-in values lets a file name only what it changes. Every failure below
    // throws, a value of the wrong JSON type included, and the handler returns a fresh built-in
    // set, so fields already read into r are discarded.
    AdsSceneData r = BuiltIn();
    try {
        std::string why;
        const auto doc = Engine::ParseJson(Engine::Resources::ReadText(resource).value_or(""), why);
        if (doc.is_discarded()) throw std::runtime_error(why);
        if (!doc.is_object()) throw std::runtime_error("not a JSON object");
        // The value must be a JSON string: "zelvo" and "1" both select Zelvo, while a bare 1 makes
        // get throw and the whole file is rejected.
        if (doc.contains("network") && !TryParseAdNetworks(doc.at("network").get<std::string>(), r.network))
            throw std::runtime_error("network is not Admob or Zelvo");
        r.delayInitialize = doc.value("delayInitialize", r.delayInitialize);
        r.delayNextLoadAdUnits = doc.value("delayNextLoadAdUnits", r.delayNextLoadAdUnits);
        // Zero is allowed for the first delay but not for the second, which spaces repeated
        // passes. Written as negated comparisons so that a NaN would be refused as well.
        if (!(r.delayInitialize >= 0) || !(r.delayNextLoadAdUnits > 0))
            throw std::runtime_error("a delay is out of range");
        // Without this section the built-in ids stay. With it, an id it leaves out becomes empty
        // rather than built-in: a section holding only BannerID clears the interstitial, rewarded
        // and app-open ids.
        if (doc.contains("admob")) {
            const auto& a = doc.at("admob");
            r.admob.testMode = a.value("testMode", false);
            r.admob.BannerID = a.value("BannerID", std::string());
            r.admob.InterstitialID = a.value("InterstitialID", std::string());
            r.admob.RewardedInterstitialID = a.value("RewardedInterstitialID", std::string());
            r.admob.RewardedID = a.value("RewardedID", std::string());
            r.admob.NativeID = a.value("NativeID", std::string());
            r.admob.AppOpenID = a.value("AppOpenID", std::string());
        }
        // Unlike the AdMob ids, a key left out here keeps its default.
        if (doc.contains("zelvo")) {
            const auto& z = doc.at("zelvo");
            r.zelvoAndroidGameId = z.value("androidGameId", r.zelvoAndroidGameId);
            r.zelvoIOSGameId = z.value("iOSGameId", r.zelvoIOSGameId);
            r.zelvoTestMode = z.value("testMode", r.zelvoTestMode);
        }
    } catch (const std::exception& e) {
        Engine::Log::Warning("Ad scene data: " + resource + " is damaged (" + e.what() +
                             "); using the built-in ad-unit ids");
        return BuiltIn();
    }
    return r;
}

AdsObjects AdsObjects::Build(Engine::SceneObject* host, const AdsSceneData& data) {
    AdsObjects o;
    o.root = Engine::SceneObject::Create("Ads", host);
    Engine::SceneObject* init = Engine::SceneObject::Create("AdsInitializer", o.root);
    Engine::SceneObject* admob = Engine::SceneObject::Create("AdmobNetwork", init);
    Engine::SceneObject* zelvo = Engine::SceneObject::Create("ZelvoNetwork", init);

    // The SDK's start-up first, so it is already "in progress" when the networks look at it.
    o.root->AddComponent<Platform::Ads::AdsStartup>();

    // The ids are copied into the record the component already owns, so the pointer it shares
    // stays the same.
    admob->AddComponent<AdmobConfig>()->SetConfigs(data.admob);
    admob->AddComponent<AdmobAppOpenUnit>();
    admob->AddComponent<AdmobBannerUnit>();
    admob->AddComponent<AdmobInterstitialUnit>();
    admob->AddComponent<AdmobRewardedUnit>();
    // Last: it finds its app-open unit when it wakes.
    o.admob = admob->AddComponent<AdmobAdNetwork>();

    // Added before its network, which looks for it in Awake. The units can follow the network
    // because they are collected later, in Init.
    auto* zc = zelvo->AddComponent<ZelvoAdConfigs>();
    zc->_androidGameId = data.zelvoAndroidGameId;
    zc->_iOSGameId = data.zelvoIOSGameId;
    zc->testMode = data.zelvoTestMode;
    o.zelvo = zelvo->AddComponent<ZelvoAdNetwork>();
    zelvo->AddComponent<ZelvoBannerUnit>();
    zelvo->AddComponent<ZelvoInterstitialUnit>();
    zelvo->AddComponent<ZelvoRewardedUnit>();

    o.initializer = init->AddComponent<AdsInitializer>();
    // Set after the component is added, which is early enough because StartNetwork reads both
    // fields only once Init has been called. A configuration that names a network replaces this
    // choice later.
    o.initializer->_adNetworkActivated = data.network;
    o.initializer->_delayInitialize = data.delayInitialize;

    o.controller = o.root->AddComponent<AdsUnitController>();
    // Must come after the initializer has been added below the root, because its Awake searches
    // the children for it.
    o.bootstrap = o.root->AddComponent<AdsConfigBoostrap>();
    o.loader = o.root->AddComponent<AdsUnitLoader>();
    o.loader->delayNextLoadAdUnits = data.delayNextLoadAdUnits;
    return o;
}

} // namespace ZAdService
