#pragma once
// Typed reads and writes of the persistent key-value store, and setting objects bound to a key.
#include "ZFramework/Core/ISettingStorage.h"
#include "ZFramework/Core/TypeName.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

class IGameSetting {
public:
    virtual ~IGameSetting() = default;

    virtual int GetInt(const std::string& key, int defaultValue) = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual float GetFloat(const std::string& key, float defaultValue) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual bool GetBool(const std::string& key, bool defaultValue) = 0;
    virtual void SetBool(const std::string& key, bool value) = 0;
    virtual std::string GetStr(const std::string& key, const std::string& defaultValue) = 0;
    virtual void SetStr(const std::string& key, const std::string& value) = 0;

    // A setting object for int, float, bool or std::string; any other type is refused at run time
    // (std::runtime_error) and the caller supplies its own reader and writer instead.
    template <class T> std::shared_ptr<ISettingStorage<T>> CreateStorage(const std::string& key, T defaultValue) {
        if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, bool> ||
                      std::is_same_v<T, std::string>) {
            return MakeStorage(key, std::move(defaultValue));
        } else {
            throw std::runtime_error("Type '" + ZFramework::TypeName<T>() +
                                     "' can not create storage. (only: int, float, bool, string). Use  "
                                     "CreateStorage<T>(string key, T defalutValue, IStorableSetting<T> "
                                     "storageHandler) instead.");
        }
    }

protected:
    // A new setting object with a new reader and writer of the matching type.
    virtual std::shared_ptr<ISettingStorage<int>> MakeStorage(const std::string& key, int defaultValue) = 0;
    virtual std::shared_ptr<ISettingStorage<float>> MakeStorage(const std::string& key, float defaultValue) = 0;
    virtual std::shared_ptr<ISettingStorage<bool>> MakeStorage(const std::string& key, bool defaultValue) = 0;
    virtual std::shared_ptr<ISettingStorage<std::string>> MakeStorage(const std::string& key,
                                                                      std::string defaultValue) = 0;
};
