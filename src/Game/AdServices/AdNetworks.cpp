/*
 * Collects the ad units that sit beside each network component, initializes them and reports when
 * the network can be used. AdMob can be started from two sides, its own Start routine and a call
 * to Init from outside, and the ready flag makes the later call return at once. The second network
 * has no routine of its own and turns ready only in its completion callback. Both hand out their
 * units through Live, which drops those that no longer exist.
 */
#include "Game/AdServices/AdNetworks.h"

#include "Platform/Ads/MobileAds.h"

namespace ZAdService {

namespace {

// Units collected from an object are its own components; they go with it.
std::vector<IAdsUnit*> Live(const Engine::SceneObject* object, const std::vector<IAdsUnit*>& units) {
    if (!object) return {};
    std::vector<IAdsUnit*> live;
    const auto now = object->GetComponents<IAdsUnit>();
    // Pointers are compared and never followed, so a stale one can still be looked up. With A and
    // B collected, B since removed and C added later, the result is A alone.
    for (IAdsUnit* u : units)
        if (std::find(now.begin(), now.end(), u) != now.end()) live.push_back(u);
    return live;
}

} // namespace

void AdmobAdNetwork::Awake() {
    if (auto* config = GetComponent<AdmobConfig>()) _admobUnitID = config->Configs();
    _openAdUnit = GetComponent<IAppOpenAdUnit>();
    // The interface pointer cannot tell whether its object still exists, so the same object is
    // also held as a component reference, which Init tests before using the pointer.
    _openAdUnitLife = dynamic_cast<Engine::Component*>(_openAdUnit);
}

void AdmobAdNetwork::Start() { StartRoutine(SelfStart()); }

Engine::Routine AdmobAdNetwork::SelfStart() {
    _isReady = false;
    while (Platform::Ads::MobileAds::status() == Platform::Ads::InitializationStatus::InProgress)
        co_await Engine::WaitSecondsRealtime{0.1f}; // the routine ends with the object
    Init();
}

void AdmobAdNetwork::Init() {
    if (_isReady) return;
    _adsUnits = GetComponents<IAdsUnit>();
    for (IAdsUnit* u : _adsUnits) u->Init();
    for (INeedAdmobService* s : GetComponents<INeedAdmobService>()) s->SetAdmobService(this);
    // The ids are overwritten inside the shared record, so every holder of that pointer sees the
    // test ids. This must come before the app-open load below.
    if (_admobUnitID->testMode) {
        _admobUnitID->AppOpenID = AdmobUnitID::TestAppOpenID;
        _admobUnitID->BannerID = AdmobUnitID::TestBannerID;
        _admobUnitID->InterstitialID = AdmobUnitID::TestInterstitialID;
        _admobUnitID->RewardedID = AdmobUnitID::TestRewardedID;
        _admobUnitID->RewardedInterstitialID = AdmobUnitID::TestRewardedInterstitialID;
        _admobUnitID->NativeID = AdmobUnitID::TestNativeID;
    }
    _isReady = true;
    if (_openAdUnitLife) _openAdUnit->LoadAd();
}

std::vector<IAdsUnit*> AdmobAdNetwork::AdsUnits() const { return Live(gameObject(), _adsUnits); }

void ZelvoAdNetwork::Awake() {
    _isReady = false;
    _configs = GetComponent<ZelvoAdConfigs>();
}

void ZelvoAdNetwork::Init() {
    // Guarded by _inited because _isReady is still false after a first call. The failure callback
    // clears the guard, so a later call collects and initializes the units again.
    if (_inited) return;
    _isReady = false;
    _inited = true;
    if (_configs) (void)_configs->GameID(); // read at start; nothing more is done with it
    _adsUnits = GetComponents<IAdsUnit>();
    for (IAdsUnit* u : _adsUnits) u->Init();
}

std::vector<IAdsUnit*> ZelvoAdNetwork::AdsUnits() const { return Live(gameObject(), _adsUnits); }

void ZelvoAdNetwork::OnInitializationComplete() {
    _isReady = true;
    _inited = true;
}

void ZelvoAdNetwork::OnInitializationFailed() {
    _isReady = false;
    _inited = false;
}

} // namespace ZAdService
