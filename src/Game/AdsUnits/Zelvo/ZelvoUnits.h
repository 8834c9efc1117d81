/*
 * Declares a banner, an interstitial and a rewarded unit that the game drives through the ad
 * interfaces. The expected order is Init, which fixes the id, then LoadAd, then a callback that
 * reports the result, and only then ShowAd. Each unit holds its own id and flags and shares
 * nothing with the others, so callbacks have to be sent to the right object.
 */
#pragma once
// The second network's units. Its SDK is not part of the app: the units keep their flags, and
// their "loaded" and "error" entry points exist for that SDK's callbacks (tests drive them).
#include "Game/AdServices/AdsInterfaces.h"

#include "Engine/Runtime/Behaviour.h"

#include <functional>
#include <string>

namespace ZAdService {

class ZelvoBannerUnit : public Engine::Behaviour, public IBannerUnit {
public:
    // Init copies the chosen id into _adUnitId, so a change made here has no effect until Init
    // runs again.
    std::string _androidAdUnitId = "Banner_Android";
    std::string _iOSAdUnitId = "Banner_iOS";

    void Init() override;
    void LoadAd() override;
    // Flips only the visibility flag and does not look at IsLoaded, so a banner can be both not
    // hidden and not loaded.
    void ShowAd() override { _isHidden = false; }
    void HideAd() override { _isHidden = true; }
    void DestroyAd() override;
    bool IsLoading() const override { return _isLoading; }
    bool IsLoaded() const override { return _isLoaded; }
    bool IsHidden() const { return _isHidden; }
    // Has no id to give before Init has run.
    const std::string& AdUnitId() const { return _adUnitId; }

    void OnBannerLoaded();
    void OnBannerError(const std::string& message);
    void OnBannerClicked() {}
    void OnBannerShown() {}
    void OnBannerHidden() {}

private:
    std::string _adUnitId;
    // The same state that Init sets: nothing requested, nothing loaded, hidden.
    bool _isLoading = false, _isLoaded = false, _isHidden = true;
};

class ZelvoInterstitialUnit : public Engine::Behaviour, public IInterstitialUnit {
public:
    std::string _androidAdUnitId = "Interstitial_Android";
    std::string _iOsAdUnitId = "Interstitial_iOS";

    void Init() override;
    void LoadAd() override;
    void ShowAd() override;
    // The id stays, so LoadAd can follow without another Init.
    void DestroyAd() override { _isLoading = _isLoaded = false; }
    bool IsLoading() const override { return _isLoading; }
    bool IsLoaded() const override { return _isLoaded; }
    const std::string& AdUnitId() const { return _adUnitId; }

    void OnZelvoAdsAdLoaded(const std::string& adUnitId);
    void OnZelvoAdsShowStart(const std::string&) {}
    void OnZelvoAdsShowClick(const std::string&) {}

private:
    std::string _adUnitId;
    bool _isLoading = false, _isLoaded = false;
};

class ZelvoRewardedUnit : public Engine::Behaviour, public IRewardedUnit {
public:
    std::string _androidAdUnitId = "Rewarded_Android";
    std::string _iOSAdUnitId = "Rewarded_iOS";

    void Init() override;
    void LoadAd() override;
    void ShowAd() override {}
    void DestroyAd() override {}
    bool IsLoading() const override { return _isLoading; }
    bool IsLoaded() const override { return _isLoaded; }
    // Kept; without the network's SDK nothing calls it.
    void SetOnRewarded(std::function<void(bool)> onRewarded) override { OnRewarded = std::move(onRewarded); }
    const std::string& AdUnitId() const { return _adUnitId; }

    // Changes the flags only when adUnitId equals the id that Init chose.
    void OnZelvoAdsAdLoaded(const std::string& adUnitId);
    void OnZelvoAdsShowStart(const std::string&) {}
    void OnZelvoAdsShowClick(const std::string&) {}

    // Holds one callback; SetOnRewarded replaces the one before it.
    std::function<void(bool)> OnRewarded;

private:
    std::string _adUnitId;
    bool _isLoading = false, _isLoaded = false;
};

} // namespace ZAdService
