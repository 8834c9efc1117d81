#pragma once
// Puts the remote configuration on the start-up scene's host object: below it the web request
// service, the cipher key (only when a key file is there) and the picture updater; on it the
// cache, the loader and AppConfigs, whose sequence starts at the host's first frame and ends in
// the host's INextSceneLoader::Load(). The host is kept across scene loads. The ad start-up
// components go below the host too; they are handed the configuration once it is installed.
#include "Engine/Runtime/SceneObject.h"
#include "Game/Configs/RemoteSettings.h"

namespace ZAdService {
class AppConfigs;
}

namespace ConfigurationHost {

ZAdService::AppConfigs* Build(Engine::SceneObject* host, const RemoteSettings& settings = RemoteSettings::Load());

} // namespace ConfigurationHost
