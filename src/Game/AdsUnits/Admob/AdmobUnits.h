#pragma once
// The AdMob ad units: one ad of one format each, driven through the ad SDK, with their flags
// and the log lines of every step and event. They sit on the AdMob network's object and take the
// shared AdmobConfig record when created, reading the ids at each request.
#include "Game/AdServices/AdsInterfaces.h"
#include "Game/AdsConfigs/AdmobConfig.h"

#include "Engine/Runtime/Behaviour.h"
#include "Platform/Ads/Ads.h"
#include "Platform/Ads/AppStateEventNotifier.h"

#include <functional>
#include <memory>

namespace ZAdService {

class AdmobUnitBase : public Engine::Behaviour, public virtual IAdsUnit, public INeedAdmobService {
public:
    bool IsLoading() const override { return _isLoading; }
    bool IsLoaded() const override { return _isLoaded; }
    void SetAdmobService(IAdmobNetwork* admobNetwork) override { _admobNetwork = admobNetwork; }

protected:
    void Awake() override;

    std::shared_ptr<AdmobUnitID> _admobUnitID = std::make_shared<AdmobUnitID>();
    IAdmobNetwork* _admobNetwork = nullptr;
    bool _isLoading = false;
    bool _isLoaded = false;
};

class AdmobRewardedUnit : public AdmobUnitBase, public IRewardedUnit {
public:
    void Init() override;
    void LoadAd() override;
    void ShowAd() override;
    void DestroyAd() override;
    void SetOnRewarded(std::function<void(bool)> onRewarded) override { OnRewarded = std::move(onRewarded); }

    std::function<void(bool)> OnRewarded;
    // Real seconds a closed ad may still send its reward (some phones send it after the close).
    double lateRewardWait = 1.0;
    bool IsShowing() const { return _rewardedAd && _rewardedAd->isShowing(); }

protected:
    void OnDestroy() override;

private:
    void OnLoaded(std::shared_ptr<Platform::Ads::RewardedAd> ad, std::optional<Platform::Ads::AdError> error);
    void OnEarned(unsigned show);
    void OnOver(unsigned show, bool closed);
    void Subscribe(Platform::Ads::RewardedAd& ad);

    std::shared_ptr<Platform::Ads::RewardedAd> _rewardedAd;
    unsigned _loadRun = 0;
    unsigned _show = 0;    // which show the callbacks below belong to
    bool _earned = false;  // the reward of this show arrived
    bool _overSent = true; // the end of this show was reported
    bool _reloadAfterShow = false;
    std::uint64_t _lateWait = 0;
};

class AdmobInterstitialUnit : public AdmobUnitBase, public IInterstitialUnit {
public:
    void Init() override;
    void LoadAd() override;
    void ShowAd() override;
    void DestroyAd() override;
    bool IsShowing() const { return _interstitialAd && _interstitialAd->isShowing(); }

protected:
    void OnDestroy() override;

private:
    void OnLoaded(std::shared_ptr<Platform::Ads::InterstitialAd> ad, std::optional<Platform::Ads::AdError> error);

    std::shared_ptr<Platform::Ads::InterstitialAd> _interstitialAd;
    unsigned _loadRun = 0;
    bool _loadAfterClose = false;
};

class AdmobAppOpenUnit : public AdmobUnitBase, public IAppOpenAdUnit {
public:
    void Init() override;
    void LoadAd() override;
    void ShowAd() override;
    void DestroyAd() override;

    static constexpr double TIMEOUT = 4 * 60 * 60; // seconds an app-open ad may wait to be shown
    double ExpireTime() const { return _expireTime; }
    bool IsShowing() const { return _appOpenAd && _appOpenAd->isShowing(); }
    // Whether a rewarded offer is waiting for the player (the ad never shows over one).
    bool IsOfferOpen() const { return _offerOpen; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnLoaded(std::shared_ptr<Platform::Ads::AppOpenAd> ad, std::optional<Platform::Ads::AdError> error);
    void OnAppStateChanged(Platform::Ads::AppState state);
    void OnPlayStarted() { _inPlay = true; }
    void OnPlayStopped() { _inPlay = false; }
    void OnOfferOpened() { _offerOpen = true; }
    void OnOfferClosed() { _offerOpen = false; }

    std::shared_ptr<Platform::Ads::AppOpenAd> _appOpenAd;
    double _expireTime = 0; // engine clock, seconds since the epoch
    unsigned _loadRun = 0;
    int _appState = 0;
    bool _inPlay = false;
    bool _offerOpen = false; // a loss waits on the rewarded offer
};

class AdmobBannerUnit : public AdmobUnitBase, public IBannerUnit {
public:
    void Init() override;
    void LoadAd() override;
    void ShowAd() override;
    void HideAd() override;
    void DestroyAd() override;
    bool HasView() const { return static_cast<bool>(_bannerView); }
    Platform::Ads::BannerView* View() const { return _bannerView.get(); }

protected:
    void OnDestroy() override;

private:
    void CreateBannerView();

    std::unique_ptr<Platform::Ads::BannerView> _bannerView;
    bool _isHidden = true;
};

// Seconds since the epoch on the engine's clock (tests move it).
double AdsClockNow();

} // namespace ZAdService
