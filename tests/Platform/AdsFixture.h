#pragma once
// A headless host with an offscreen screen, the ad SDK stand-in started afresh with quick
// settings, and the game's assets (the house ads).
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Engine/Base/Log.h"
#include "Engine/Runtime/Engine.h"
#include "Engine/Screen/Canvas.h"
#include "Engine/Screen/GameWindow.h"
#include "Engine/Screen/Input.h"
#include "Engine/Screen/Screen.h"
#include "Engine/Services/Resources.h"
#include "Platform/Ads/Ads.h"
#include "Platform/Ads/AdsSettings.h"
#include "Platform/Ads/Internal/Dispatch.h"
#include "Platform/Ads/Internal/HouseAds.h"
#include "Platform/Ads/MobileAds.h"

namespace AdsTest {

class AdsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Resources::SetAssetsFolder(VELK_SOURCE_DIR "/assets");
        Platform::Ads::detail::ReloadHouseAdsForTesting();
        Platform::Ads::MobileAds::ResetForTesting();
        Platform::Ads::HouseAdScreen::ResetForTesting();
        auto& s = Platform::Ads::AdsSettings::Current();
        s = Platform::Ads::AdsSettings{};
        s.loadLatency = 0.1;
        s.startupLatency = 0.1;
        s.interstitialCountdown = 0.5;
        s.rewardedCountdown = 1.0;
        Platform::Ads::detail::ReseedForTesting(7);
        Open(1280, 720);
    }
    void Open(int w, int h) {
        window.reset();
        host.reset();
        host = std::make_unique<Engine::Host>();
        Engine::ScreenOptions o;
        o.headless = true;
        o.width = w;
        o.height = h;
        window = std::make_unique<Engine::GameWindow>(o);
        window->SetDrawing(false);
    }
    void TearDown() override {
        window.reset();
        host.reset();
        Platform::Ads::MobileAds::ResetForTesting();
        Platform::Ads::HouseAdScreen::ResetForTesting();
        Platform::Ads::AdsSettings::Current() = Platform::Ads::AdsSettings{};
        Engine::Resources::SetAssetsFolder("");
    }
    // Starts the SDK and waits for "finished".
    void StartSdk() {
        Platform::Ads::MobileAds::Start();
        ASSERT_TRUE(host->RunUntil([] { return Platform::Ads::MobileAds::isInitialized(); }, 600));
    }
    bool RunUntil(const std::function<bool()>& pred, int frames = 600) { return host->RunUntil(pred, frames); }
    void Frames(int n) { host->Run(n); }

    std::unique_ptr<Engine::Host> host;
    std::unique_ptr<Engine::GameWindow> window;
};

} // namespace AdsTest
