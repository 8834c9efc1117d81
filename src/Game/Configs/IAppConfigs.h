#pragma once
// The configuration host's interfaces: the current configuration, its cache on the device, and
// the loader that fetches a new one.
#include "Game/AdsConfigs/AppRemotedConfigs.h"

#include <cstdint>
#include <string>

namespace ZAdService {

class IAppConfigs {
public:
    virtual ~IAppConfigs() = default;
    // Replaces the whole current configuration.
    virtual void ApplyNewRemotedConfigs(const AppRemotedConfigs& appRemotedConfigs) = 0;
    // A copy of the current configuration.
    virtual AppRemotedConfigs Configs() const = 0;
};

class ILocalConfigSaver {
public:
    virtual ~ILocalConfigSaver() = default;
    virtual bool LoadLastConfig(AppRemotedConfigs& remotedConfigs) = 0;
    // Unix seconds of the last accepted fetch; 0 when none is stored.
    virtual std::int64_t GetLastFetchConfigTime() = 0;
    virtual void SaveLastConfig(const std::string& data) = 0;
    virtual void ClearSaved() = 0;
};

class IRemotedConfigLoader {
public:
    virtual ~IRemotedConfigLoader() = default;
    virtual void LoadNewConfig() = 0;
    virtual bool IsDone() const = 0;
    virtual bool HasSigned() const = 0;
};

} // namespace ZAdService
