#pragma once
#include "ZFramework/Core/IUIManager.h"

namespace ZFramework::Implement {
// The container's screen manager; it declares no operations (screens are the game's own).
class UIManager : public IUIManager {};
} // namespace ZFramework::Implement
