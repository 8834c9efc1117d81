/*
 * Translates the configured banner size into the SDK's own and picks the game id for the running
 * platform.
 */
#include "Game/AdsConfigs/AdmobConfig.h"

#include "Engine/Runtime/Application.h"

namespace ZAdService {

Platform::Ads::AdSize AdmobUnitID::RealBannerSize() const {
    using Platform::Ads::AdSize;
    switch (bannerSize) {
    case AdsSize::Banner: return AdSize::Banner();
    case AdsSize::MediumRectangle: return AdSize::MediumRectangle();
    case AdsSize::IABBanner: return AdSize::IABBanner();
    case AdsSize::Leaderboard: return AdSize::Leaderboard();
    // Breaks instead of returning, so that a number outside the enum, such as 9, ends in the same
    // fallback.
    case AdsSize::SmartBanner: break;
    }
    return AdSize::SmartBanner();
}

std::string ZelvoAdConfigs::GameID() const {
    if (Engine::Application::platform() == Engine::RuntimePlatform::IPhonePlayer) return _iOSGameId;
    return _androidGameId;
}

} // namespace ZAdService
