/*
 * Keeps the framework's container and debug state in one process-wide record, built on demand.
 * Getters and setters go through Frame() first, so the container exists before the log mode or
 * debug flag is read or changed. Setting the debug flag also replaces the log mode.
 */
#include "ZFramework/Implement/ZF.h"
#include "Engine/Base/ProcessState.h"

#include "ZFramework/Implement/AdManager.h"
#include "ZFramework/Implement/AssetManager.h"
#include "ZFramework/Implement/ComponentManager.h"
#include "ZFramework/Implement/EventManager.h"
#include "ZFramework/Implement/Media/MediaSourceObject.h"
#include "ZFramework/Implement/Media/SoundFXManager.h"
#include "ZFramework/Implement/ObjectManager.h"
#include "ZFramework/Implement/ZFrame.h"

namespace {

struct FacadeState {
    std::shared_ptr<IZFrame> frame;
    ZF::LogMode logMode = ZF::LogMode::None;
    bool isDebug = false;
};

// A function-local static is built on the first call, so it is ready even for code running during
// static initialization.
FacadeState& State() {
    static FacadeState state;
    return state;
}

} // namespace

const std::shared_ptr<IZFrame>& ZF::Frame() {
    FacadeState& s = State();
    // The pointer is assigned only after the constructor returns, so that constructor must not
    // call Frame() again: it would still find it empty.
    if (!s.frame) s.frame = std::make_shared<ZFramework::Implement::ZFrame>();
    return s.frame;
}

ZF::LogMode ZF::LogLevel() {
    Frame();
    return State().logMode;
}

void ZF::SetLogLevel(LogMode mode) {
    const std::shared_ptr<ILoggerManager>& logger = LG();
    State().logMode = mode;
    // Each switch follows its own bit: mode 5 (1 + 4) turns info and error on, warning and assert
    // off.
    const int bits = static_cast<int>(mode);
    logger->SetEnableLogAssert((bits & static_cast<int>(LogMode::Assert)) != 0);
    logger->SetEnableLogInfo((bits & static_cast<int>(LogMode::Info)) != 0);
    logger->SetEnableLogWarning((bits & static_cast<int>(LogMode::Warning)) != 0);
    logger->SetEnableLogError((bits & static_cast<int>(LogMode::Error)) != 0);
}

bool ZF::IsDebug() {
    Frame();
    return State().isDebug;
}

void ZF::SetIsDebug(bool debug) {
    Frame();
    State().isDebug = debug;
    SetLogLevel(debug ? static_cast<LogMode>(15) : LogMode::None);
}

void ZF::Reset() {
    using namespace ZFramework::Implement;
    State() = FacadeState{};
    EventManager().ClearAllEvent();
    ComponentManager::ResetRegistry();
    ObjectManager::ResetPools();
    AdManager::ResetRegistry();
    SoundFXManager::ResetPlayers();
    MediaSourceObject::Reset();
    AssetManager::ResetState();
}

namespace {
// The variable exists so that its initializer registers Reset during static initialization.
[[maybe_unused]] const bool registeredReset =
    Engine::ProcessState::Register("ZF", &ZF::Reset, Engine::ProcessState::Layer::Framework);
} // namespace
