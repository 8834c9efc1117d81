#pragma once
// The framework's one entry point. Every manager is reached through it (ZF::GE()->RaiseEvent(...));
// the container behind it is made on first use, which must happen once the engine's resources
// can be read (from a behaviour of a loaded scene, never from a static initializer).
#include "ZFramework/Core/IZFrame.h"

#include <memory>

class ZF {
public:
    enum class LogMode : int { None = 0, Info = 1, Warning = 2, Error = 4, Assert = 8 };

    static const std::shared_ptr<IZFrame>& Frame();

    static const std::shared_ptr<IComponentManager>& GC() { return Frame()->ComponentManager(); }
    static const std::shared_ptr<IAssetManager>& GA() { return Frame()->AssetManager(); }
    static const std::shared_ptr<IEventManager>& GE() { return Frame()->EventManager(); }
    static const std::shared_ptr<IObjectManager>& GO() { return Frame()->ObjectManager(); }
    static const std::shared_ptr<IGameSetting>& GS() { return Frame()->GameSetting(); }
    static const std::shared_ptr<ILoggerManager>& LG() { return Frame()->LoggerManager(); }
    static const std::shared_ptr<IUIManager>& UI() { return Frame()->UIManager(); }
    static const std::shared_ptr<IAdManager>& AD() { return Frame()->AdManager(); }
    static const std::shared_ptr<ISocialManager>& SO() { return Frame()->SocialManager(); }
    static const std::shared_ptr<IMediaManager>& MA() { return Frame()->MediaManager(); }

    // Sets the four logger switches from the flags.
    static LogMode LogLevel();
    static void SetLogLevel(LogMode mode);
    // true: every switch on (15); false: every switch off.
    static bool IsDebug();
    static void SetIsDebug(bool debug);

    // Forgets the container and every process-wide table of the framework (events, registry,
    // pools, ad services, sound players, bundles, source pools) so the next use starts afresh.
    // For tests; the running game never calls it.
    static void Reset();
};

constexpr ZF::LogMode operator|(ZF::LogMode a, ZF::LogMode b) {
    return static_cast<ZF::LogMode>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr ZF::LogMode operator&(ZF::LogMode a, ZF::LogMode b) {
    return static_cast<ZF::LogMode>(static_cast<int>(a) & static_cast<int>(b));
}
