#pragma once
// The app's advertising contracts: ad networks, the initializer that starts one, the components
// told when a network is ready, and the ad units of every format.
#include "Game/AdsConfigs/AdNetworks.h"

#include <functional>
#include <vector>

namespace ZAdService {

class IAdsUnit {
public:
    virtual ~IAdsUnit() = default;
    virtual void Init() = 0;
    virtual void LoadAd() = 0;
    virtual void ShowAd() = 0;
    virtual bool IsLoading() const = 0;
    virtual bool IsLoaded() const = 0;
    virtual void DestroyAd() = 0;
};

class IBannerUnit : public virtual IAdsUnit {
public:
    virtual void HideAd() = 0;
};

class IInterstitialUnit : public virtual IAdsUnit {};

class IRewardedUnit : public virtual IAdsUnit {
public:
    // Called with true when the reward is earned, then with false once the ad is over (closed or
    // failed to open); only false when no reward came.
    virtual void SetOnRewarded(std::function<void(bool)> onRewarded) = 0;
};

class IAppOpenAdUnit : public virtual IAdsUnit {};

class IAdNetwork {
public:
    virtual ~IAdNetwork() = default;
    virtual void Init() = 0;
    virtual bool IsReady() const = 0;
    // Empty until the network has collected its units.
    virtual std::vector<IAdsUnit*> AdsUnits() const = 0;
};

class IAdmobNetwork : public virtual IAdNetwork {};
class IZelvoAdNetwork : public virtual IAdNetwork {};

class IAdsInitializer {
public:
    virtual ~IAdsInitializer() = default;
    virtual void Init(AdNetworks adNetwork) = 0;
    virtual void Init() = 0;
    virtual IAdNetwork* AdNetwork() const = 0;
    virtual bool IsReady() const = 0;
};

class IAdServiceReady {
public:
    virtual ~IAdServiceReady() = default;
    virtual void OnAdServiceReady(IAdNetwork* adNetwork) = 0;
};

class INeedAdmobService {
public:
    virtual ~INeedAdmobService() = default;
    virtual void SetAdmobService(IAdmobNetwork* admobNetwork) = 0;
};

} // namespace ZAdService
