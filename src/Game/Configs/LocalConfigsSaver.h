#pragma once
// The cache of the last accepted configuration text, in the device's key-value store (written
// directly, not through the framework's settings). The text is kept as received, so it stays
// enciphered when the configurations are.
#include "Engine/Runtime/Behaviour.h"
#include "Game/Configs/IAppConfigs.h"

namespace ZAdService {

class LocalConfigsSaver : public Engine::Behaviour, public ILocalConfigSaver {
public:
    static constexpr const char* _configKeySaved = "_lastConfigsLoaded";
    static constexpr const char* _configTimeKeySaved = "_lastTimeConfigsLoaded";

    // Reads the cached configuration. A cache that does not decipher gives false and is kept; one
    // that deciphers but does not read as an acceptable configuration is deleted.
    bool LoadLastConfig(AppRemotedConfigs& remotedConfigs) override;
    std::int64_t GetLastFetchConfigTime() override;
    void SaveLastConfig(const std::string& data) override;
    void ClearSaved() override;

protected:
    void Awake() override;

private:
    bool _isEncrypted = false; // a cipher key component is on this object or below
};

} // namespace ZAdService
