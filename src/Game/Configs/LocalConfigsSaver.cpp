#include "Game/Configs/LocalConfigsSaver.h"

#include "Engine/Base/Clock.h"
#include "Engine/Base/Log.h"
#include "Engine/Services/KeyValueStore.h"
#include "Game/Configs/RemotedConfigsLoader.h"
#include "Game/RSA/CryptoGraphy.h"
#include "Game/RSA/CypherUtil.h"

#include <charconv>
#include <cmath>
#include <exception>

namespace ZAdService {

// Looked up once, inactive children presumably aside from no special case; loading before Awake
// would treat the text as plain.
void LocalConfigsSaver::Awake() { _isEncrypted = GetComponentInChildren<CryptoGraphy>(true) != nullptr; }

bool LocalConfigsSaver::LoadLastConfig(AppRemotedConfigs& remotedConfigs) {
    remotedConfigs = AppRemotedConfigs();
    Engine::KeyValueStore& store = Engine::KeyValueStore::Default();
    if (!store.HasKey(_configKeySaved)) return false;
    try {
        std::string text = store.GetString(_configKeySaved, "");
        if (_isEncrypted) text = Cryptography::CypherUtil::Decrypt(text);
        if (text.empty()) return false;
        AppRemotedConfigs read;
        std::string why;
        if (!AppRemotedConfigs::TryFromJson(text, read, &why) || !RemotedConfigsLoader::IsAcceptable(read, &why)) {
            Engine::Log::Warning("Remote configuration: the cached configuration is unusable (" + why +
                                 "); deleting it");
            ClearSaved();
            return false;
        }
        remotedConfigs = std::move(read);
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Warning(std::string("Remote configuration: the cached configuration is unreadable (") + e.what() +
                             "); deleting it");
        ClearSaved();
        return false;
    }
}

std::int64_t LocalConfigsSaver::GetLastFetchConfigTime() {
    const std::string text = Engine::KeyValueStore::Default().GetString(_configTimeKeySaved, "");
    // Whole text only; anything else (damaged, out of range) counts as never fetched.
    std::int64_t value = 0;
    // "17" gives 17, but "17x" stops before the end and gives 0, as does an empty text.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

void LocalConfigsSaver::SaveLastConfig(const std::string& data) {
    Engine::KeyValueStore& store = Engine::KeyValueStore::Default();
    const auto now = static_cast<std::int64_t>(std::floor(Engine::Clock::UtcNow()));
    store.SetString(_configKeySaved, data);
    store.SetString(_configTimeKeySaved, std::to_string(now));
    // Flushed after both keys are set, so the text and its time are written out together.
    store.Flush();
}

// The time goes along with the text; GetLastFetchConfigTime then reports 0, the same as never
// fetched.
void LocalConfigsSaver::ClearSaved() {
    Engine::KeyValueStore& store = Engine::KeyValueStore::Default();
    store.DeleteKey(_configKeySaved);
    store.DeleteKey(_configTimeKeySaved);
}

} // namespace ZAdService
