/*
 * Tracks the loading state of the Zelvo banner, interstitial and rewarded units. Init picks the ad
 * id and clears the flags, LoadAd marks a load as under way, and the loaded or error callbacks
 * settle it. Init has to run first, since the later log lines and the rewarded id check use the
 * chosen id.
 */
#include "Game/AdsUnits/Zelvo/ZelvoUnits.h"

#include "Engine/Base/Log.h"
#include "Engine/Runtime/Application.h"

namespace ZAdService {

using Engine::Log;

namespace {
bool OnIos() { return Engine::Application::platform() == Engine::RuntimePlatform::IPhonePlayer; }
} // namespace

void ZelvoBannerUnit::Init() {
    _adUnitId = _androidAdUnitId;
    _isLoading = _isLoaded = false;
    _isHidden = true;
}

void ZelvoBannerUnit::LoadAd() {
    // A repeated call during a load is ignored; OnBannerLoaded, OnBannerError or DestroyAd opens
    // the way again.
    if (_isLoading) return;
    _isLoading = true;
    _isLoaded = false;
}

void ZelvoBannerUnit::DestroyAd() {
    _isHidden = true;
    _isLoading = _isLoaded = false;
}

void ZelvoBannerUnit::OnBannerLoaded() {
    Log::Info("Banner loaded");
    _isLoading = false;
    _isLoaded = true;
}

void ZelvoBannerUnit::OnBannerError(const std::string& message) {
    Log::Info("Banner Error: " + message);
    // Clearing _isLoading lets the next LoadAd through after a failure.
    _isLoading = _isLoaded = false;
}

void ZelvoInterstitialUnit::Init() {
    // The id is fixed here once; any platform other than IPhonePlayer gets the Android one.
    _adUnitId = OnIos() ? _iOsAdUnitId : _androidAdUnitId;
    _isLoading = _isLoaded = false;
}

void ZelvoInterstitialUnit::LoadAd() {
    if (_isLoading) return;
    Log::Info("Loading Ad: " + _adUnitId);
    _isLoading = true;
    _isLoaded = false;
}

void ZelvoInterstitialUnit::ShowAd() {
    if (_isLoaded) Log::Info("Showing Ad: " + _adUnitId);
}

void ZelvoInterstitialUnit::OnZelvoAdsAdLoaded(const std::string&) {
    _isLoading = false;
    _isLoaded = true;
}

void ZelvoRewardedUnit::Init() {
    _adUnitId = _androidAdUnitId;
    _isLoading = _isLoaded = false;
}

void ZelvoRewardedUnit::LoadAd() {
    Log::Info("Loading Ad: " + _adUnitId);
    _isLoading = true;
    _isLoaded = false;
}

void ZelvoRewardedUnit::OnZelvoAdsAdLoaded(const std::string& adUnitId) {
    Log::Info("Ad Loaded: " + adUnitId);
    // A load event for another unit's id is logged but must not mark this unit as loaded.
    if (adUnitId != _adUnitId) return;
    _isLoading = false;
    _isLoaded = true;
}

} // namespace ZAdService
