#pragma once
// The games-services stand-in's settings with one answer changed, as the next request meets them.
#include <string>

#include "Platform/GamesServices/GamesPlatform.h"

namespace GamesServicesTest {

inline void SetLogin(const std::string& login) {
    auto s = Platform::GamesServices::GamesPlatform::settings();
    s.loginName = login;
    Platform::GamesServices::GamesPlatform::SetSettings(s);
}

inline void SetSignIn(Platform::GamesServices::SignInAnswer answer) {
    auto s = Platform::GamesServices::GamesPlatform::settings();
    s.signIn = answer;
    Platform::GamesServices::GamesPlatform::SetSettings(s);
}

} // namespace GamesServicesTest
