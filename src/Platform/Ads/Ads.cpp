/*
 * Serves house ads through a phone-style ad interface: load an ad, show it, receive its events,
 * destroy it. A successful full-screen load yields an ad object whose shared state holds its flags
 * and overlay; an accepted show claims the one screen slot, and a later callback builds the
 * overlay and stops the game clock. Button presses arrive through the static screen functions,
 * which find the showing ad in that slot and close it or pass on its action. Banners keep a
 * similar state, and one routine puts their strip up or takes it down. Delayed work holds the
 * states weakly and checks them again on arrival, so an ad may be released at any moment between
 * calls.
 */
#include "Platform/Ads/Ads.h"
#include "Engine/Base/ProcessState.h"

#include "Platform/Ads/AdsSettings.h"
#include "Platform/Ads/Internal/Dispatch.h"
#include "Platform/Ads/Internal/HouseAds.h"
#include "Platform/Ads/MobileAds.h"

#include "Engine/Runtime/Host.h"
#include "Engine/Runtime/SceneObject.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Screen/Screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Platform::Ads {

std::string AdError::ToString() const {
    return "Code: " + std::to_string(code) + ", Message: " + message + ", Domain: " + domain;
}

std::string ResponseInfo::ToString() const {
    return "{ ResponseId: " + ResponseId + ", Adapter: " + AdapterName + " }";
}

void FullScreenEvents::Clear() {
    OnAdPaid.Clear();
    OnAdImpressionRecorded.Clear();
    OnAdClicked.Clear();
    OnAdFullScreenContentOpened.Clear();
    OnAdFullScreenContentClosed.Clear();
    OnAdFullScreenContentFailed.Clear();
}

namespace detail {

namespace {

// The counter is shared by full-screen ads and banners and is raised before printing, so the first
// id is "house-000001". Six digits is a minimum width: a larger count prints longer and still fits
// the buffer.
std::string NewResponseId() {
    static unsigned counter = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "house-%06u", ++counter);
    return buf;
}

AdError MakeError(AdErrorCode code, std::string message) {
    AdError e;
    e.code = static_cast<int>(code);
    e.message = std::move(message);
    return e;
}

// The answer to a load, decided when the latency has passed.
std::optional<AdError> LoadOutcome(const std::string& adUnitId) {
    // The start-up check comes first, so an empty unit id is reported as NotInitialized until the
    // SDK is up. It looks at the moment of the answer: a load requested during start-up succeeds
    // if start-up ends within the latency.
    if (!MobileAds::isInitialized())
        return MakeError(AdErrorCode::NotInitialized,
                         "The ad SDK has not finished starting (consent or start-up pending).");
    if (adUnitId.empty()) return MakeError(AdErrorCode::InvalidRequest, "Invalid request: empty ad unit id.");
    const AdsSettings& s = AdsSettings::Current();
    // Failure and fill use separate draws, and a draw is made only when its setting can matter:
    // loadFailure 0 or a fill of 1 skips NextShare. With fill 0.9, a share of 0.95 gives NoFill
    // and 0.3 gives an ad.
    if (s.loadFailure > 0 && NextShare() < s.loadFailure)
        return MakeError(AdErrorCode::NetworkError, "Network error: the ad server could not be reached.");
    if (s.fill < 1 && NextShare() >= s.fill) return MakeError(AdErrorCode::NoFill, "No fill: no ad to show.");
    return std::nullopt;
}

} // namespace

// Lives apart from the FullScreenAd so that callbacks can outlast the ad object. The ad owns it,
// the screen slot holds a second reference while the ad is up, and callbacks keep only weak ones.
struct FullScreenState : std::enable_shared_from_this<FullScreenState> {
    AdFormat format;
    std::string adUnitId;
    int houseAd = 0;
    ResponseInfo info;
    // Not owned. The ad's destructor sets it to null, so test it before each use that comes from a
    // delayed callback.
    FullScreenAd* owner = nullptr;
    // Stays set after the ad closes, which is what makes an ad single-use.
    bool shown = false; // Show was accepted once
    bool destroyed = false;
    bool onScreen = false; // from the accepted Show until closed
    bool watched = false;  // the countdown ran out
    // Set when the reward is queued, not when it is delivered, so the countdown and the close
    // cannot both queue one.
    bool rewardSent = false;
    std::function<void(Reward)> onReward;
    Engine::Ref<Engine::SceneObject> overlay;

    // Queues fn for the ad. The checks run on delivery, not here, so destroying the ad also drops
    // what was queued before. The locked pointer keeps this state alive while fn runs, even if a
    // handler releases the ad.
    template <class Fn> void Send(double delay, Fn fn) {
        std::weak_ptr<FullScreenState> weak = shared_from_this();
        Later(delay, [weak, fn] {
            auto s = weak.lock();
            if (!s || s->destroyed || !s->owner) return;
            fn(*s, *s->owner);
        });
    }
    void SendReward();
    void Open();
    void Close(bool deliverLateReward);
    // Takes the overlay off the screen and gives the game its clock back.
    void TakeDown();
};

// What is on screen: one full-screen ad at most, and the game clock held behind it.
struct ScreenState {
    // Generation of the Host this state belongs to, 0 without a Host; TheScreen compares it on
    // every access.
    std::uint64_t host = 0;
    // Filled as soon as a show is accepted, before the overlay exists, so a second ad shown in
    // that gap is already refused.
    std::shared_ptr<FullScreenState> current;
    float heldTimeScale = 1;
    bool holding = false;
    // Weak, in order of creation. Entries of released banners stay until Clear, so a reader must
    // lock each one and skip those that are gone.
    std::vector<std::weak_ptr<BannerState>> banners;
    int backKeyFrame = -1; // the frame in which the overlay used the back key
};

// Nothing on screen any more.
void Clear(ScreenState& s) {
    // Must come before the reset: it makes isShowing false and keeps a later Destroy from taking
    // down an overlay that is no longer on record. Clear only forgets; it neither destroys the
    // overlay nor touches the time scale.
    if (s.current) s.current->onScreen = false;
    s.current.reset();
    s.holding = false;
    s.banners.clear();
    s.backKeyFrame = -1;
}

// Access to the screen state goes through here, so a change of Host is noticed at the next use
// without anyone announcing it.
ScreenState& TheScreen() {
    static ScreenState s;
    Engine::Host* h = Engine::Host::current();
    const std::uint64_t gen = h ? h->generation() : 0;
    if (s.host != gen) {
        // A new Host: nothing of the old one is on screen any more.
        Clear(s);
        s.host = gen;
    }
    return s;
}

// Repeated calls with the same value do nothing, so the remembered scale is never overwritten by
// our own 0. Example: at 1.5 the hold stores 1.5 and sets 0; the release restores 1.5, but if the
// game set 0.5 meanwhile, 0.5 stays.
void HoldGameClock(bool hold) {
    ScreenState& sc = TheScreen();
    if (hold && !sc.holding) {
        sc.heldTimeScale = Engine::Time::timeScale();
        Engine::Time::SetTimeScale(0);
        sc.holding = true;
    } else if (!hold && sc.holding) {
        // Only undo our own stop: the game may have set its own scale meanwhile.
        if (Engine::Time::timeScale() == 0) Engine::Time::SetTimeScale(sc.heldTimeScale);
        sc.holding = false;
    }
}

// Does nothing for formats shown without a callback, or after Destroy, which empties onReward. The
// callback is copied into the queued call, and Send still drops it if the ad is destroyed before
// delivery.
void FullScreenState::SendReward() {
    if (rewardSent || !onReward) return;
    rewardSent = true;
    auto fn = onReward;
    Send(0, [fn](FullScreenState&, FullScreenAd&) { fn(Reward{1, "continue"}); });
}

// Runs a step after ShowWithReward accepted the ad. If the screen was reset in between, the slot
// no longer points to this state and no overlay may appear.
void FullScreenState::Open() {
    ScreenState& sc = TheScreen();
    if (destroyed || !owner || sc.current.get() != this) return;
    const AdsSettings& settings = AdsSettings::Current();
    const double countdown = format == AdFormat::Rewarded ? settings.rewardedCountdown : settings.interstitialCountdown;
    const auto& ads = HouseAds();
    // The modulo keeps the index in range, so index 5 in a list of 3 gives entry 2. The list must
    // not be empty.
    const HouseAd& ad = ads[static_cast<size_t>(houseAd) % ads.size()];
    Engine::SceneObject* root = Engine::SceneObject::Create("HouseAdOverlay");
    Engine::DontDestroyOnLoad(root);
    auto* view = root->AddComponent<HouseAdOverlay>();
    std::weak_ptr<FullScreenState> weak = shared_from_this();
    view->Setup(ad, format, countdown,
                OverlayHands{[] { HouseAdScreen::PressClose(); }, [] { HouseAdScreen::PressSkip(); },
                             [] { HouseAdScreen::PressCallToAction(); }});
    // Captures a weak pointer, so the overlay does not keep the ad's state alive. With BeforeClose
    // the reward is queued here, and Close then finds rewardSent set; with any other timing only
    // watched is recorded and Close sends the reward.
    view->onCountdownDone = [weak] {
        auto s = weak.lock();
        if (!s || s->destroyed) return;
        s->watched = true;
        if (s->format == AdFormat::Rewarded && AdsSettings::Current().rewardTiming == RewardTiming::BeforeClose)
            s->SendReward();
    };
    overlay = root;
    HoldGameClock(true);
    // Raised directly, because Open already runs from a delayed callback. A handler may release
    // the ad here: the pointer locked in Send keeps this state alive to the end of Open, and the
    // two events queued below are then dropped.
    owner->OnAdFullScreenContentOpened.Raise();
    Send(0, [](FullScreenState&, FullScreenAd& o) { o.OnAdImpressionRecorded.Raise(); });
    Send(0.1, [](FullScreenState& s, FullScreenAd& o) {
        // In micros, so 12000 is 0.012 USD for a rewarded ad and 4000 is 0.004 USD for the others.
        o.OnAdPaid.Raise(AdValue{s.format == AdFormat::Rewarded ? 12000 : 4000, "USD"});
    });
}

// Also works for an ad accepted but not yet opened: there is no overlay to destroy and no held
// clock to release. Resetting the slot can drop a reference to this state, so the caller must hold
// its own. Sends no event.
void FullScreenState::TakeDown() {
    ScreenState& sc = TheScreen();
    if (auto* o = overlay.get()) Engine::Destroy(o);
    overlay.reset();
    onScreen = false;
    if (sc.current.get() == this) sc.current.reset();
    HoldGameClock(false);
}

// deliverLateReward is true only for a regular close; a skip or a press on the ad's button passes
// false.
void FullScreenState::Close(bool deliverLateReward) {
    TakeDown();
    Send(0, [](FullScreenState&, FullScreenAd& o) { o.OnAdFullScreenContentClosed.Raise(); });
    // Some phones send the reward only after the ad has closed.
    if (deliverLateReward && format == AdFormat::Rewarded && watched && !rewardSent) {
        // SendReward queues once more, so the reward comes after this delay and a further
        // callback. The caller must keep the ad until then: destroying it in the closed handler
        // empties onReward and no reward arrives.
        std::weak_ptr<FullScreenState> weak = shared_from_this();
        Later(0.1, [weak] {
            if (auto s = weak.lock()) s->SendReward();
        });
    }
}

struct BannerState : std::enable_shared_from_this<BannerState> {
    std::string adUnitId;
    AdSize size;
    BannerView* owner = nullptr;
    bool visible = true;
    bool loaded = false;
    bool destroyed = false;
    // Number of the latest LoadAd call; an answer carrying an older number is ignored.
    unsigned loadRun = 0;
    int houseAd = 0;
    ResponseInfo info;
    Engine::Ref<Engine::SceneObject> strip;
    bool impressionSent = false;

    // Brings the strip in line with the three flags. Call it after changing any of them; when
    // nothing needs to change it does nothing.
    void Sync() {
        const bool want = visible && loaded && !destroyed;
        if (want && !strip) {
            const auto& ads = HouseAds();
            Engine::SceneObject* root = Engine::SceneObject::Create("HouseAdBanner");
            Engine::DontDestroyOnLoad(root);
            root->AddComponent<HouseAdBanner>()->Setup(ads[static_cast<size_t>(houseAd) % ads.size()], size,
                                                       [] { HouseAdScreen::PressBanner(); });
            strip = root;
            // Hiding and showing the same ad builds a new strip but must not count a second
            // impression. Only a successful load resets the flag.
            if (!impressionSent) {
                impressionSent = true;
                std::weak_ptr<BannerState> weak = shared_from_this();
                Later(0, [weak] {
                    auto s = weak.lock();
                    if (!s || s->destroyed || !s->owner) return;
                    s->owner->OnAdImpressionRecorded.Raise();
                    s->owner->OnAdPaid.Raise(AdValue{500, "USD"});
                });
            }
        } else if (!want && strip) {
            Engine::Destroy(strip.get());
            strip.reset();
        }
    }
};

} // namespace detail

using detail::FullScreenState;

// ---- Full-screen ads ----

FullScreenAd::FullScreenAd(AdFormat format, std::string adUnitId, int houseAd)
    : _state(std::make_shared<FullScreenState>()) {
    _state->format = format;
    _state->adUnitId = std::move(adUnitId);
    _state->houseAd = houseAd;
    _state->owner = this;
    _state->info = ResponseInfo{detail::NewResponseId(), "VelkHouseAds"};
}

FullScreenAd::~FullScreenAd() {
    // Done here and not in Destroy, which returns early for an ad destroyed before; the pointer
    // must be cleared in that case too.
    _state->owner = nullptr;
    Destroy();
}

// Looks at this ad alone. A show can still be refused because another full-screen ad holds the
// screen.
bool FullScreenAd::CanShowAd() const { return !_state->destroyed && !_state->shown; }

void FullScreenAd::Destroy() {
    FullScreenState& s = *_state;
    if (s.destroyed) return;
    // Set first, so events already queued are dropped. The overlay goes through TakeDown and not
    // Close, so no closed event follows.
    s.destroyed = true;
    FullScreenEvents::Clear();
    s.onReward = nullptr;
    if (s.onScreen) s.TakeDown();
}

ResponseInfo FullScreenAd::GetResponseInfo() const { return _state->info; }
AdFormat FullScreenAd::format() const { return _state->format; }
bool FullScreenAd::isShowing() const { return _state->onScreen; }

// A refusal is reported through the failed event on a later callback, never by a return value.
// AdReused is tested first, so showing an ad again while it is itself on screen gives that error.
// A refusal because of another ad leaves shown unset, so this ad can be tried again later.
void FullScreenAd::ShowWithReward(std::function<void(Reward)> onReward) {
    FullScreenState& s = *_state;
    if (s.destroyed) return; // a destroyed ad has no events left to send
    detail::ScreenState& sc = detail::TheScreen();
    std::optional<AdError> refusal;
    if (s.shown)
        refusal = detail::MakeError(AdErrorCode::AdReused, "The ad has already been shown.");
    else if (sc.current)
        refusal = detail::MakeError(AdErrorCode::AlreadyShowing, "Another full-screen ad is already showing.");
    if (refusal) {
        AdError e = *refusal;
        s.Send(0, [e](FullScreenState&, FullScreenAd& o) { o.OnAdFullScreenContentFailed.Raise(e); });
        return;
    }
    s.shown = true;
    s.onScreen = true;
    s.onReward = std::move(onReward);
    sc.current = _state;
    s.Send(0, [](FullScreenState& st, FullScreenAd&) { st.Open(); });
}

namespace {

// The latency is read now, the outcome is decided when it has passed. The callback gets either an
// ad or an error. It must keep the shared pointer, since the ad is destroyed on return if nobody
// holds it. Without a callback no outcome is drawn and no house ad is used up.
template <class T> void LoadFullScreen(const std::string& adUnitId, LoadCallback<T> callback) {
    const double latency = AdsSettings::Current().loadLatency;
    detail::Later(latency, [adUnitId, callback] {
        if (!callback) return;
        if (auto error = detail::LoadOutcome(adUnitId)) {
            callback(nullptr, error);
            return;
        }
        callback(std::make_shared<T>(adUnitId, detail::NextHouseAd()), std::nullopt);
    });
}

} // namespace

void AppOpenAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback<AppOpenAd> callback) {
    LoadFullScreen<AppOpenAd>(adUnitId, std::move(callback));
}
void AppOpenAd::Show() { ShowWithReward(nullptr); }

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback<InterstitialAd> callback) {
    LoadFullScreen<InterstitialAd>(adUnitId, std::move(callback));
}
void InterstitialAd::Show() { ShowWithReward(nullptr); }

void RewardedAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback<RewardedAd> callback) {
    LoadFullScreen<RewardedAd>(adUnitId, std::move(callback));
}
void RewardedAd::Show(std::function<void(Reward)> onReward) {
    // Without a callback the reward has nowhere to go, but the ad still runs.
    ShowWithReward(onReward ? std::move(onReward) : [](Reward) {});
}

// ---- Banner ----

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition)
    : _state(std::make_shared<detail::BannerState>()) {
    _state->adUnitId = std::move(adUnitId);
    _state->size = size;
    _state->owner = this;
    // Lets the static screen functions find this banner; the weak entry does not prolong its life.
    detail::TheScreen().banners.push_back(_state);
    // The strip is drawn over everything at the top; screens laid over the game ask the engine.
    Engine::Screen::SetReservedTopSource(&HouseAdScreen::bannerHeight);
}

BannerView::~BannerView() {
    _state->owner = nullptr;
    Destroy();
}

void BannerView::LoadAd(const AdRequest&) {
    detail::BannerState& s = *_state;
    if (s.destroyed) return;
    // Two quick calls get runs 1 and 2. The first answer then finds loadRun at 2 and ends without
    // an event, so only the second reports.
    const unsigned run = ++s.loadRun;
    std::weak_ptr<detail::BannerState> weak = _state;
    detail::Later(AdsSettings::Current().loadLatency, [weak, run] {
        auto st = weak.lock();
        if (!st || st->destroyed || !st->owner || st->loadRun != run) return;
        // A failed reload changes nothing else: a banner loaded earlier stays loaded and keeps its
        // strip.
        if (auto error = detail::LoadOutcome(st->adUnitId)) {
            st->owner->OnBannerAdLoadFailed.Raise(*error);
            return;
        }
        const bool fresh = !st->loaded;
        st->loaded = true;
        st->houseAd = detail::NextHouseAd();
        st->info = ResponseInfo{detail::NewResponseId(), "VelkHouseAds"};
        if (!fresh && st->strip) { // a new ad in a strip already up: draw it afresh
            Engine::Destroy(st->strip.get());
            st->strip.reset();
        }
        // Must precede Sync, which queues the impression when it builds the strip. For a hidden
        // banner Sync builds nothing, and the impression waits for Show.
        st->impressionSent = false;
        st->Sync();
        st->owner->OnBannerAdLoaded.Raise();
    });
}

void BannerView::Show() {
    _state->visible = true;
    _state->Sync();
}

void BannerView::Hide() {
    _state->visible = false;
    _state->Sync();
}

void BannerView::Destroy() {
    detail::BannerState& s = *_state;
    if (s.destroyed) return;
    // Must precede Sync, which then sees an unwanted strip and removes it.
    s.destroyed = true;
    s.Sync();
    OnBannerAdLoaded.Clear();
    OnBannerAdLoadFailed.Clear();
    OnAdPaid.Clear();
    OnAdImpressionRecorded.Clear();
    OnAdClicked.Clear();
    OnAdFullScreenContentOpened.Clear();
    OnAdFullScreenContentClosed.Clear();
}

ResponseInfo BannerView::GetResponseInfo() const { return _state->info; }
bool BannerView::isLoaded() const { return _state->loaded && !_state->destroyed; }

// Scales layout units and rounds to the nearest pixel. On a 1080 by 1920 screen the density is 3,
// so a 320 by 50 banner is 960 by 150, and a full-width one is 1080 by 150.
AdSize BannerView::pixelSize() const {
    if (_state->destroyed) return {0, 0};
    const float d = HouseAdScreen::density();
    if (_state->size.isFullWidth()) return {Engine::Screen::width(), static_cast<int>(50 * d + 0.5f)};
    return {static_cast<int>(_state->size.Width * d + 0.5f), static_cast<int>(_state->size.Height * d + 0.5f)};
}

// ---- The player's hands ----

bool HouseAdScreen::isFullScreenAdShowing() { return static_cast<bool>(detail::TheScreen().current); }

bool HouseAdScreen::hasBackKey() {
    detail::ScreenState& sc = detail::TheScreen();
    return sc.current || sc.backKeyFrame == Engine::Time::frameCount();
}

bool HouseAdScreen::PressBack() {
    detail::ScreenState& sc = detail::TheScreen();
    if (!sc.current) return false;
    // Recorded before the close empties the slot, so hasBackKey stays true for the rest of this
    // frame. It is recorded even when the ad cannot close yet and the result is false.
    sc.backKeyFrame = Engine::Time::frameCount();
    return PressClose();
}

std::optional<AdFormat> HouseAdScreen::showingFormat() {
    auto& c = detail::TheScreen().current;
    if (!c) return std::nullopt;
    return c->format;
}

namespace {
// Null also between an accepted show and Open. In that gap secondsLeft gives 0 while canClose
// gives false, so 0 seconds alone does not mean the ad can be closed.
detail::HouseAdOverlay* OverlayView() {
    auto& c = detail::TheScreen().current;
    if (!c || !c->overlay) return nullptr;
    return c->overlay->GetComponent<detail::HouseAdOverlay>();
}
} // namespace

double HouseAdScreen::secondsLeft() {
    auto* v = OverlayView();
    return v ? std::max(0.0, v->secondsLeft()) : 0.0;
}

bool HouseAdScreen::canClose() {
    auto* v = OverlayView();
    return v && v->countdownDone();
}

bool HouseAdScreen::PressClose() {
    // A copy, not a reference: Close empties the slot while it is still working on this state.
    auto c = detail::TheScreen().current;
    if (!c || !canClose()) return false;
    c->Close(true);
    return true;
}

// After the full countdown a skip counts as a normal close, so a reward still due is sent.
bool HouseAdScreen::PressSkip() {
    auto c = detail::TheScreen().current;
    if (!c || !OverlayView() || c->format != AdFormat::Rewarded) return false;
    if (c->watched) return PressClose();
    c->Close(false);
    return true;
}

namespace {
std::function<void(const std::string&)>& ActionHandler() {
    static std::function<void(const std::string&)> handler;
    return handler;
}

void TakeAction(const std::string& action) {
    if (action.empty()) return;
    // A copy: the handler may replace itself.
    if (auto handler = ActionHandler()) handler(action);
}
} // namespace

void HouseAdScreen::SetActionHandler(std::function<void(const std::string& action)> handler) {
    ActionHandler() = std::move(handler);
}

// Needs no finished countdown. For the formats that close, the overlay is down and the clock
// released before the handler runs, and the handler runs at once, ahead of the queued click and
// closed events.
bool HouseAdScreen::PressCallToAction() {
    auto c = detail::TheScreen().current;
    if (!c || !OverlayView()) return false;
    c->Send(0, [](FullScreenState&, FullScreenAd& o) { o.OnAdClicked.Raise(); });
    // The player is watching a rewarded ad for its reward: it plays on.
    if (c->format == AdFormat::Rewarded) return true;
    const auto& ads = detail::HouseAds();
    const std::string action = ads[static_cast<size_t>(c->houseAd) % ads.size()].action;
    c->Close(false);
    TakeAction(action);
    return true;
}

bool HouseAdScreen::isBannerShowing() {
    for (auto& w : detail::TheScreen().banners)
        if (auto b = w.lock())
            if (b->strip) return true;
    return false;
}

// Presses the first banner in creation order that has a strip. Under a full-screen ad the click is
// still reported and the result is true, but the action is not handed over.
bool HouseAdScreen::PressBanner() {
    for (auto& w : detail::TheScreen().banners)
        if (auto b = w.lock())
            if (b->strip && b->owner) {
                std::weak_ptr<detail::BannerState> weak = b;
                detail::Later(0, [weak] {
                    auto s = weak.lock();
                    if (s && !s->destroyed && s->owner) s->owner->OnAdClicked.Raise();
                });
                // Never over a full-screen ad: the banner lies under it.
                if (!detail::TheScreen().current) {
                    const auto& ads = detail::HouseAds();
                    TakeAction(ads[static_cast<size_t>(b->houseAd) % ads.size()].action);
                }
                // Return straight after the action: its handler may create a banner, which grows
                // the list this loop walks.
                return true;
            }
    return false;
}

// Rounds up where pixelSize rounds to nearest: a shorter side of 730 pixels gives 101.39, which is
// 102 here and 101 there.
float HouseAdScreen::bannerHeight() { return isBannerShowing() ? std::ceil(50.0f * density()) : 0.0f; }

float HouseAdScreen::density() {
    const int side = std::min(Engine::Screen::width(), Engine::Screen::height());
    // Never below 1: a shorter side of 320 would give 0.89 and is raised to 1.
    return std::max(1.0f, side / 360.0f);
}

std::string HouseAdScreen::showingHouseAd() {
    auto& c = detail::TheScreen().current;
    if (!c) return {};
    const auto& ads = detail::HouseAds();
    return ads[static_cast<size_t>(c->houseAd) % ads.size()].id;
}

void HouseAdScreen::ResetForTesting() { detail::Clear(detail::TheScreen()); }

} // namespace Platform::Ads

namespace {
// The value is never read; the variable exists so that the registration runs during static
// initialisation.
[[maybe_unused]] const bool registeredReset =
    Engine::ProcessState::Register("Platform::Ads::HouseAdScreen", &Platform::Ads::HouseAdScreen::ResetForTesting,
                                   Engine::ProcessState::Layer::Platform);
} // namespace
