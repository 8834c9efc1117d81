/*
 * Ties a key and a default to a handler that does the typed reading and writing. A setting holds
 * no current value: reads and writes pass straight through to the handler, so two settings with
 * the same key and handler address the same entry.
 */
#pragma once
// Setting objects and the readers/writers of the four stored types (these go through ZF::GS()).
#include "ZFramework/Core/ISettingStorage.h"

#include <memory>
#include <string>
#include <utility>

namespace ZFramework {

template <class T> class SettingStorage : public ISettingStorage<T> {
public:
    // The handler must not be null, as Value and SetValue use it unchecked. It is shared, so one
    // handler can serve many settings, told apart by their keys.
    SettingStorage(std::shared_ptr<IStorableSetting<T>> storeHandler, std::string key, T defaultValue)
        : DefaultValue(std::move(defaultValue)), _storeHandler(std::move(storeHandler)), _key(std::move(key)) {}

    T Value() const override { return _storeHandler->Get(_key, DefaultValue); }
    // Leaves DefaultValue alone; the default is only passed along by reads.
    void SetValue(const T& value) override { _storeHandler->Set(_key, value); }

    const std::string& Key() const { return _key; }

    // The default of the next read; may be changed at any time.
    T DefaultValue;

private:
    std::shared_ptr<IStorableSetting<T>> _storeHandler;
    std::string _key;
};

class IntSettingStorable : public IStorableSetting<int> {
public:
    int Get(const std::string& key, const int& defaultValue) override;
    void Set(const std::string& key, const int& value) override;
};

class FloatSettingStorable : public IStorableSetting<float> {
public:
    float Get(const std::string& key, const float& defaultValue) override;
    void Set(const std::string& key, const float& value) override;
};

class BoolSettingStorable : public IStorableSetting<bool> {
public:
    bool Get(const std::string& key, const bool& defaultValue) override;
    void Set(const std::string& key, const bool& value) override;
};

class StringSettingStorable : public IStorableSetting<std::string> {
public:
    std::string Get(const std::string& key, const std::string& defaultValue) override;
    void Set(const std::string& key, const std::string& value) override;
};

} // namespace ZFramework
