/*
 * Shares out the framework's managers by interface, so callers don't depend on the concrete
 * classes. The constructor fills the pointers, the accessors lend them and the setters swap them.
 * ZF keeps one such container and reaches its managers through these accessors.
 */
#pragma once
// The service container: makes the ten managers once, in a fixed order, and keeps them. The
// setters replace a manager (nothing in the game calls them).
#include "ZFramework/Core/IZFrame.h"

namespace ZFramework::Implement {

class ZFrame : public IZFrame {
public:
    ZFrame();

    // The accessors return a reference to the member, which costs no reference count but shows a
    // later replacement at once. A caller that must keep the same manager across a replacement has
    // to copy the pointer.
    const std::shared_ptr<IComponentManager>& ComponentManager() const override { return _componentManager; }
    const std::shared_ptr<IAssetManager>& AssetManager() const override { return _assetManager; }
    const std::shared_ptr<IObjectManager>& ObjectManager() const override { return _objectManager; }
    const std::shared_ptr<IEventManager>& EventManager() const override { return _eventManager; }
    const std::shared_ptr<IGameSetting>& GameSetting() const override { return _gameSetting; }
    const std::shared_ptr<IAdManager>& AdManager() const override { return _adManager; }
    const std::shared_ptr<IUIManager>& UIManager() const override { return _uiManager; }
    const std::shared_ptr<ILoggerManager>& LoggerManager() const override { return _loggerManager; }
    const std::shared_ptr<ISocialManager>& SocialManager() const override { return _socialManager; }
    const std::shared_ptr<IMediaManager>& MediaManager() const override { return _mediaManager; }

    // A setter drops the container's share of the old manager, which is destroyed when no one else
    // holds it. Null is stored as given, and the accessor then returns null.
    void SetComponentManager(std::shared_ptr<IComponentManager> m) { _componentManager = std::move(m); }
    void SetAssetManager(std::shared_ptr<IAssetManager> m) { _assetManager = std::move(m); }
    void SetObjectManager(std::shared_ptr<IObjectManager> m) { _objectManager = std::move(m); }
    void SetEventManager(std::shared_ptr<IEventManager> m) { _eventManager = std::move(m); }
    void SetGameSetting(std::shared_ptr<IGameSetting> m) { _gameSetting = std::move(m); }
    void SetAdManager(std::shared_ptr<IAdManager> m) { _adManager = std::move(m); }
    void SetUIManager(std::shared_ptr<IUIManager> m) { _uiManager = std::move(m); }
    void SetLoggerManager(std::shared_ptr<ILoggerManager> m) { _loggerManager = std::move(m); }
    void SetSocialManager(std::shared_ptr<ISocialManager> m) { _socialManager = std::move(m); }
    void SetMediaManager(std::shared_ptr<IMediaManager> m) { _mediaManager = std::move(m); }

private:
    // Members are released in reverse order of declaration, the media manager first and the asset
    // manager last. This is independent of the order in which the constructor makes them.
    std::shared_ptr<IAssetManager> _assetManager;
    std::shared_ptr<IComponentManager> _componentManager;
    std::shared_ptr<IObjectManager> _objectManager;
    std::shared_ptr<IEventManager> _eventManager;
    std::shared_ptr<IUIManager> _uiManager;
    std::shared_ptr<IGameSetting> _gameSetting;
    std::shared_ptr<IAdManager> _adManager;
    std::shared_ptr<ILoggerManager> _loggerManager;
    std::shared_ptr<ISocialManager> _socialManager;
    std::shared_ptr<IMediaManager> _mediaManager;
};

} // namespace ZFramework::Implement
