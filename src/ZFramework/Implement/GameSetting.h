#pragma once
// The framework's setting store over the engine's persistent key-value store. No state of its
// own: every read asks the store, every write is flushed before it returns. Booleans are the
// integers 1 and 0; only a stored 1 reads as true.
#include "ZFramework/Core/IGameSetting.h"
#include "ZFramework/Implement/SettingStorage.h"

namespace Engine {
class KeyValueStore;
}

namespace ZFramework::Implement {

class GameSetting : public IGameSetting {
public:
    int GetInt(const std::string& key, int defaultValue) override;
    void SetInt(const std::string& key, int value) override;
    float GetFloat(const std::string& key, float defaultValue) override;
    void SetFloat(const std::string& key, float value) override;
    bool GetBool(const std::string& key, bool defaultValue) override;
    void SetBool(const std::string& key, bool value) override;
    std::string GetStr(const std::string& key, const std::string& defaultValue) override;
    void SetStr(const std::string& key, const std::string& value) override;

    void Clear();
    bool HasKey(const std::string& key);
    void Remove(const std::string& key);

    using IGameSetting::CreateStorage;
    // Any type, read and written only through the given handler.
    template <class T>
    std::shared_ptr<ISettingStorage<T>> CreateStorage(const std::string& key, T defalutValue,
                                                      std::shared_ptr<IStorableSetting<T>> storageHandler) {
        return std::make_shared<SettingStorage<T>>(std::move(storageHandler), key, std::move(defalutValue));
    }

protected:
    std::shared_ptr<ISettingStorage<int>> MakeStorage(const std::string& key, int defaultValue) override;
    std::shared_ptr<ISettingStorage<float>> MakeStorage(const std::string& key, float defaultValue) override;
    std::shared_ptr<ISettingStorage<bool>> MakeStorage(const std::string& key, bool defaultValue) override;
    std::shared_ptr<ISettingStorage<std::string>> MakeStorage(const std::string& key,
                                                              std::string defaultValue) override;

private:
    static Engine::KeyValueStore& Store();
};

} // namespace ZFramework::Implement
