#pragma once
// The two ad networks: AdMob (served by our ad SDK) and the second network, which has no SDK in
// this app and never becomes ready.
#include "Game/AdServices/AdsInterfaces.h"
#include "Game/AdsConfigs/AdmobConfig.h"

#include "Engine/Runtime/Behaviour.h"

#include <memory>
#include <vector>

namespace ZAdService {

class AdmobAdNetwork : public Engine::Behaviour, public IAdmobNetwork {
public:
    void Init() override;
    bool IsReady() const override { return _isReady; }
    std::vector<IAdsUnit*> AdsUnits() const override;
    const std::shared_ptr<AdmobUnitID>& UnitIDs() const { return _admobUnitID; }

protected:
    void Awake() override;
    void Start() override;

private:
    Engine::Routine SelfStart();

    std::shared_ptr<AdmobUnitID> _admobUnitID = std::make_shared<AdmobUnitID>();
    std::vector<IAdsUnit*> _adsUnits;
    Engine::Ref<Engine::Component> _openAdUnitLife;
    IAppOpenAdUnit* _openAdUnit = nullptr;
    bool _isReady = false;
};

class ZelvoAdNetwork : public Engine::Behaviour, public IZelvoAdNetwork {
public:
    void Init() override;
    bool IsReady() const override { return _isReady; }
    std::vector<IAdsUnit*> AdsUnits() const override;

    // The network SDK's start-up callbacks; nothing in this app calls them.
    void OnInitializationComplete();
    void OnInitializationFailed();

protected:
    void Awake() override;

private:
    ZelvoAdConfigs* _configs = nullptr;
    bool _isReady = false;
    bool _inited = false;
    std::vector<IAdsUnit*> _adsUnits;
};

} // namespace ZAdService
