#pragma once
// Fetches a new configuration from the configuration server when the cached one is old enough:
// the addresses of the current configuration are tried in order until one gives a text that
// checks, opens and reads; that one becomes the current configuration and the cache. A whole
// fetch has a deadline, so a server that never answers cannot hold the loading screen.
#include "Engine/Runtime/Behaviour.h"
#include "Game/Configs/IAppConfigs.h"

#include <string>

namespace ZAdService {

class IWebRequestService;

class RemotedConfigsLoader : public Engine::Behaviour, public IRemotedConfigLoader {
public:
    static constexpr std::int64_t MaxDelayFetchConfig = 30LL * 24 * 3600;

    double fetchDeadlineSeconds = 20; // real time from the first request to giving up

    void LoadNewConfig() override;
    bool IsDone() const override { return _isDone; }
    bool HasSigned() const override { return _hasSigned; }

    // A fetched text without its surrounding blanks and its leading "$" (which marks a signed
    // configuration: marked says whether it was there).
    static std::string Unwrap(const std::string& text, bool& marked);
    // The shape check of a fetched text, before anything is opened: an optional leading "$",
    // then three Base64 parts joined by "-" when enciphered, or a JSON object when not.
    static bool IsValid(const std::string& text, bool encrypted);
    // A configuration the game may run on: at least one address, every one https://, a fetch
    // interval from 0 to 30 days. why (when given) says what is wrong.
    static bool IsAcceptable(const AppRemotedConfigs& configs, std::string* why = nullptr);

    // Installs a fetched text; false when it does not open, read or pass IsAcceptable.
    bool ParseRemoteConfigs(const std::string& text);

protected:
    void Awake() override;

private:
    Engine::Routine FetchRoutine();
    IWebRequestService* WebService() const;
    ILocalConfigSaver* Saver() const;
    IAppConfigs* App() const;

    bool _isEncryptedData = false;
    bool _isDone = false;
    bool _hasSigned = false;
    Engine::RoutineHandle _fetch;
};

} // namespace ZAdService
