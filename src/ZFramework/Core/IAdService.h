#pragma once
// An ad service: banner, interstitial and rewarded ads. The operation names are the framework's
// own, spelling included (ShowIntestitial, IsInstitialLoaded).
#include <functional>

class IAdService {
public:
    virtual ~IAdService() = default;

    virtual void LoadBanner() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;
    virtual bool IsBannerLoaded() = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowIntestitial() = 0;
    virtual void HideInterstitial() = 0;
    virtual void DestroyInterstitial() = 0;
    virtual bool IsInstitialLoaded() = 0;
    virtual void LoadRewardedVideo() = 0;
    virtual bool IsLoadedRewardedVideo() = 0;
    // onCompleted(true) when the reward is granted.
    virtual void ShowRewardedVideo(std::function<void(bool)> onCompleted) = 0;
};
