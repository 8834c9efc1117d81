#pragma once
// The games-services stand-in's settings with one answer changed, as the next request meets them.
#include <string>

#include "Platform/GamesServices/GamesPlatform.h"

namespace GamesServicesTest {

inline void SetLogin(const std::string& login) {
    auto s = GamesServices::GamesPlatform::settings();
    s.loginName = login;
    GamesServices::GamesPlatform::SetSettings(s);
}

inline void SetSignIn(GamesServices::SignInAnswer answer) {
    auto s = GamesServices::GamesPlatform::settings();
    s.signIn = answer;
    GamesServices::GamesPlatform::SetSettings(s);
}

} // namespace GamesServicesTest
