/*
 * Hands the configured network choice to the initializer found among the children, then polls once
 * a frame until that initializer reports ready. Only then are the listeners on this object given
 * the network. Awake has to run after the initializer exists, since the lookup is done once.
 */
#include "Game/AdServices/AdsConfigBoostrap.h"

#include "Engine/Base/Log.h"

namespace ZAdService {

void AdsConfigBoostrap::Awake() {
    _initializer = GetComponentInChildren<IAdsInitializer>();
    _initializerLife = dynamic_cast<Engine::Component*>(_initializer);
}

void AdsConfigBoostrap::OnConfigsLoaded(const AppRemotedConfigs& appRemotedConfigs) {
    IAdsInitializer* initializer = Initializer();
    if (!initializer) {
        Engine::Log::Warning("No Ads Initializer Object");
        return;
    }
    AdNetworks network;
    // Text that cannot be parsed leaves the initializer's own choice in force. "2" does parse, so
    // it is passed on and replaces that choice although it starts no network.
    if (TryParseAdNetworks(appRemotedConfigs.AdNetWorkConfigs.ActivedNetwork, network))
        initializer->Init(network);
    else
        initializer->Init();
    RestartRoutine(_handle, ApplyAdServiceReady());
}

Engine::Routine AdsConfigBoostrap::ApplyAdServiceReady() {
    while (!Initializer() || !Initializer()->IsReady()) co_await Engine::NextFrame{};
    // Not null here: IsReady is true only with a live network, and nothing suspends between that
    // check and this call.
    IAdNetwork* network = Initializer()->AdNetwork();
    for (IAdServiceReady* ready : GetComponents<IAdServiceReady>()) ready->OnAdServiceReady(network);
}

} // namespace ZAdService
