#pragma once
// The game's ad layer on the real ad SDK stand-in: a headless host, a fresh framework, a store in
// a temp folder, the ad objects of the start-up scene, quick SDK settings and a frozen clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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
#include "ZFramework/Implement/AdManager.h"
#include "ZFramework/Implement/ZF.h"

namespace AdsGameTest {

class AdsGameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/velk-ads-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        Engine::KeyValueStore::UseFolderForDefault(folder);
        Engine::Resources::SetAssetsFolder(VELK_SOURCE_DIR "/assets");
        Engine::Clock::SetForTesting(1.8e9);
        ZF::Reset();
        ResetSdk();
        Engine::HostOptions options;
        options.fixedDeltaTime = 1.0 / 30.0;
        host = std::make_unique<Engine::Host>(options);
        Engine::ScreenOptions so;
        so.headless = true;
        window = std::make_unique<Engine::GameWindow>(so);
        window->SetDrawing(false);
        data = ZAdService::AdsSceneData::Load();
    }
    void TearDown() override {
        window.reset();
        host.reset();
        ZF::Reset();
        ResetSdk();
        Platform::Ads::AdsSettings::Current() = Platform::Ads::AdsSettings{};
        Engine::Clock::UseSystemClock();
        Engine::Resources::SetAssetsFolder("");
        Engine::Screen::Reset();
        Engine::KeyValueStore::SetDefault(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    static void ResetSdk() {
        Platform::Ads::MobileAds::ResetForTesting();
        Platform::Ads::HouseAdScreen::ResetForTesting();
        auto& s = Platform::Ads::AdsSettings::Current();
        s = Platform::Ads::AdsSettings{};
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
    template <class T>
    T* Unit() const {
        return ads.admob->gameObject()->GetComponent<T>();
    }
    template <class T>
    T* ZelvoUnit() const {
        return ads.zelvo->gameObject()->GetComponent<T>();
    }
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

    std::string folder;
    std::unique_ptr<Engine::Host> host;
    std::unique_ptr<Engine::GameWindow> window;
    ZAdService::AdsSceneData data;
    Engine::SceneObject* configHost = nullptr;
    ZAdService::AdsObjects ads;
    Engine::LogCapture log;
};

} // namespace AdsGameTest
