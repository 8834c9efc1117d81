#pragma once
// Starts the ad network the configuration chose, once the ad SDK has finished starting.
#include "Game/AdServices/AdsInterfaces.h"

#include "Engine/Runtime/Behaviour.h"

namespace ZAdService {

class AdsInitializer : public Engine::Behaviour, public IAdsInitializer {
public:
    void Init(AdNetworks adNetwork) override;
    void Init() override;
    IAdNetwork* AdNetwork() const override;
    bool IsReady() const override;

    AdNetworks _adNetworkActivated = AdNetworks::Zelvo; // the scene's choice until the configuration's
    float _delayInitialize = 1;                         // game seconds before the network starts

private:
    Engine::Routine StartNetwork();

    IAdNetwork* _adNetwork = nullptr;
    Engine::Ref<Engine::Component> _adNetworkLife;
    Engine::RoutineHandle _handle;
};

} // namespace ZAdService
