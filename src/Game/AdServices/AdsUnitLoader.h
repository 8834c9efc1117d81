#pragma once
// Keeps the ready network's units loaded: every pass asks each unit that is neither loading nor
// loaded to load, then waits.
#include "Game/AdServices/AdsInterfaces.h"

#include "Engine/Runtime/Behaviour.h"

namespace ZAdService {

class AdsUnitLoader : public Engine::Behaviour, public IAdServiceReady {
public:
    void OnAdServiceReady(IAdNetwork* adNetwork) override;
    float delayNextLoadAdUnits = 180; // game seconds between passes

private:
    Engine::Routine ReloadLoop();

    IAdNetwork* _network = nullptr;
    Engine::Ref<Engine::Component> _networkLife;
    Engine::RoutineHandle _handle;
};

} // namespace ZAdService
