/*
 * Fills the container with its default managers, so that none of its pointers is null once the
 * constructor returns. ZF::Frame() stores the container only after this constructor is done, so a
 * manager's constructor must not reach for ZF: it would find no container and start building
 * another.
 */
#include "ZFramework/Implement/ZFrame.h"

#include "ZFramework/Implement/AdManager.h"
#include "ZFramework/Implement/AssetManager.h"
#include "ZFramework/Implement/ComponentManager.h"
#include "ZFramework/Implement/EventManager.h"
#include "ZFramework/Implement/GameSetting.h"
#include "ZFramework/Implement/LoggerManager.h"
#include "ZFramework/Implement/Media/MediaManager.h"
#include "ZFramework/Implement/ObjectManager.h"
#include "ZFramework/Implement/SocialManager.h"
#include "ZFramework/Implement/UIManager.h"

namespace ZFramework::Implement {

ZFrame::ZFrame() {
    // The Implement:: prefix is needed because inside the class the bare name means the accessor,
    // not the manager type.
    _objectManager = std::make_shared<Implement::ObjectManager>();
    _assetManager = std::make_shared<Implement::AssetManager>();
    _componentManager = std::make_shared<Implement::ComponentManager>();
    _eventManager = std::make_shared<Implement::EventManager>();
    _loggerManager = std::make_shared<Implement::LoggerManager>();
    _uiManager = std::make_shared<Implement::UIManager>();
    _adManager = std::make_shared<Implement::AdManager>();
    _gameSetting = std::make_shared<Implement::GameSetting>();
    _socialManager = std::make_shared<Implement::SocialManager>();
    // Last: it reads the media configuration from the resources.
    _mediaManager = std::make_shared<Implement::MediaManager>();
}

} // namespace ZFramework::Implement
