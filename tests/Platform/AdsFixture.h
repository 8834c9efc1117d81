#pragma once
// The test world's window, the ad SDK stand-in started afresh with quick settings, and the
// game's assets (the house ads).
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
#include "Support/World.h"

namespace AdsTest {

class AdsFixture : public Support::WindowTest {
protected:
    void SetUp() override {
        Engine::Resources::SetAssetsFolder(Support::AssetsFolder());
        auto& s = Platform::Ads::AdsSettings::Current();
        s.loadLatency = 0.1;
        s.startupLatency = 0.1;
        s.interstitialCountdown = 0.5;
        s.rewardedCountdown = 1.0;
        Platform::Ads::detail::ReseedForTesting(7);
        drawing = false;
        Support::WindowTest::SetUp();
    }
    // Starts the SDK and waits for "finished".
    void StartSdk() {
        Platform::Ads::MobileAds::Start();
        ASSERT_TRUE(host->RunUntil([] { return Platform::Ads::MobileAds::isInitialized(); }, 600));
    }
    bool RunUntil(const std::function<bool()>& pred, int frames = 600) { return host->RunUntil(pred, frames); }
    void Frames(int n) { host->Run(n); }
};

} // namespace AdsTest
