/*
 * Passes the game's ad calls on to the units of the network that became ready. Awake registers the
 * object as the IAdService, and OnAdServiceReady later sorts the network's units by format; until
 * then load and show calls reach no unit and the loaded queries answer false.
 */
#include "Game/AdServices/AdsUnitController.h"

#include "Engine/Base/Log.h"
#include "ZFramework/Core/TypeName.h"
#include "ZFramework/Implement/ZF.h"

namespace ZAdService {

void AdsUnitController::Awake() { ZF::AD()->AttachAndActive<IAdService>(this); }

void AdsUnitController::OnAdServiceReady(IAdNetwork* adNetwork) {
    if (!adNetwork) return;
    Engine::Log::Info("InitAdService: " + ZFramework::RuntimeTypeName(*adNetwork));
    // If a format occurs twice, the later unit wins. App-open units match none of the three
    // interfaces and are passed over, and a format this network lacks keeps whatever unit was
    // stored before.
    for (IAdsUnit* unit : adNetwork->AdsUnits()) {
        auto* life = dynamic_cast<Engine::Component*>(unit);
        if (auto* b = dynamic_cast<IBannerUnit*>(unit)) {
            _bannerUnit = b;
            _bannerLife = life;
        } else if (auto* i = dynamic_cast<IInterstitialUnit*>(unit)) {
            _interstitialUnit = i;
            _interstitialLife = life;
        } else if (auto* r = dynamic_cast<IRewardedUnit*>(unit)) {
            _rewardedUnit = r;
            _rewardedLife = life;
        }
    }
}

void AdsUnitController::LoadBanner() {
    if (auto* u = BannerUnit()) u->LoadAd();
}
void AdsUnitController::ShowBanner() {
    if (auto* u = BannerUnit()) u->ShowAd();
}
void AdsUnitController::HideBanner() {
    if (auto* u = BannerUnit()) u->HideAd();
}
void AdsUnitController::DestroyBanner() {
    if (auto* u = BannerUnit()) u->DestroyAd();
}
bool AdsUnitController::IsBannerLoaded() {
    auto* u = BannerUnit();
    return u && u->IsLoaded();
}

void AdsUnitController::LoadInterstitial() {
    if (auto* u = InterstitialUnit()) u->LoadAd();
}
void AdsUnitController::ShowIntestitial() {
    // The banner is hidden even when there is no interstitial unit, and nothing in this class
    // shows it again; that takes a ShowBanner call.
    HideBanner();
    if (auto* u = InterstitialUnit()) u->ShowAd();
}
void AdsUnitController::DestroyInterstitial() {
    if (auto* u = InterstitialUnit()) u->DestroyAd();
}
bool AdsUnitController::IsInstitialLoaded() {
    auto* u = InterstitialUnit();
    return u && u->IsLoaded();
}

void AdsUnitController::LoadRewardedVideo() {
    auto* u = RewardedUnit();
    // A rewarded ad that is already loaded is kept and not requested again.
    if (u && !u->IsLoaded()) u->LoadAd();
}
bool AdsUnitController::IsLoadedRewardedVideo() {
    auto* u = RewardedUnit();
    return u && u->IsLoaded();
}
void AdsUnitController::ShowRewardedVideo(std::function<void(bool)> onCompleted) {
    auto* u = RewardedUnit();
    // Returns without ever calling onCompleted, so a caller that waits for the result needs to
    // check IsLoadedRewardedVideo first.
    if (!u || !u->IsLoaded()) return;
    HideBanner();
    // The callback is handed over before ShowAd so that a result reported during that call still
    // reaches it.
    u->SetOnRewarded(std::move(onCompleted));
    u->ShowAd();
}

} // namespace ZAdService
