// velk in a web browser: the page passes the command line (from its query string), the data
// folder is already mounted from IndexedDB (pre.js), and the browser calls one frame per
// animation frame. main returns at once; the application lives on the heap until the game quits.
#include "App/CommandLine.h"
#include "App/ScreenApp.h"
#include "Engine/Base/Log.h"
#include "Engine/Runtime/FrameHooks.h"
#include "Engine/Runtime/SceneManager.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Runtime/World.h"
#include "Engine/Services/KeyValueStore.h"
#include "Engine/Services/Services.h"
#include "Engine/Web/BrowserStore.h"
#include "Game/Scene/AutoPlay.h"
#include "Game/Scene/GameScenes.h"
#include "Platform/Ads/AdsSettings.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Where pre.js mounts the stored data and the data package puts the game's files.
constexpr const char* kDataFolder = "/data";
constexpr const char* kPackage = "/velk";

struct WebGame {
    App::CommandLineOptions options;
    std::unique_ptr<App::ScreenApp> app;
    bool ended = false;
    bool firstFrame = false;
    int frameRate = 0; // the timer's rate, 0 while the loop follows animation frames
};

WebGame* g_game = nullptr;

// The page's title tells a watcher (a person or the browser test) how the game stands.
void SetTitle(const std::string& title) { emscripten_set_window_title(title.c_str()); }

void End(WebGame& game) {
    if (game.ended) return;
    game.ended = true;
    emscripten_cancel_main_loop();
    const int code = AutoPlay::ExitCode();
    // Objects go first, then the store is checkpointed and closed; the page then copies the
    // data folder to IndexedDB once more.
    game.app.reset();
    Engine::StopServices();
    Engine::Web::BrowserStore::SyncNow();
    SetTitle(code == 0 ? "velk: ended" : "velk: ended with code " + std::to_string(code));
    std::printf("velk: ended (%d)\n", code);
}

void Frame(void* user) {
    auto* game = static_cast<WebGame*>(user);
    if (game->ended) return;
    game->app->host().Step();
    if (!game->firstFrame) {
        game->firstFrame = true;
        // Milliseconds since the page began to load.
        // JavaScript inside: the formatter would split its === and !==.
        // clang-format off
        EM_ASM({ console.log('velk: first frame after ' + Math.round(performance.now()) + ' ms'); });
        // clang-format on
    }
    if (game->app->host().world().quitRequested()) {
        End(*game);
        return;
    }
    // Below the display's rate (the main dialog) the loop wakes on a timer at the game's own
    // rate: a page that asks for animation frames makes the browser produce 60 frames a second,
    // drawn or not, which costs more than drawing the demonstration board. Playing, and in a
    // hidden tab (where animation frames stop and the timer would still fire), animation frames.
    const int fps = Engine::Time::targetFrameRate();
    const bool timer = fps > 0 && fps < 60 && !game->app->host().world().inBackground();
    const int rate = timer ? fps : 0;
    if (rate != game->frameRate) {
        game->frameRate = rate;
        if (timer)
            emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, 1000 / fps);
        else
            emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
    }
}

void BuildScene(const App::CommandLineOptions& options) {
    GameScenesOptions scenes;
    scenes.fpsDisplay = options.fps;
    scenes.autoplay = options.autoplay;
    scenes.autoplaySettings.levels = options.levels;
    scenes.autoplaySettings.style = options.style;
    scenes.autoplaySettings.mode = options.mode;
    scenes.autoplaySettings.pace = 0.3f;
    GameScenes::Register(scenes);
    Engine::SceneManager::LoadScene(GameScenes::StartupIndex);
}

// The canvas's size on the page, in CSS pixels: the window starts as large as the page shows it.
void CanvasSize(int& width, int& height) {
    double w = 0, h = 0;
    if (emscripten_get_element_css_size("#canvas", &w, &h) == EMSCRIPTEN_RESULT_SUCCESS && w >= 1 && h >= 1) {
        width = static_cast<int>(w);
        height = static_cast<int>(h);
    }
}

} // namespace

extern "C" void velk_web_keep_sdl_audio();

// A stored number, for the page and its tests to see what the store holds (-1: none).
extern "C" EMSCRIPTEN_KEEPALIVE int velk_web_store_int(const char* key) {
    if (!key || !g_game || g_game->ended) return -1;
    auto& store = Engine::KeyValueStore::Default();
    return store.HasKey(key) ? store.GetInt(key, -1) : -1;
}

// Called by the page when it goes to the background or away (visibilitychange, pagehide).
extern "C" EMSCRIPTEN_KEEPALIVE void velk_web_flush() { Engine::Web::BrowserStore::SyncNow(); }

int main(int argc, char** argv) {
    velk_web_keep_sdl_audio();
    // JavaScript inside: the formatter would split its === and !==.
    // clang-format off
    EM_ASM({ console.log('velk: main after ' + Math.round(performance.now()) + ' ms'); });
    // clang-format on
    // The fonts and data travel in the data package, at fixed paths.
    setenv("VELK_TEXT_FONT", "/velk/fonts/DejaVuSans.ttf", 0);
    setenv("VELK_BOLD_FONT", "/velk/fonts/DejaVuSans-Bold.ttf", 0);
    setenv("VELK_EMOJI_FONT", "/velk/fonts/NotoColorEmoji.ttf", 0);

    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    Platform::Ads::AdsOverrides ads;
    std::string error;
    if (!Platform::Ads::AdsSettings::TakeCommandLine(args, ads, &error)) {
        std::fprintf(stderr, "velk: %s\n", error.c_str());
        SetTitle("velk: " + error);
        return App::kCommandLineErrorExit;
    }
    App::CommandLineResult parsed = App::ParseCommandLine(args);
    if (!parsed.ok) {
        std::fprintf(stderr, "velk: %s\n", parsed.error.c_str());
        SetTitle("velk: " + parsed.error);
        return App::kCommandLineErrorExit;
    }

    auto* game = new WebGame;
    game->options = parsed.options;
    game->options.headless = false;
    if (game->options.dataDir.empty()) game->options.dataDir = kDataFolder;
    CanvasSize(game->options.width, game->options.height);

    Engine::ServicesOptions services;
    services.dataDir = game->options.dataDir;
    services.assetsDir = game->options.assetsDir.empty() ? std::string(kPackage) + "/assets" : game->options.assetsDir;
    services.seed = game->options.seed;
    // One tab per store is the page's Web Lock; a file lock means nothing inside one page.
    services.lockDataFolder = false;
    Engine::Web::BrowserStore::Install();
    if (!Engine::StartServices(services, &error)) {
        std::fprintf(stderr, "velk: %s\n", error.c_str());
        SetTitle("velk: " + error);
        delete game;
        return 1;
    }
    Platform::Ads::AdsSettings::Configure(ads);

    game->app = std::make_unique<App::ScreenApp>(game->options);
    // After each frame's writes have committed, the data folder goes to IndexedDB (at most one
    // copy in flight; a later commit waits for the next frame's end).
    Engine::FrameHooks::Add(
        Engine::FramePhase::EndOfFrame, [] { Engine::Web::BrowserStore::SyncIfDirty(); }, 1000);
    BuildScene(game->options);
    g_game = game;
    SetTitle("velk");
    // 0: the browser's animation frames pace the loop (and stop it in a hidden tab).
    emscripten_set_main_loop_arg(&Frame, game, 0, 0);
    return 0;
}
