#include "Game/Configs/AppConfigs.h"

#include "Engine/Base/Log.h"
#include "Game/Common/IAssetUpdater.h"
#include "Game/Configs/GameSetting.h"
#include "Game/Scene/INextSceneLoader.h"
#include "ZFramework/Implement/ZF.h"

namespace ZAdService {

void AppConfigs::Start() { StartRoutine(Sequence()); }

void AppConfigs::Show(const std::string& line) {
    _shown.push_back(line);
    if (_loadinStatusText) _loadinStatusText->SetText(line);
}

Engine::Routine AppConfigs::Sequence() {
    Show("Load Configs...");
    if (ILocalConfigSaver* saver = GetComponent<ILocalConfigSaver>()) {
        AppRemotedConfigs cached;
        if (saver->LoadLastConfig(cached)) {
            Show("Load Last Config Success!");
            _remotedConfigs = cached;
        }
    }
    if (IRemotedConfigLoader* loader = GetComponent<IRemotedConfigLoader>()) {
        Show("Load New Configs...");
        loader->LoadNewConfig();
        co_await Engine::WaitUntil{[loader] { return loader->IsDone(); }};
        if (IAssetUpdater* updater = GetComponentInChildren<IAssetUpdater>()) updater->UpdateAsset(loader->HasSigned());
    }
    Show("Install Config...");
    for (IAppConfigsLoaded* listener : GetComponentsInChildren<IAppConfigsLoaded>()) {
        auto* behaviour = dynamic_cast<Engine::Behaviour*>(listener);
        if (behaviour && !behaviour->isActiveAndEnabled()) continue;
        const AppRemotedConfigs copy = _remotedConfigs;
        listener->OnConfigsLoaded(copy);
    }
    if (GameSetting* setting = ZF::GC()->Find<GameSetting>()) setting->ChangeCurrentDataToLastChange();
    co_await Engine::NextFrame{};
    Show("Load Game..");
    if (INextSceneLoader* next = GetComponent<INextSceneLoader>()) next->Load();
}

} // namespace ZAdService
