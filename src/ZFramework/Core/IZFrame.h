/*
 * Gives access to each manager through a pure virtual getter that returns a const reference to a
 * shared pointer. A caller can use the manager directly, or copy the pointer to share ownership,
 * but cannot replace it through the reference.
 */
#pragma once
// The service container: the ten managers, created once and kept for the process.
#include "ZFramework/Core/IAdManager.h"
#include "ZFramework/Core/IAssetManager.h"
#include "ZFramework/Core/IComponentManager.h"
#include "ZFramework/Core/IEventManager.h"
#include "ZFramework/Core/IGameSetting.h"
#include "ZFramework/Core/ILoggerManager.h"
#include "ZFramework/Core/IMediaManager.h"
#include "ZFramework/Core/IObjectManager.h"
#include "ZFramework/Core/ISocialManager.h"
#include "ZFramework/Core/IUIManager.h"

#include <memory>

class IZFrame {
public:
    virtual ~IZFrame() = default;
    // An implementation must return a pointer it stores, since a reference to a temporary would
    // dangle. The const covers the pointer, not the manager, whose non-const methods stay
    // callable.
    virtual const std::shared_ptr<IComponentManager>& ComponentManager() const = 0;
    virtual const std::shared_ptr<IAssetManager>& AssetManager() const = 0;
    virtual const std::shared_ptr<IObjectManager>& ObjectManager() const = 0;
    virtual const std::shared_ptr<IEventManager>& EventManager() const = 0;
    virtual const std::shared_ptr<IGameSetting>& GameSetting() const = 0;
    virtual const std::shared_ptr<IAdManager>& AdManager() const = 0;
    virtual const std::shared_ptr<IUIManager>& UIManager() const = 0;
    virtual const std::shared_ptr<ILoggerManager>& LoggerManager() const = 0;
    virtual const std::shared_ptr<ISocialManager>& SocialManager() const = 0;
    virtual const std::shared_ptr<IMediaManager>& MediaManager() const = 0;
};
