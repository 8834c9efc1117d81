/*
 * Starts one network in steps: a delay, a wait for the SDK, a search of the children for the
 * chosen interface, then that network's Init. Readiness is not stored here but asked of the
 * network each time. It therefore stays false until StartNetwork has taken a network, even if the
 * AdMob one has already made itself ready.
 */
#include "Game/AdServices/AdsInitializer.h"

#include "Engine/Base/Log.h"
#include "Platform/Ads/MobileAds.h"

namespace ZAdService {

void AdsInitializer::Init(AdNetworks adNetwork) {
    // Once a network is ready a new choice is dropped. Before that, the choice is stored and the
    // start begins again from the delay.
    if (IsReady()) return;
    _adNetworkActivated = adNetwork;
    Init();
}

void AdsInitializer::Init() {
    if (IsReady()) return;
    RestartRoutine(_handle, StartNetwork());
}

Engine::Routine AdsInitializer::StartNetwork() {
    co_await Engine::WaitSeconds{_delayInitialize};
    // No network is started, and so no ad requested, before consent and the SDK's start-up.
    if (!Platform::Ads::MobileAds::isInitialized()) {
        Engine::Log::Info("Ads: waiting for the ad SDK to finish starting before the network starts");
        co_await Engine::WaitUntil{[] { return Platform::Ads::MobileAds::isInitialized(); }};
    }
    IAdNetwork* network = nullptr;
    // Read after both waits, so the value that counts is the one in force now, not the one at the
    // time of the call.
    if (_adNetworkActivated == AdNetworks::Zelvo) {
        Engine::Log::Info("Start to Initialize Zelvo Service");
        network = GetComponentInChildren<IZelvoAdNetwork>();
    } else if (_adNetworkActivated == AdNetworks::Admob) {
        Engine::Log::Info("Start to Initialize Admob Service");
        network = GetComponentInChildren<IAdmobNetwork>();
    } else {
        // Leaves _adNetwork as it was; if no network was taken before, it stays null and IsReady
        // stays false.
        co_return;
    }
    _adNetwork = network;
    _adNetworkLife = dynamic_cast<Engine::Component*>(network);
    // If the AdMob network has already started itself, this call returns at once.
    if (_adNetwork) _adNetwork->Init();
}

IAdNetwork* AdsInitializer::AdNetwork() const { return _adNetworkLife ? _adNetwork : nullptr; }

bool AdsInitializer::IsReady() const {
    IAdNetwork* n = AdNetwork();
    return n && n->IsReady();
}

} // namespace ZAdService
