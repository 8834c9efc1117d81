/*
 * Typed reads and writes go straight to the engine's default key-value store, so separate
 * GameSetting objects see the same values under the same key. Methods that change the store make
 * the change first and flush second. The MakeStorage overloads bundle a key and a default with the
 * storable for their type and leave the building to the CreateStorage template.
 */
#include "ZFramework/Implement/GameSetting.h"

#include "Engine/Services/KeyValueStore.h"

namespace ZFramework::Implement {

Engine::KeyValueStore& GameSetting::Store() { return Engine::KeyValueStore::Default(); }

int GameSetting::GetInt(const std::string& key, int defaultValue) { return Store().GetInt(key, defaultValue); }

void GameSetting::SetInt(const std::string& key, int value) {
    Engine::KeyValueStore& store = Store();
    store.SetInt(key, value);
    // The flush follows the write so that it covers the new value. Setting ten keys therefore
    // flushes ten times.
    store.Flush();
}

float GameSetting::GetFloat(const std::string& key, float defaultValue) { return Store().GetFloat(key, defaultValue); }

void GameSetting::SetFloat(const std::string& key, float value) {
    Engine::KeyValueStore& store = Store();
    store.SetFloat(key, value);
    store.Flush();
}

bool GameSetting::GetBool(const std::string& key, bool defaultValue) {
    // The default is turned into 1 or 0 to go through the same comparison: a default of true
    // becomes 1, and 1 == 1 gives true. A stored 2 reads as false even when the default is true.
    return Store().GetInt(key, defaultValue ? 1 : 0) == 1;
}

// SetInt does the flush, so none is needed here.
void GameSetting::SetBool(const std::string& key, bool value) { SetInt(key, value ? 1 : 0); }

std::string GameSetting::GetStr(const std::string& key, const std::string& defaultValue) {
    return Store().GetString(key, defaultValue);
}

void GameSetting::SetStr(const std::string& key, const std::string& value) {
    Engine::KeyValueStore& store = Store();
    store.SetString(key, value);
    store.Flush();
}

void GameSetting::Clear() {
    Engine::KeyValueStore& store = Store();
    // The store is shared, so this also drops keys that were written to it by other code.
    store.DeleteAll();
    store.Flush();
}

bool GameSetting::HasKey(const std::string& key) { return Store().HasKey(key); }

void GameSetting::Remove(const std::string& key) {
    Engine::KeyValueStore& store = Store();
    store.DeleteKey(key);
    store.Flush();
}

std::shared_ptr<ISettingStorage<int>> GameSetting::MakeStorage(const std::string& key, int defaultValue) {
    // The type of the default picks the overload: 0 gives an int storage, 0.0f a float one. Each
    // storage gets a handler of its own.
    return CreateStorage<int>(key, defaultValue, std::make_shared<IntSettingStorable>());
}

std::shared_ptr<ISettingStorage<float>> GameSetting::MakeStorage(const std::string& key, float defaultValue) {
    return CreateStorage<float>(key, defaultValue, std::make_shared<FloatSettingStorable>());
}

std::shared_ptr<ISettingStorage<bool>> GameSetting::MakeStorage(const std::string& key, bool defaultValue) {
    return CreateStorage<bool>(key, defaultValue, std::make_shared<BoolSettingStorable>());
}

std::shared_ptr<ISettingStorage<std::string>> GameSetting::MakeStorage(const std::string& key,
                                                                       std::string defaultValue) {
    return CreateStorage<std::string>(key, std::move(defaultValue), std::make_shared<StringSettingStorable>());
}

} // namespace ZFramework::Implement
