#include "App/ScreenApp.h"

#include <memory>

#include "Engine/Audio/AudioDevice.h"
#include "Engine/Base/Log.h"
#include "Engine/Runtime/FrameHooks.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Services/KeyValueStore.h"
#include "Engine/Services/WebRequests.h"

#include <string>

namespace App {

using namespace Engine;

namespace {

// The window as the player left it, under keys of the desktop app's own.
constexpr const char* kWindowX = "desktop.window.x";
constexpr const char* kWindowY = "desktop.window.y";
constexpr const char* kWindowWidth = "desktop.window.width";
constexpr const char* kWindowHeight = "desktop.window.height";
constexpr const char* kWindowFullscreen = "desktop.window.fullscreen";
// What the command line accepts for a side; a stored size outside it is not used.
constexpr int kMinSide = 64, kMaxSide = 16384;

void RestoreWindowPlacement(ScreenOptions& so, bool sizeGiven) {
    if (sizeGiven) return; // the asked size, centred and windowed, for this run only
    KeyValueStore& store = KeyValueStore::Default();
    const int w = store.GetInt(kWindowWidth, 0), h = store.GetInt(kWindowHeight, 0);
    if (w >= kMinSide && h >= kMinSide && w <= kMaxSide && h <= kMaxSide) {
        so.width = w;
        so.height = h;
    } else if (store.HasKey(kWindowWidth)) {
        Log::Warning("Window: the stored size " + std::to_string(w) + "x" + std::to_string(h) +
                     " is not usable; using " + std::to_string(so.width) + "x" + std::to_string(so.height));
    }
    if (store.HasKey(kWindowX) && store.HasKey(kWindowY)) {
        // The window checks it against the displays: a place on none of them is ignored.
        so.positioned = true;
        so.x = store.GetInt(kWindowX, 0);
        so.y = store.GetInt(kWindowY, 0);
    }
    so.fullscreen = store.GetInt(kWindowFullscreen, 0) != 0;
}

void StoreWindowPlacement(const GameWindow& window) {
    const WindowPlacement p = window.placement();
    if (p.width <= 0 || p.height <= 0) return;
    KeyValueStore& store = KeyValueStore::Default();
    store.SetInt(kWindowWidth, p.width);
    store.SetInt(kWindowHeight, p.height);
    store.SetInt(kWindowFullscreen, p.fullscreen ? 1 : 0);
    if (p.onDisplay) {
        store.SetInt(kWindowX, p.x);
        store.SetInt(kWindowY, p.y);
    } else {
        store.DeleteKey(kWindowX);
        store.DeleteKey(kWindowY);
    }
}

} // namespace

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
        if (KeyValueStore::isDefaultOpen())
            KeyValueStore::Default().IdleCheckpoint(Time::realtimeSinceStartupAsDouble());
    });
    ScreenOptions so;
    so.headless = options.headless;
    so.width = options.width;
    so.height = options.height;
    // A window comes back where, as large as, and fullscreen or not as it was left.
    if (!options.headless) RestoreWindowPlacement(so, options.sizeGiven);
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
#ifdef __EMSCRIPTEN__
    // A page shows its canvas only once the frame's task has ended: the output opens a frame later.
    constexpr int kShownAfter = 2;
#else
    constexpr int kShownAfter = 1;
#endif
    auto hook = std::make_shared<int>(0);
    *hook = FrameHooks::Add(FramePhase::EndOfFrame, [hook, frames = 0]() mutable {
        if (++frames < kShownAfter) return;
        AudioDevice::Init();
        FrameHooks::Remove(*hook);
    });
}

ScreenApp::~ScreenApp() {
    // A run given its size on the command line leaves the remembered window alone.
    if (_window && !_window->isHeadless() && !_options.sizeGiven) StoreWindowPlacement(*_window);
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
