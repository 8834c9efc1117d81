/*
 * Carries reads and writes of int, float, bool and string settings to the matching typed calls of
 * ZF::GS(). The facade is asked again on each call and nothing is kept here, so a first read or
 * write may build the framework's container, and calls made after ZF::Reset reach the new
 * container.
 */
#include "ZFramework/Implement/SettingStorage.h"

#include "ZFramework/Implement/ZF.h"

namespace ZFramework {

int IntSettingStorable::Get(const std::string& key, const int& defaultValue) {
    return ZF::GS()->GetInt(key, defaultValue);
}
void IntSettingStorable::Set(const std::string& key, const int& value) { ZF::GS()->SetInt(key, value); }

float FloatSettingStorable::Get(const std::string& key, const float& defaultValue) {
    return ZF::GS()->GetFloat(key, defaultValue);
}
void FloatSettingStorable::Set(const std::string& key, const float& value) { ZF::GS()->SetFloat(key, value); }

bool BoolSettingStorable::Get(const std::string& key, const bool& defaultValue) {
    return ZF::GS()->GetBool(key, defaultValue);
}
void BoolSettingStorable::Set(const std::string& key, const bool& value) { ZF::GS()->SetBool(key, value); }

std::string StringSettingStorable::Get(const std::string& key, const std::string& defaultValue) {
    return ZF::GS()->GetStr(key, defaultValue);
}
void StringSettingStorable::Set(const std::string& key, const std::string& value) { ZF::GS()->SetStr(key, value); }

} // namespace ZFramework
