#pragma once
#include "ZFramework/Core/ISocialManager.h"

namespace ZFramework::Implement {
// The container's games-services manager; the game talks to its services layer directly.
class SocialManager : public ISocialManager {};
} // namespace ZFramework::Implement
