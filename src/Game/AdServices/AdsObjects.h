#pragma once
// The advertising objects of the start-up scene, built in one place so the scene only calls
// Build. Under the given host (the configuration host; kept across scene loads):
//   "Ads"                 AdsStartup (the ad SDK's start-up), AdsUnitController, AdsConfigBoostrap,
//                         AdsUnitLoader (in this order: ready components are told in it)
//     "AdsInitializer"    AdsInitializer
//       "AdmobNetwork"    AdmobConfig, AdmobAdNetwork, app-open, banner, interstitial, rewarded units
//       "ZelvoNetwork"    ZelvoAdConfigs, ZelvoAdNetwork, banner, interstitial, rewarded units
// The ad-unit ids, the scene's network and the delays come from "adunits.json" among the app's
// resources; a missing or damaged file logs and the built-in values apply.
#include "Game/AdsConfigs/AdNetworks.h"
#include "Game/AdsConfigs/AdmobConfig.h"

#include "Engine/Runtime/SceneObject.h"

#include <string>

namespace ZAdService {

class AdsConfigBoostrap;
class AdsUnitController;
class AdsUnitLoader;
class AdsInitializer;
class AdmobAdNetwork;
class ZelvoAdNetwork;

struct AdsSceneData {
    AdNetworks network = AdNetworks::Admob; // the scene's choice until the configuration's
    float delayInitialize = 1;
    float delayNextLoadAdUnits = 180;
    AdmobUnitID admob;
    std::string zelvoAndroidGameId = "velk-android";
    std::string zelvoIOSGameId = "velk-ios";
    bool zelvoTestMode = true;

    static AdsSceneData Load(const std::string& resource = "adunits.json");
};

struct AdsObjects {
    Engine::SceneObject* root = nullptr;
    AdsConfigBoostrap* bootstrap = nullptr;
    AdsUnitController* controller = nullptr;
    AdsUnitLoader* loader = nullptr;
    AdsInitializer* initializer = nullptr;
    AdmobAdNetwork* admob = nullptr;
    ZelvoAdNetwork* zelvo = nullptr;

    static AdsObjects Build(Engine::SceneObject* host, const AdsSceneData& data = AdsSceneData::Load());
};

} // namespace ZAdService
