#pragma once
// The game's ad layer on the real ad SDK stand-in: the test world's store, host and window, the
// ad objects of the start-up scene, quick SDK settings and a frozen clock.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Engine/Base/Clock.h"
#include "Engine/Base/Log.h"
#include "Engine/Runtime/Engine.h"
#include "Engine/Screen/GameWindow.h"
#include "Engine/Screen/Screen.h"
#include "Engine/Services/KeyValueStore.h"
#include "Engine/Services/Resources.h"
#include "Game/AdServices/AdNetworks.h"
#include "Game/AdServices/AdsConfigBoostrap.h"
#include "Game/AdServices/AdsInitializer.h"
#include "Game/AdServices/AdsObjects.h"
#include "Game/AdServices/AdsUnitController.h"
#include "Game/AdServices/AdsUnitLoader.h"
#include "Game/AdsUnits/Admob/AdmobUnits.h"
#include "Game/AdsUnits/Zelvo/ZelvoUnits.h"
#include "Platform/Ads/Ads.h"
#include "Platform/Ads/AdsSettings.h"
#include "Platform/Ads/MobileAds.h"
#include "Support/World.h"
#include "ZFramework/Implement/AdManager.h"
#include "ZFramework/Implement/ZF.h"

namespace AdsGameTest {

class AdsGameFixture : public Support::WindowTest {
protected:
    void SetUp() override {
        Engine::Resources::SetAssetsFolder(Support::AssetsFolder());
        Engine::Clock::SetForTesting(1.8e9);
        QuickSdk();
        hostOptions.fixedDeltaTime = 1.0 / 30.0;
        drawing = false;
        Support::WindowTest::SetUp();
        data = ZAdService::AdsSceneData::Load();
    }
    // Ads that load and count down quickly.
    static void QuickSdk() {
        auto& s = Platform::Ads::AdsSettings::Current();
        s.loadLatency = 0.2;
        s.startupLatency = 0.2;
        s.interstitialCountdown = 0.5;
        s.rewardedCountdown = 1.0;
        s.seed = 11;
    }

    // The ad objects under a configuration host, as the start-up scene builds them.
    void Build() {
        configHost = Engine::SceneObject::Create("ConfigHost");
        ads = ZAdService::AdsObjects::Build(configHost, data);
    }
    void Configure(const std::string& network) {
        ZAdService::AppRemotedConfigs c;
        c.AdNetWorkConfigs.ActivedNetwork = network;
        ads.bootstrap->OnConfigsLoaded(c);
    }
    // Built, configured for AdMob, and every routed unit loaded.
    void StartAdmob() {
        Build();
        Configure("Admob");
        ASSERT_TRUE(RunUntil([this] { return ads.controller->RewardedUnit() != nullptr; }, 600));
        ASSERT_TRUE(RunUntil([] { return ZF::AD()->IsLoadedRewardedVideo(); }, 600));
        ASSERT_TRUE(RunUntil([this] { return Unit<ZAdService::AdmobAppOpenUnit>()->IsLoaded(); }, 600));
        ASSERT_TRUE(RunUntil([this] { return ads.controller->IsBannerLoaded(); }, 600));
    }
    template <class T> T* Unit() const { return ads.admob->gameObject()->GetComponent<T>(); }
    template <class T> T* ZelvoUnit() const { return ads.zelvo->gameObject()->GetComponent<T>(); }
    bool RunUntil(const std::function<bool()>& pred, int frames = 900) { return host->RunUntil(pred, frames); }
    void Seconds(double s) { host->Run(static_cast<int>(s * 30 + 0.5)); }
    // Lines of the log that contain the text.
    int Count(const std::string& text) const {
        int n = 0;
        for (const auto& l : log.lines()) n += l.text.find(text) != std::string::npos;
        return n;
    }
    int IndexOf(const std::string& text) const {
        const auto& lines = log.lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text.find(text) != std::string::npos) return static_cast<int>(i);
        return -1;
    }
    // Waits for the full-screen ad and closes it (a rewarded one after its countdown).
    bool WatchToTheEndAndClose() {
        if (!RunUntil([] { return Platform::Ads::HouseAdScreen::canClose(); })) return false;
        return Platform::Ads::HouseAdScreen::PressClose();
    }

    ZAdService::AdsSceneData data;
    Engine::SceneObject* configHost = nullptr;
    // Filled by Build; the unit helpers and Configure reach through it and need Build to have run.
    ZAdService::AdsObjects ads;
    Engine::LogCapture log;
};

} // namespace AdsGameTest
