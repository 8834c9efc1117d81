#include "Game/Configs/RemoteSettings.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "Engine/Base/Log.h"
#include "Engine/Services/DataFolder.h"
#include "Engine/Services/JsonText.h"
#include "Engine/Services/Resources.h"
#include "Game/Configs/RemotedConfigsLoader.h"
#include "Game/WebServices/WebRequestService.h"

namespace {

bool ReadSeconds(const nlohmann::json& doc, const char* name, double& out, std::string& why) {
    auto it = doc.find(name);
    if (it == doc.end()) return true;
    if (!it->is_number() || !(it->get<double>() > 0) || it->get<double>() > 600) {
        why = std::string("\"") + name + "\" must be a number of seconds above 0 and at most 600";
        return false;
    }
    out = it->get<double>();
    return true;
}

bool ReadText(const nlohmann::json& doc, const char* name, std::string& out, std::string& why) {
    auto it = doc.find(name);
    if (it == doc.end() || it->is_null()) return true;
    if (!it->is_string()) {
        why = std::string("\"") + name + "\" must be text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

} // namespace

bool RemoteSettings::Parse(const std::string& text, RemoteSettings& out, std::string& why) {
    std::string parseWhy;
    const auto doc = Engine::ParseJson(text, parseWhy);
    if (doc.is_discarded() || !doc.is_object()) {
        why = doc.is_discarded() ? parseWhy : "expected a JSON object";
        return false;
    }
    RemoteSettings s;
    if (auto it = doc.find("initialConfiguration"); it != doc.end()) {
        if (!it->is_object()) {
            why = "\"initialConfiguration\" must be an object";
            return false;
        }
        std::string recordWhy;
        if (!ZAdService::AppRemotedConfigs::TryFromJson(*it, s.initialConfiguration, &recordWhy)) {
            why = "\"initialConfiguration\": " + recordWhy;
            return false;
        }
        // The first addresses obey the rules of every fetched list; an empty list means no fetch.
        const auto& initial = s.initialConfiguration;
        std::string ruleWhy;
        if (!initial.RemotedConfigsUri.empty() && !ZAdService::RemotedConfigsLoader::IsAcceptable(initial, &ruleWhy)) {
            why = "\"initialConfiguration\": " + ruleWhy;
            return false;
        }
        if (initial.DelayFetchConfig < 0 ||
            initial.DelayFetchConfig > ZAdService::RemotedConfigsLoader::MaxDelayFetchConfig) {
            why = "\"initialConfiguration\": DelayFetchConfig is outside 0 to 30 days";
            return false;
        }
    }
    if (!ReadText(doc, "pinnedCertificate", s.pinnedCertificate, why) ||
        !ReadText(doc, "cipherKeyFile", s.cipherKeyFile, why) ||
        !ReadSeconds(doc, "requestTimeoutSeconds", s.requestTimeoutSeconds, why) ||
        !ReadSeconds(doc, "fetchDeadlineSeconds", s.fetchDeadlineSeconds, why))
        return false;
    out = std::move(s);
    return true;
}

RemoteSettings RemoteSettings::Load() {
    RemoteSettings settings;
    std::string text, source;
    const std::string local = Engine::DataFolder::FilePath(FileName);
    Engine::FileReadError error;
    std::optional<std::string> own = Engine::ReadTextFile(local, &error);
    if (!own && error.problem != Engine::FileProblem::Missing)
        Engine::Log::Warning("Remote configuration: " + local + " is " + error.reason +
                             "; using the shipped remote.json");
    if (own) {
        text = std::move(*own);
        source = local;
    } else if (auto asset = Engine::Resources::ReadText(FileName)) {
        text = *asset;
        source = Engine::Resources::FullPath(FileName);
    } else {
        Engine::Log::Error("Remote configuration: no remote.json; starting without a configuration server");
        return settings;
    }
    std::string why;
    if (!Parse(text, settings, why))
        Engine::Log::Error("Remote configuration: " + source + " is unusable (" + why +
                           "); starting without a configuration server");
    return settings;
}

std::string RemoteSettings::CipherKeyPath() const {
    if (cipherKeyFile.empty()) return {};
    if (std::filesystem::path(cipherKeyFile).is_absolute()) return cipherKeyFile;
    return Engine::DataFolder::FilePath(cipherKeyFile);
}
