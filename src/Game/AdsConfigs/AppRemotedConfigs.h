#pragma once
// The remote configuration record, as the configuration server sends it (a JSON object with these
// member names), and the hand-over of an installed configuration to whoever depends on it.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace ZAdService {

struct AdNetWorkConfigs {
    std::string ActivedNetwork; // "Admob" or "Zelvo" in any letter case, or the network's number

    bool operator==(const AdNetWorkConfigs&) const = default;
};

struct AppRemotedConfigs {
    ZAdService::AdNetWorkConfigs AdNetWorkConfigs;
    std::vector<std::string> RemotedConfigsUri; // configuration server addresses, tried in order
    std::int64_t DelayFetchConfig = 0;          // seconds between two successful fetches
    std::string NewUpdateAppUri;                // carried and cached only
    std::int32_t AppVersion = 0;                // carried and cached only

    bool operator==(const AppRemotedConfigs&) const = default;

    // Reads the JSON form. Members absent from the text keep their empty value; members the
    // record does not have are ignored. Text that is not a JSON object, or a member of the wrong
    // kind (an address that is not text, a fractional or out-of-range number), makes the whole
    // text unreadable: false, error says why, and out is left as it was.
    static bool TryFromJson(const std::string& text, AppRemotedConfigs& out, std::string* error = nullptr);
    // The same from a document already read.
    static bool TryFromJson(const nlohmann::json& doc, AppRemotedConfigs& out, std::string* error = nullptr);

    // Reads the JSON form; unreadable text logs a warning ("Ad configuration: ...; using the
    // defaults") and gives the empty record.
    static AppRemotedConfigs FromJson(const std::string& text);

    // The JSON form with every member written.
    std::string ToJson() const;
};

// Told once a configuration is installed (the configuration host calls it; the ad bootstrap
// implements it).
class IAppConfigsLoaded {
public:
    virtual ~IAppConfigsLoaded() = default;
    virtual void OnConfigsLoaded(const AppRemotedConfigs& appRemotedConfigs) = 0;
};

} // namespace ZAdService
