/*
 * Begins the reload loop when a network reports ready, and guards the raw network pointer with a
 * reference to its component.
 */
#include "Game/AdServices/AdsUnitLoader.h"

namespace ZAdService {

void AdsUnitLoader::OnAdServiceReady(IAdNetwork* adNetwork) {
    _network = adNetwork;
    _networkLife = dynamic_cast<Engine::Component*>(adNetwork);
    RestartRoutine(_handle, ReloadLoop());
}

Engine::Routine AdsUnitLoader::ReloadLoop() {
    for (;;) {
        // Once the network is gone, passes do nothing.
        if (_networkLife)
            for (IAdsUnit* unit : _network->AdsUnits())
                if (!unit->IsLoaded() && !unit->IsLoading()) unit->LoadAd();
        co_await Engine::WaitSeconds{delayNextLoadAdUnits};
    }
}

} // namespace ZAdService
