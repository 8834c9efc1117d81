#pragma once
// A typed persistent setting bound to one key and its default; every read goes to the store and
// every write is flushed at once.
#include <string>

template <class T> class ISettingStorage {
public:
    virtual ~ISettingStorage() = default;
    virtual T Value() const = 0;
    virtual void SetValue(const T& value) = 0;
};

// The reader and writer of one value type.
template <class T> class IStorableSetting {
public:
    virtual ~IStorableSetting() = default;
    virtual T Get(const std::string& key, const T& defaultValue) = 0;
    virtual void Set(const std::string& key, const T& value) = 0;
};
