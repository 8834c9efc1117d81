/*
 * Drives the four AdMob formats through the ad SDK, from load request to show to replacement. A
 * load bumps a run counter where the format has one, and the answer is accepted only while its run
 * is still the latest; the accepted ad then gets its event handlers. Rewarded ads also number
 * their shows, so that a late reward is matched to the right one. The app-open unit shows itself
 * when the app returns to the foreground, guided by game events. SDK callbacks hold a Ref to the
 * unit and check it, because the unit may be destroyed before they fire.
 */
#include "Game/AdsUnits/Admob/AdmobUnits.h"

#include "Game/Common/EventDefines.h"
#include "ZFramework/Implement/ZF.h"

#include "Engine/Base/Log.h"
#include "Engine/Runtime/Routine.h"

#include "Engine/Base/Clock.h"

#include <cstdio>

namespace ZAdService {

using Engine::Log;
using Platform::Ads::AdError;
using Platform::Ads::AdRequest;
using Platform::Ads::AdValue;

namespace {

// %g drops trailing zeros, so a reward of 10.0 is logged as 10 where std::to_string would give
// 10.000000.
std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string Paid(const char* who, const AdValue& v) {
    return std::string(who) + " paid " + std::to_string(v.Value) + " " + v.CurrencyCode + ".";
}

} // namespace

double AdsClockNow() { return Engine::Clock::UtcNow(); }

// Without an AdmobConfig on the object, the empty record made with the field stays in place, so
// the load methods still have a record to read ids from.
void AdmobUnitBase::Awake() {
    if (auto* config = GetComponent<AdmobConfig>()) _admobUnitID = config->Configs();
}

// ---- Rewarded ----

void AdmobRewardedUnit::Init() {
    _isLoading = false;
    _isLoaded = false;
}

void AdmobRewardedUnit::LoadAd() {
    // Waiting for a late reward counts as still showing: the ad has closed but may yet deliver its
    // reward, so it is not destroyed under that wait.
    if (IsShowing() || _lateWait) {
        // Never pull an ad off the screen; a fresh one is asked for when it closes.
        Log::Info("Rewarded ad: still on screen; loading a new one once it closes.");
        _reloadAfterShow = true;
        return;
    }
    // This has to precede the flag changes below, because DestroyAd clears _isLoading.
    if (_rewardedAd) DestroyAd();
    Log::Info("Loading rewarded ad.");
    AdRequest request;
    _isLoading = true;
    _isLoaded = false;
    // Marks this request as the latest. If run 1 is still pending when run 2 starts, the answer to
    // run 1 finds _loadRun at 2 and its ad is destroyed instead of replacing the newer one.
    const unsigned run = ++_loadRun;
    Engine::Ref<AdmobRewardedUnit> self(this);
    Platform::Ads::RewardedAd::Load(
        _admobUnitID->RewardedID, request,
        [self, run](std::shared_ptr<Platform::Ads::RewardedAd> ad, std::optional<AdError> error) {
            AdmobRewardedUnit* unit = self.get();
            if (!unit || unit->_loadRun != run) {
                if (ad) ad->Destroy(); // nobody waits for it any more
                return;
            }
            unit->OnLoaded(std::move(ad), std::move(error));
        });
}

void AdmobRewardedUnit::OnLoaded(std::shared_ptr<Platform::Ads::RewardedAd> ad, std::optional<AdError> error) {
    // The request is finished whatever the outcome, so this is cleared before the error checks;
    // _isLoaded is set only after the ad is stored and its handlers are attached.
    _isLoading = false;
    if (error) {
        Log::Error("Rewarded ad failed to load an ad with error : " + error->ToString());
        return;
    }
    if (!ad) {
        Log::Error("Unexpected error: Rewarded load event fired with null ad and null error.");
        return;
    }
    Log::Info("Rewarded ad loaded with response : " + ad->GetResponseInfo().ToString());
    _rewardedAd = std::move(ad);
    Subscribe(*_rewardedAd);
    _isLoaded = true;
}

void AdmobRewardedUnit::Subscribe(Platform::Ads::RewardedAd& ad) {
    Engine::Ref<AdmobRewardedUnit> self(this);
    // Revenue is not the reward: the paid event only logs.
    ad.OnAdPaid.Add([](AdValue v) { Log::Info(Paid("Rewarded ad", v)); });
    ad.OnAdImpressionRecorded.Add([] { Log::Info("Rewarded ad recorded an impression."); });
    ad.OnAdClicked.Add([] { Log::Info("Rewarded ad was clicked."); });
    ad.OnAdFullScreenContentOpened.Add([] { Log::Info("Rewarded ad full screen content opened."); });
    // Close and failure both lead to OnOver, but only a close may be followed by a late reward,
    // hence the differing second argument.
    ad.OnAdFullScreenContentClosed.Add([self] {
        Log::Info("Rewarded ad full screen content closed.");
        if (auto* u = self.get()) u->OnOver(u->_show, true);
    });
    ad.OnAdFullScreenContentFailed.Add([self](AdError e) {
        Log::Error("Rewarded ad failed to open full screen content with error : " + e.ToString());
        if (auto* u = self.get()) u->OnOver(u->_show, false); // no reward follows a show that never opened
    });
}

// Starts a new numbered show. An ad that is not ready returns before any show state changes, and
// OnRewarded is not called for it.
void AdmobRewardedUnit::ShowAd() {
    if (!_rewardedAd || !_rewardedAd->CanShowAd()) {
        Log::Error("Rewarded ad is not ready yet.");
        return;
    }
    Log::Info("Showing rewarded ad.");
    // The number and both flags are reset before Show, so a callback that comes early already
    // meets the state of this show.
    const unsigned show = ++_show;
    _earned = false;
    _overSent = false;
    // A shown ad is spent: until a new one loads, the unit has nothing to offer.
    _isLoaded = false;
    Engine::Ref<AdmobRewardedUnit> self(this);
    // The callback keeps its own show number: a reward from show 3 that arrives once show 4 has
    // begun no longer matches _show and is dropped by OnEarned.
    _rewardedAd->Show([self, show](Platform::Ads::Reward reward) {
        Log::Info("Rewarded ad granted a reward: " + Num(reward.Amount) + " " + reward.Type);
        if (auto* u = self.get()) u->OnEarned(show);
    });
}

// Reports the reward as soon as it arrives. The end of the show is a separate report from OnOver,
// so a rewarded show sends true and later false.
void AdmobRewardedUnit::OnEarned(unsigned show) {
    if (show != _show || _earned || _overSent) return; // a late or repeated reward grants nothing
    _earned = true;
    if (OnRewarded) OnRewarded(true);
    if (_lateWait) { // the ad had already closed: the show is over now
        // Clearing this first tells the sleeping routine that its wait is settled; it wakes, finds
        // 0 instead of its show number and does nothing.
        _lateWait = 0;
        OnOver(show, false);
    }
}

// Ends a show exactly once, then asks for the next ad. Take show 5 closing without a reward and
// lateRewardWait at 1.0: _lateWait becomes 5 and nothing is reported yet. If a reward comes after
// 0.4 seconds, OnEarned sends true and calls back here to end the show. If none comes, the routine
// wakes after one second, still finds 5, and ends the show with false alone.
void AdmobRewardedUnit::OnOver(unsigned show, bool closed) {
    if (show != _show || _overSent) return;
    // The wait is skipped when the reward already came, when the ad failed to open, when
    // lateRewardWait is not positive, or when the object is inactive. A second close during a wait
    // also falls through and ends the show at once.
    if (closed && !_earned && !_lateWait && lateRewardWait > 0 && gameObject()->activeInHierarchy()) {
        // Closed without a reward yet: give a late reward a moment before calling it a no.
        _lateWait = show;
        Engine::Ref<AdmobRewardedUnit> self(this);
        StartRoutine([self, show]() -> Engine::Routine {
            const double wait = self->lateRewardWait;
            co_await Engine::WaitSecondsRealtime{static_cast<float>(wait)};
            if (auto* u = self.get(); u && u->_lateWait == show) {
                u->_lateWait = 0;
                u->OnOver(show, false);
            }
        });
        return;
    }
    // LoadAd refuses to run while this is set, so it is cleared before the handler and the reload
    // below. Setting _overSent before OnRewarded keeps a nested call from reporting the end twice.
    _lateWait = 0;
    _overSent = true;
    if (OnRewarded) OnRewarded(false);
    // One ad, one show: ask for the next at once.
    _reloadAfterShow = false;
    // The OnRewarded handler may have started a load itself; another one here would make that
    // request stale.
    if (!_isLoading) LoadAd();
}

void AdmobRewardedUnit::DestroyAd() {
    if (_rewardedAd) {
        Log::Info("Destroying rewarded ad.");
        _rewardedAd->Destroy();
        _rewardedAd.reset();
    }
    _isLoading = false;
    _isLoaded = false;
}

void AdmobRewardedUnit::OnDestroy() {
    if (_rewardedAd) _rewardedAd->Destroy();
    _rewardedAd.reset();
}

// ---- Interstitial ----

void AdmobInterstitialUnit::Init() {
    _isLoading = false;
    _isLoaded = false;
}

void AdmobInterstitialUnit::LoadAd() {
    if (IsShowing()) {
        // The ad on screen stays; the next one is asked for when it closes.
        Log::Info("Interstitial ad: still on screen; loading a new one once it closes.");
        // Remembers the request; the close or failure handler attached in OnLoaded carries it out.
        _loadAfterClose = true;
        return;
    }
    if (_interstitialAd) DestroyAd();
    Log::Info("Loading interstitial ad.");
    AdRequest request;
    const unsigned run = ++_loadRun;
    Engine::Ref<AdmobInterstitialUnit> self(this);
    Platform::Ads::InterstitialAd::Load(
        _admobUnitID->InterstitialID, request,
        [self, run](std::shared_ptr<Platform::Ads::InterstitialAd> ad, std::optional<AdError> error) {
            AdmobInterstitialUnit* unit = self.get();
            if (!unit || unit->_loadRun != run) {
                if (ad) ad->Destroy();
                return;
            }
            unit->OnLoaded(std::move(ad), std::move(error));
        });
}

void AdmobInterstitialUnit::OnLoaded(std::shared_ptr<Platform::Ads::InterstitialAd> ad, std::optional<AdError> error) {
    if (error) {
        Log::Error("Interstitial ad failed to load an ad with error : " + error->ToString());
        return;
    }
    if (!ad) {
        Log::Error("Unexpected error: Interstitial load event fired with null ad and null error.");
        return;
    }
    Log::Info("Interstitial ad loaded with response : " + ad->GetResponseInfo().ToString());
    _interstitialAd = std::move(ad);
    Engine::Ref<AdmobInterstitialUnit> self(this);
    // Shared by the close and failure events. Unlike the rewarded unit, a finished show loads
    // nothing by itself: a new ad is requested only if LoadAd was called while this one was on
    // screen. The flag is cleared before LoadAd, which may set it again.
    auto over = [self] {
        if (auto* u = self.get(); u && u->_loadAfterClose) {
            u->_loadAfterClose = false;
            u->LoadAd();
        }
    };
    auto& a = *_interstitialAd;
    a.OnAdPaid.Add([](AdValue v) { Log::Info(Paid("Interstitial ad", v)); });
    a.OnAdImpressionRecorded.Add([] { Log::Info("Interstitial ad recorded an impression."); });
    a.OnAdClicked.Add([] { Log::Info("Interstitial ad was clicked."); });
    a.OnAdFullScreenContentOpened.Add([] { Log::Info("Interstitial ad full screen content opened."); });
    a.OnAdFullScreenContentClosed.Add([over] {
        Log::Info("Interstitial ad full screen content closed.");
        over();
    });
    a.OnAdFullScreenContentFailed.Add([over](AdError e) {
        Log::Error("Interstitial ad failed to open full screen content with error : " + e.ToString());
        over();
    });
}

void AdmobInterstitialUnit::ShowAd() {
    if (!_interstitialAd || !_interstitialAd->CanShowAd()) {
        Log::Error("Interstitial ad is not ready yet.");
        return;
    }
    Log::Info("Showing interstitial ad.");
    _interstitialAd->Show();
}

void AdmobInterstitialUnit::DestroyAd() {
    if (!_interstitialAd) return;
    if (_interstitialAd->isShowing()) {
        // Destroying also withdraws a load that was put off: LoadAd during the show sets the flag,
        // DestroyAd clears it, and the close then requests nothing.
        _loadAfterClose = false;
        return; // never pulled off the screen; it goes when it closes
    }
    Log::Info("Destroying interstitial ad.");
    _interstitialAd->Destroy();
    _interstitialAd.reset();
}

// Unlike DestroyAd, this does not spare an ad on screen, because the unit that handles its events
// is going away.
void AdmobInterstitialUnit::OnDestroy() {
    if (_interstitialAd) _interstitialAd->Destroy();
    _interstitialAd.reset();
}

// ---- App open ----

void AdmobAppOpenUnit::Awake() {
    AdmobUnitBase::Awake();
    Engine::Ref<AdmobAppOpenUnit> self(this);
    // The returned id is kept because OnDestroy needs it to unsubscribe.
    _appState = Platform::Ads::AppStateEventNotifier::Subscribe([self](Platform::Ads::AppState state) {
        if (auto* u = self.get()) u->OnAppStateChanged(state);
    });
    ZF::GC()->Attach<AdmobAppOpenUnit>(this, false);
    // Whether a game is in play, so that the ad never covers one.
    auto& events = ZF::GE();
    for (const char* e : {EventDefines::StartGame, EventDefines::ResumeGame, EventDefines::OnRewardedTimeOut,
                          EventDefines::OnRewardedOutOfSwap})
        events->AttachEvent(e, this, &AdmobAppOpenUnit::OnPlayStarted);
    for (const char* e : {EventDefines::PauseGame, EventDefines::QuitGame, EventDefines::GameOverTimeOut,
                          EventDefines::GameOverOutOfSwap, EventDefines::GameOverVictory})
        events->AttachEvent(e, this, &AdmobAppOpenUnit::OnPlayStopped);
    // A pending loss waits on the player's answer to the offer (which may pause the game): no ad
    // covers it. Before the offer's own handler, which may end it in the same call.
    for (const char* e : {EventDefines::PreGameOverTimeOut, EventDefines::PreGameOverOutOfSwap})
        events->AttachEvent(e, -1000, this, &AdmobAppOpenUnit::OnOfferOpened);
    // Any outcome of the offer clears the flag. When time runs out, PreGameOverTimeOut sets
    // _offerOpen; a PauseGame during the offer clears _inPlay, yet _offerOpen still holds the ad
    // back. OnRewardedTimeOut then resumes play, while GameOverTimeOut leaves both flags false.
    // Pause and resume are not in this list, since they do not answer the offer.
    for (const char* e :
         {EventDefines::GameOverTimeOut, EventDefines::GameOverOutOfSwap, EventDefines::OnRewardedTimeOut,
          EventDefines::OnRewardedOutOfSwap, EventDefines::QuitGame, EventDefines::StartGame})
        events->AttachEvent(e, this, &AdmobAppOpenUnit::OnOfferClosed);
}

void AdmobAppOpenUnit::OnDestroy() {
    Platform::Ads::AppStateEventNotifier::Unsubscribe(_appState);
    if (_appOpenAd) _appOpenAd->Destroy();
    _appOpenAd.reset();
}

// Only a return to the foreground can show the ad. When the game or another ad is in the way, the
// loaded ad is kept for a later return.
void AdmobAppOpenUnit::OnAppStateChanged(Platform::Ads::AppState state) {
    Log::Info(std::string("App State changed to : ") + Platform::Ads::ToString(state));
    if (state != Platform::Ads::AppState::Foreground) return;
    if (_inPlay || _offerOpen || Platform::Ads::HouseAdScreen::isFullScreenAdShowing()) {
        Log::Info("App open ad: not shown over a game in play, an offer or another full-screen ad.");
        return;
    }
    ShowAd();
}

void AdmobAppOpenUnit::Init() {
    _isLoading = false;
    _isLoaded = false;
}

void AdmobAppOpenUnit::LoadAd() {
    // No flag is needed to remember the request, because the close handler calls LoadAd
    // unconditionally.
    if (IsShowing()) return; // it asks for the next one itself when it closes
    if (_appOpenAd) DestroyAd();
    Log::Info("Loading app open ad.");
    AdRequest request;
    _isLoading = true;
    _isLoaded = false;
    const unsigned run = ++_loadRun;
    Engine::Ref<AdmobAppOpenUnit> self(this);
    Platform::Ads::AppOpenAd::Load(
        _admobUnitID->AppOpenID, request,
        [self, run](std::shared_ptr<Platform::Ads::AppOpenAd> ad, std::optional<AdError> error) {
            AdmobAppOpenUnit* unit = self.get();
            if (!unit || unit->_loadRun != run) {
                if (ad) ad->Destroy();
                return;
            }
            unit->OnLoaded(std::move(ad), std::move(error));
        });
}

void AdmobAppOpenUnit::OnLoaded(std::shared_ptr<Platform::Ads::AppOpenAd> ad, std::optional<AdError> error) {
    _isLoading = false;
    if (error) {
        Log::Error("App open ad failed to load an ad with error : " + error->ToString());
        return;
    }
    if (!ad) {
        Log::Error("Unexpected error: App open ad load event fired with  null ad and null error.");
        return;
    }
    Log::Info("App open ad loaded with response : " + ad->GetResponseInfo().ToString());
    // The lifetime runs from the arrival of the ad, not from the request. An ad that arrives at
    // clock 1000 gets 1000 + 14400 = 15400, and ShowAd already refuses it at exactly 15400.
    _expireTime = AdsClockNow() + TIMEOUT;
    _appOpenAd = std::move(ad);
    Engine::Ref<AdmobAppOpenUnit> self(this);
    auto& a = *_appOpenAd;
    a.OnAdPaid.Add([](AdValue v) { Log::Info(Paid("App open ad", v)); });
    a.OnAdImpressionRecorded.Add([] { Log::Info("App open ad recorded an impression."); });
    a.OnAdClicked.Add([] { Log::Info("App open ad was clicked."); });
    a.OnAdFullScreenContentOpened.Add([] { Log::Info("App open ad full screen content opened."); });
    a.OnAdFullScreenContentClosed.Add([self] {
        Log::Info("App open ad full screen content closed.");
        if (auto* u = self.get()) u->LoadAd();
    });
    a.OnAdFullScreenContentFailed.Add(
        [](AdError e) { Log::Error("App open ad failed to open full screen content with error : " + e.ToString()); });
    _isLoaded = true;
}

void AdmobAppOpenUnit::ShowAd() {
    if (!_appOpenAd || !_appOpenAd->CanShowAd() || AdsClockNow() >= _expireTime) {
        Log::Error("App open ad is not ready yet.");
        // An expired (or spent) ad is replaced, so the next return can show one.
        if (_appOpenAd && !_isLoading && !IsShowing()) LoadAd();
        return;
    }
    Log::Info("Showing app open ad.");
    _appOpenAd->Show();
}

void AdmobAppOpenUnit::DestroyAd() {
    if (!_appOpenAd) return;
    Log::Info("Destroying app open ad.");
    _appOpenAd->Destroy();
    _appOpenAd.reset();
}

// ---- Banner ----

void AdmobBannerUnit::Init() {
    _isLoading = false;
    _isLoaded = false;
    _isHidden = true;
}

// Builds the view and attaches its handlers before LoadAd sends the request, so the first answer
// is not missed. Later loads reuse the same view and handlers.
void AdmobBannerUnit::CreateBannerView() {
    Log::Info("Creating banner view.");
    if (_bannerView) DestroyAd();
    _bannerView = std::make_unique<Platform::Ads::BannerView>(_admobUnitID->BannerID, Platform::Ads::AdSize::Banner(),
                                                              Platform::Ads::AdPosition::Top);
    Engine::Ref<AdmobBannerUnit> self(this);
    auto& v = *_bannerView;
    v.OnBannerAdLoaded.Add([self] {
        auto* u = self.get();
        // The view may have been destroyed while its load was under way, and the log line below
        // reads from it.
        if (!u || !u->_bannerView) return;
        Log::Info("Banner view loaded an ad with response : " + u->_bannerView->GetResponseInfo().ToString());
        u->_isLoading = false;
        u->_isLoaded = true;
    });
    v.OnBannerAdLoadFailed.Add([self](AdError e) {
        Log::Error("Banner view failed to load an ad with error : " + e.ToString());
        // _isLoaded needs no change, since LoadAd cleared it when the request began.
        if (auto* u = self.get()) u->_isLoading = false;
    });
    v.OnAdPaid.Add([](AdValue value) { Log::Info(Paid("Banner view", value)); });
    v.OnAdImpressionRecorded.Add([] { Log::Info("Banner view recorded an impression."); });
    v.OnAdClicked.Add([] { Log::Info("Banner view was clicked."); });
    v.OnAdFullScreenContentOpened.Add([] { Log::Info("Banner view full screen content opened."); });
    v.OnAdFullScreenContentClosed.Add([] { Log::Info("Banner view full screen content closed."); });
    // A new view waits hidden until the game shows banners: one made during play or over the
    // loading screen must not appear there.
    if (_isHidden) v.Hide();
    Log::Info("Banner view created.");
}

void AdmobBannerUnit::LoadAd() {
    if (!_bannerView) CreateBannerView();
    AdRequest request;
    // Set before the request goes out, because the view's handlers are what clear _isLoading
    // again.
    _isLoading = true;
    _isLoaded = false;
    Log::Info("Loading banner ad.");
    _bannerView->LoadAd(request);
}

// Needs a view, so LoadAd has to come first. A call made earlier changes nothing, not even
// _isHidden, and the view created later still starts hidden.
void AdmobBannerUnit::ShowAd() {
    if (!_bannerView) return;
    Log::Info("Showing banner view.");
    _isHidden = false;
    _bannerView->Show();
}

void AdmobBannerUnit::HideAd() {
    if (!_bannerView) return;
    Log::Info("Hiding banner view.");
    _isHidden = true;
    _bannerView->Hide();
}

// _isHidden is deliberately not reset here, so visibility carries over to the next view: after
// ShowAd, DestroyAd and LoadAd, the new view is not hidden.
void AdmobBannerUnit::DestroyAd() {
    if (_bannerView) {
        Log::Info("Destroying banner view.");
        _bannerView->Destroy();
        _bannerView.reset();
    }
    _isLoading = false;
    _isLoaded = false;
}

void AdmobBannerUnit::OnDestroy() {
    if (_bannerView) _bannerView->Destroy();
    _bannerView.reset();
}

} // namespace ZAdService
