#include "Game/Configs/RemotedConfigsLoader.h"

#include "Engine/Base/Clock.h"
#include "Engine/Base/Log.h"
#include "Engine/Services/JsonText.h"
#include "Game/RSA/CryptoGraphy.h"
#include "Game/RSA/CypherUtil.h"
#include "Game/WebServices/IWebRequestService.h"
#include "Game/WebServices/WebRequestService.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>

namespace ZAdService {

namespace {

// Text made only of blanks must return early: substr with npos as its start would throw.
std::string Trim(const std::string& s) {
    const char* ws = " \t\r\n\f\v";
    const size_t a = s.find_first_not_of(ws);
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(ws) - a + 1);
}

// Empty parts are kept, so "a--b" gives three parts and text without a dash gives one. IsValid
// counts on this when it checks the number and length of the parts.
std::vector<std::string> SplitDash(const std::string& s) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t dash = s.find('-', start);
        parts.push_back(s.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
        if (dash == std::string::npos) return parts;
        start = dash + 1;
    }
}

// ^[a-zA-Z0-9\+/]*={0,2}$
bool IsBase64Text(const std::string& s) {
    size_t end = s.size();
    for (int i = 0; i < 2 && end > 0 && s[end - 1] == '='; ++i) --end;
    for (size_t i = 0; i < end; ++i) {
        const char c = s[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/'))
            return false;
    }
    return true;
}

} // namespace

// Decryption is switched on by the presence of a CryptoGraphy component, looked up here and
// remembered; one attached later goes unnoticed.
void RemotedConfigsLoader::Awake() { _isEncryptedData = GetComponentInChildren<CryptoGraphy>(true) != nullptr; }

// These three are looked up at each use and may give null, so callers test the result.
IWebRequestService* RemotedConfigsLoader::WebService() const { return GetComponentInChildren<IWebRequestService>(); }
ILocalConfigSaver* RemotedConfigsLoader::Saver() const { return GetComponent<ILocalConfigSaver>(); }
IAppConfigs* RemotedConfigsLoader::App() const { return GetComponent<IAppConfigs>(); }

void RemotedConfigsLoader::LoadNewConfig() {
    _isDone = false;
    IAppConfigs* app = App();
    if (app && WebService() && !app->Configs().RemotedConfigsUri.empty()) {
        const auto now = static_cast<std::int64_t>(std::floor(Engine::Clock::UtcNow()));
        ILocalConfigSaver* saver = Saver();
        // Without a saver the last fetch counts as time 0. With a delay of 3600 and a last fetch
        // at 10000, a load at 13599 is skipped and one at 13600 goes ahead.
        const std::int64_t last = saver ? saver->GetLastFetchConfigTime() : 0;
        // A fetch time in the future (the device clock was set back since) would stop every
        // later fetch until that time; it counts as due.
        if (last > now || now - last >= app->Configs().DelayFetchConfig) {
            // An earlier fetch is stopped first, so two routines never compete to install a
            // configuration and raise _isDone.
            StopRoutine(_fetch);
            _fetch = StartRoutine(FetchRoutine());
            // From here the routine is responsible for raising _isDone. Without a valid handle,
            // control falls through and raises it at once, so that a waiting caller is not stuck.
            if (_fetch) return;
        }
    }
    _isDone = true;
}

Engine::Routine RemotedConfigsLoader::FetchRoutine() {
    co_await Engine::WaitSeconds{1.0};
    IAppConfigs* app = App();
    const std::vector<std::string> uris = app ? app->Configs().RemotedConfigsUri : std::vector<std::string>();
    // Wall time: the transfers' own timeouts run on it too, whatever the frame clock does.
    using WallClock = std::chrono::steady_clock;
    const WallClock::time_point deadline = WallClock::now() + std::chrono::duration_cast<WallClock::duration>(
                                                                  std::chrono::duration<double>(fetchDeadlineSeconds));
    for (const std::string& uri : uris) {
        IWebRequestService* web = WebService();
        if (!web) break;
        bool outOfTime = WallClock::now() >= deadline;
        ResultRoutine request = outOfTime ? ResultRoutine() : web->SendRequest(RequestMethods::Get, uri, {}, "");
        ResultData result;
        while (!outOfTime && request.MoveNext()) {
            result = request.Current();
            if (request.HasOutcome()) break;
            if (WallClock::now() >= deadline) {
                request.Cancel();
                outOfTime = true;
                break;
            }
            co_await Engine::NextFrame{};
        }
        if (outOfTime) {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%g", fetchDeadlineSeconds);
            Engine::Log::Warning(std::string("Remote configuration: no configuration within ") + seconds +
                                 " s; going on with the configuration in hand");
            break;
        }
        if (result.IsError) {
            Engine::Log::Info("Remote configuration: " + uri + " failed: " + result.Data);
            continue;
        }
        if (!IsValid(result.Data, _isEncryptedData)) {
            Engine::Log::Info("Remote configuration: " + uri + " sent a text that is not a configuration");
            continue;
        }
        if (ParseRemoteConfigs(result.Data)) break;
    }
    _isDone = true;
}

std::string RemotedConfigsLoader::Unwrap(const std::string& text, bool& marked) {
    // Trimmed on both sides of the mark, so " $ abc " gives "abc" with marked true. Only one
    // leading "$" is removed.
    std::string t = Trim(text);
    marked = !t.empty() && t[0] == '$';
    return marked ? Trim(t.substr(1)) : t;
}

bool RemotedConfigsLoader::IsValid(const std::string& text, bool encrypted) {
    bool marked = false;
    const std::string t = Unwrap(text, marked);
    if (t.empty()) return false;
    if (!encrypted) {
        std::string why;
        const auto doc = Engine::ParseJson(t, why);
        return !doc.is_discarded() && doc.is_object();
    }
    if (t.find('-') == std::string::npos) return false;
    // The Base64 alphabet accepted here has no "-", so a dash can only be a separator.
    const std::vector<std::string> parts = SplitDash(t);
    if (parts.size() != 3) return false;
    // Base64 comes in groups of four characters, so each part needs at least one whole group.
    for (const std::string& p : parts)
        if (p.size() < 4 || p.size() % 4 != 0 || !IsBase64Text(p)) return false;
    return true;
}

bool RemotedConfigsLoader::IsAcceptable(const AppRemotedConfigs& configs, std::string* why) {
    auto fail = [why](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    if (configs.RemotedConfigsUri.empty()) return fail("no server address");
    for (const std::string& uri : configs.RemotedConfigsUri)
        if (!WebRequestService::IsHttpsAddress(uri)) return fail("an address that is not https: " + uri);
    // Both ends are allowed: 0 passes, and so does 2592000 seconds.
    if (configs.DelayFetchConfig < 0 || configs.DelayFetchConfig > MaxDelayFetchConfig)
        return fail("DelayFetchConfig " + std::to_string(configs.DelayFetchConfig) + " is outside 0 to 30 days");
    return true;
}

bool RemotedConfigsLoader::ParseRemoteConfigs(const std::string& text) {
    bool marked = false;
    try {
        // Unwrapped once, so the cache holds exactly what was opened.
        const std::string received = Unwrap(text, marked);
        const std::string json = _isEncryptedData ? Cryptography::CypherUtil::Decrypt(received) : received;
        if (json.empty()) return false;
        AppRemotedConfigs configs;
        std::string why;
        if (!AppRemotedConfigs::TryFromJson(json, configs, &why) || !IsAcceptable(configs, &why)) {
            Engine::Log::Warning("Remote configuration: the fetched configuration is unusable (" + why +
                                 "); keeping the one in hand");
            return false;
        }
        IAppConfigs* app = App();
        if (!app) return false;
        app->ApplyNewRemotedConfigs(configs);
        if (ILocalConfigSaver* saver = Saver()) saver->SaveLastConfig(received);
        // Only an installed configuration may switch the pictures for good.
        if (marked) _hasSigned = true;
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Warning(std::string("Remote configuration: the fetched configuration could not be installed (") +
                             e.what() + ")");
        return false;
    }
}

} // namespace ZAdService
