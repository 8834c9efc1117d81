#pragma once
#include "ZFramework/Core/IUIManager.h"

namespace ZFramework::Implement {
// The container's screen manager; it offers nothing yet.
class UIManager : public IUIManager {};
} // namespace ZFramework::Implement
