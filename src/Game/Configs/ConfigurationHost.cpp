#include "Game/Configs/ConfigurationHost.h"

#include "Engine/Services/Resources.h"

#include <filesystem>

#include "Engine/Base/Log.h"
#include "Game/Common/AssetUpdater.h"
#include "Game/Configs/AppConfigs.h"
#include "Game/Configs/LocalConfigsSaver.h"
#include "Game/Configs/RemotedConfigsLoader.h"
#include "Game/RSA/CryptoGraphy.h"
#include "Game/WebServices/WebRequestService.h"

namespace ConfigurationHost {

ZAdService::AppConfigs* Build(Engine::SceneObject* host, const RemoteSettings& settings) {
    // Components below the host get their settings before they wake: their object stays
    // inactive until they are set.
    Engine::SceneObject* webObject = Engine::SceneObject::Create("WebRequestService", host);
    webObject->SetActive(false);
    auto* web = webObject->AddComponent<ZAdService::WebRequestService>();
    web->_sslPubKey = settings.pinnedCertificate;
    web->requestTimeoutSeconds = settings.requestTimeoutSeconds;
    webObject->SetActive(true);

    const std::string keyPath = settings.CipherKeyPath();
    std::string keyText;
    Engine::FileReadError keyError;
    const bool keyRead = !keyPath.empty() && CryptoGraphy::ReadKeyFile(keyPath, keyText, &keyError);
    if (keyRead || (!keyPath.empty() && keyError.problem != Engine::FileProblem::Missing)) {
        Engine::SceneObject* keyObject = Engine::SceneObject::Create("CryptoGraphy", host);
        keyObject->SetActive(false);
        auto* key = keyObject->AddComponent<CryptoGraphy>();
        key->clientSecret = std::move(keyText);
        // A key file that is there but unreadable still means "enciphered": nothing opens,
        // nothing is read as plain text.
        if (!keyRead) {
            Engine::Log::Error("Remote configuration: the cipher key file " + keyPath + " is " + keyError.reason +
                               "; enciphered configurations will not open");
            key->keyFileFailed = true;
        }
        keyObject->SetActive(true);
    } else if (!keyPath.empty()) {
        Engine::Log::Info("Remote configuration: no cipher key file at " + keyPath +
                          "; configurations are read as plain JSON");
    }

    Engine::SceneObject::Create("AssetUpdater", host)->AddComponent<AssetUpdater>();

    host->AddComponent<ZAdService::LocalConfigsSaver>();
    auto* loader = host->AddComponent<ZAdService::RemotedConfigsLoader>();
    loader->fetchDeadlineSeconds = settings.fetchDeadlineSeconds;
    auto* app = host->AddComponent<ZAdService::AppConfigs>();
    app->_remotedConfigs = settings.initialConfiguration;
    Engine::DontDestroyOnLoad(host);
    return app;
}

} // namespace ConfigurationHost
