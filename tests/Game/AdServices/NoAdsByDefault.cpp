// Every game test starts with the ad stand-in serving nothing: tests that run the shipped game
// would otherwise meet its house ads (an interstitial at a new game stops the game's clock until
// it is closed). The ad tests switch ads on in their own set-up.
#include "Platform/Ads/AdsSettings.h"

#include <gtest/gtest.h>

namespace {

class NoAdsByDefault : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        Platform::Ads::AdsSettings::Current() = Platform::Ads::AdsSettings{};
        Platform::Ads::AdsSettings::Current().fill = 0;
    }
};

const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new NoAdsByDefault);
    return true;
}();

} // namespace
