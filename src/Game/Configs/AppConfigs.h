#pragma once
// The configuration host's sequence at start-up (from its first frame):
//   "Load Configs..."            the cached configuration becomes the current one, if there is one
//                                ("Load Last Config Success!")
//   "Load New Configs..."        the loader fetches a new one when it is due; then the picture switch
//   "Install Config..."          every IAppConfigsLoaded on the host or below gets the configuration;
//                                the last played style and mode become current
//   (one frame)  "Load Game.."   the host's INextSceneLoader loads the play scene
#include "Engine/Runtime/Behaviour.h"
#include "Engine/Screen/Graphic.h"
#include "Game/Configs/IAppConfigs.h"

#include <string>
#include <vector>

namespace ZAdService {

class AppConfigs : public Engine::Behaviour, public IAppConfigs {
public:
    Engine::Ref<Engine::Text> _loadinStatusText; // the loading screen's status label; optional
    AppRemotedConfigs _remotedConfigs;           // the current configuration; the initial one from the scene

    void ApplyNewRemotedConfigs(const AppRemotedConfigs& appRemotedConfigs) override {
        _remotedConfigs = appRemotedConfigs;
    }
    AppRemotedConfigs Configs() const override { return _remotedConfigs; }

    // Every status line shown so far, in order.
    const std::vector<std::string>& shownStatusLines() const { return _shown; }

protected:
    void Start() override;

private:
    Engine::Routine Sequence();
    void Show(const std::string& line);

    std::vector<std::string> _shown;
};

} // namespace ZAdService
