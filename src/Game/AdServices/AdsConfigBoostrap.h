#pragma once
// Takes the installed configuration, starts the network it names, and tells the components on
// its own object once that network is ready.
#include "Game/AdServices/AdsInterfaces.h"
#include "Game/AdsConfigs/AppRemotedConfigs.h"

#include "Engine/Runtime/Behaviour.h"

namespace ZAdService {

class AdsConfigBoostrap : public Engine::Behaviour, public IAppConfigsLoaded {
public:
    void OnConfigsLoaded(const AppRemotedConfigs& appRemotedConfigs) override;
    IAdsInitializer* Initializer() const { return _initializerLife ? _initializer : nullptr; }

protected:
    void Awake() override;

private:
    Engine::Routine ApplyAdServiceReady();

    IAdsInitializer* _initializer = nullptr;
    Engine::Ref<Engine::Component> _initializerLife;
    Engine::RoutineHandle _handle;
};

} // namespace ZAdService
