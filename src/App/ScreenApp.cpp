#include "App/ScreenApp.h"

#include <memory>

#include "Engine/Audio/AudioDevice.h"
#include "Engine/Base/Log.h"
#include "Engine/Runtime/FrameHooks.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Services/KeyValueStore.h"
#include "Engine/Services/WebRequests.h"

namespace App {

using namespace Engine;

ScreenApp::ScreenApp(const CommandLineOptions& options) : _options(options) {
    HostOptions ho;
    ho.clock = options.headless ? ClockMode::Fixed : ClockMode::RealTime;
    ho.fixedDeltaTime = options.fixedDt;
    _host = std::make_unique<Host>(ho);
    // Transfers progress once per frame; the store's checkpoints wait for a quiet moment at the
    // end of a frame instead of stalling a write.
    FrameHooks::Add(FramePhase::PlatformEvents, [] { WebRequests::Default().Poll(); });
    // Only a store someone opened: the hook alone must not create one in the data folder.
    FrameHooks::Add(FramePhase::EndOfFrame, [] {
        if (KeyValueStore::isDefaultOpen()) KeyValueStore::Default().IdleCheckpoint(Time::realtimeSinceStartupAsDouble());
    });
    ScreenOptions so;
    so.headless = options.headless;
    so.width = options.width;
    so.height = options.height;
    _window = std::make_unique<GameWindow>(so);
    // A window paces itself; the game may change the rate later.
    if (!_window->isHeadless() && Time::targetFrameRate() <= 0) Time::SetTargetFrameRate(60);
    if (_window->isHeadless()) {
        AudioDevice::Init();
        return;
    }
    // A window opens the sound output at the end of its first frame, once that frame is shown:
    // finding a driver can wait on the system for a tenth of a second, which the player would
    // see as a late window, not hear. A clip loaded before then opens it at once.
    auto hook = std::make_shared<int>(0);
    *hook = FrameHooks::Add(FramePhase::EndOfFrame, [hook] {
        AudioDevice::Init();
        FrameHooks::Remove(*hook);
    });
}

ScreenApp::~ScreenApp() {
    // Objects go first (their sources stop), then the screen, then the sound output.
    _window.reset();
    _host.reset();
    AudioDevice::Shutdown();
}

int ScreenApp::Run() {
    if (_options.headless || _window->isHeadless()) {
        if (!_options.headless) Log::Warning("Screen: no window could be opened; running headless");
        _host->Run(_options.frames);
    } else {
        _host->RunUntilQuit();
    }
    return 0;
}

} // namespace App
