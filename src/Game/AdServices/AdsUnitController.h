/*
 * Keeps one unit for each of three formats, each as a raw interface pointer with a separate
 * component reference beside it. The public accessors combine the two, so a caller gets either a
 * live unit or null. Until a network has been announced all three are null.
 */
#pragma once
// The game's one ad service: routes banner, interstitial and rewarded requests to the units of
// the network that became ready. Registered as "ZAdService.AdsUnitController" when created.
#include "Game/AdServices/AdsInterfaces.h"

#include "Engine/Runtime/Behaviour.h"
#include "ZFramework/Core/IAdService.h"

namespace ZAdService {

class AdsUnitController : public Engine::Behaviour, public IAdServiceReady, public IAdService {
public:
    void OnAdServiceReady(IAdNetwork* adNetwork) override;

    void LoadBanner() override;
    void ShowBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;
    bool IsBannerLoaded() override;
    void LoadInterstitial() override;
    void ShowIntestitial() override;
    // Does nothing; IInterstitialUnit, unlike IBannerUnit, has no hide operation to forward to.
    void HideInterstitial() override {}
    void DestroyInterstitial() override;
    bool IsInstitialLoaded() override;
    void LoadRewardedVideo() override;
    bool IsLoadedRewardedVideo() override;
    void ShowRewardedVideo(std::function<void(bool)> onCompleted) override;

    // The result can turn null whenever the unit's component goes away, so test it on each use
    // rather than keeping it.
    IBannerUnit* BannerUnit() const { return Alive(_bannerLife, _bannerUnit); }
    IInterstitialUnit* InterstitialUnit() const { return Alive(_interstitialLife, _interstitialUnit); }
    IRewardedUnit* RewardedUnit() const { return Alive(_rewardedLife, _rewardedUnit); }

protected:
    void Awake() override;

private:
    // A raw pointer stays non-null after its object is destroyed, so the reference decides.
    // Pointer and reference must be set together: a unit stored without its reference reads as
    // null.
    template <class T> static T* Alive(const Engine::Ref<Engine::Component>& life, T* unit) {
        return life ? unit : nullptr;
    }

    IBannerUnit* _bannerUnit = nullptr;
    IInterstitialUnit* _interstitialUnit = nullptr;
    IRewardedUnit* _rewardedUnit = nullptr;
    Engine::Ref<Engine::Component> _bannerLife, _interstitialLife, _rewardedLife;
};

} // namespace ZAdService
