#pragma once
// What game code sees of the ad manager: registration of the current service and the ad calls
// forwarded to it.
#include "ZFramework/Core/IAdService.h"
#include "ZFramework/Core/TypeName.h"

#include <functional>
#include <string>

enum class AdEvent : int {
    OnBannerLoaded = 0,
    OnInterstitialLoaded = 1,
    OnBannerOpening = 2,
    OnInterstitialOpening = 3,
    OnBannerClosed = 4,
    OnInterstitialClosed = 5,
    OnBannerLeavingApp = 6,
    OnInterstitialLeavingApp = 7,
    OnBannerFailToLoad = 8,
    OnInterstitialFailToLoad = 9,
    OnRewardStarted = 10,
    OnAdRewarded = 11,
};

class IAdManager {
public:
    virtual ~IAdManager() = default;

    // Registers ads under the full name of its run-time class ("ZAdService.AdsUnitController"),
    // not under T, and makes the service registered under that name current.
    template <class T> void AttachAndActive(T* ads) {
        if (!ads) return;
        AttachAndActive(ZFramework::RuntimeTypeName(*ads), static_cast<IAdService*>(ads));
    }
    virtual void AttachAndActive(const std::string& adName, IAdService* ads) = 0;

    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    // A banner has loaded (whether shown or not).
    virtual bool IsBannerLoaded() = 0;
    virtual void LoadInstitial() = 0;
    virtual void ShowIntestitial() = 0;
    virtual bool IsInstitialLoaded() = 0;
    virtual bool IsLoadedRewardedVideo() = 0;
    virtual void ShowRewardedVideo(std::function<void(bool)> onCompleted) = 0;
};
