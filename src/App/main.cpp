// velk: parse the command line, then run the game.
#include "App/CommandLine.h"
#include "App/ScreenApp.h"
#include "Engine/Runtime/Host.h"
#include "Engine/Runtime/SceneManager.h"
#include "Engine/Screen/GameWindow.h"
#include "Engine/Services/Services.h"
#include "Game/Scene/GameScenes.h"
#include "Platform/Ads/AdsSettings.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kNoDisplayExit = 3;

// The game's scenes: the start-up scene first, which loads the play scene.
void BuildScene(const App::CommandLineOptions& options) {
    GameScenesOptions scenes;
    scenes.fpsDisplay = options.fps;
    scenes.screenshotKey = options.screenshotKey;
    scenes.howToPlayOnFirstStart = true;
    scenes.autoplay = options.autoplay;
    scenes.autoplaySettings.levels = options.levels;
    scenes.autoplaySettings.style = options.style;
    scenes.autoplaySettings.mode = options.mode;
    scenes.autoplaySettings.continueGame = options.continueGame;
    scenes.autoplaySettings.acceptOffers = options.acceptOffers;
    // A visible pace in a window; headless, as fast as the frames allow.
    scenes.autoplaySettings.pace = options.headless ? 0.0f : 0.3f;
    GameScenes::Register(scenes);
    Engine::SceneManager::LoadScene(GameScenes::StartupIndex);
}

// A window with a real-time loop, or with --headless a fixed frame step drawn offscreen for a
// set number of frames.
int RunApp(App::CommandLineOptions options) {
    // Headless autoplay runs until it has played its levels, unless a frame count is given.
    if (options.autoplay && options.headless && !options.framesGiven) options.frames = App::kMaxFrames;
    App::ScreenApp app(options);
    // Nobody looks at a headless autoplay: its frames need not be drawn.
    if (options.autoplay && options.headless) app.window().SetDrawing(false);
    BuildScene(options);
    const int code = app.Run();
    return AutoPlay::ExitCode() != 0 ? AutoPlay::ExitCode() : code;
}

// Data folder, log file, the one-game-per-folder lock, assets, seed and store come first; the
// store is closed cleanly after the last object is gone.
int StartAndRun(const App::CommandLineOptions& options, const Platform::Ads::AdsOverrides& ads) {
    Engine::ServicesOptions services;
    services.dataDir = options.dataDir;
    services.assetsDir = options.assetsDir;
    services.seed = options.seed;
    std::string error;
    if (!Engine::StartServices(services, &error)) {
        std::fprintf(stderr, "velk: %s\n", error.c_str());
        return 1;
    }
    // The ad stand-in's settings: ads.json in the data folder, the ad options on top.
    Platform::Ads::AdsSettings::Configure(ads);
    int code = RunApp(options);
    Engine::StopServices();
    return code;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    // The ad options are the ad stand-in's own; the rest is the game's command line.
    Platform::Ads::AdsOverrides ads;
    std::string adsError;
    if (!Platform::Ads::AdsSettings::TakeCommandLine(args, ads, &adsError)) {
        std::fprintf(stderr, "velk: %s\nTry 'velk --help' for more information.\n", adsError.c_str());
        return App::kCommandLineErrorExit;
    }
    App::CommandLineResult parsed = App::ParseCommandLine(args);
    if (!parsed.ok) {
        std::fprintf(stderr, "velk: %s\nTry 'velk --help' for more information.\n", parsed.error.c_str());
        return App::kCommandLineErrorExit;
    }
    if (parsed.options.help) {
        std::fputs(App::CommandLineUsage("velk", Platform::Ads::AdsSettings::CommandLineUsage()).c_str(), stdout);
        return 0;
    }
    // Without a display a window would open on a driver that draws nowhere and run for ever.
    std::string reason;
    if (!parsed.options.headless && !Engine::GameWindow::FindDisplay(reason)) {
        std::fprintf(stderr,
                     "velk: no display to show the window on (%s).\n"
                     "Run it with --headless, or in a virtual display: xvfb-run -a velk\n",
                     reason.c_str());
        return kNoDisplayExit;
    }
    return StartAndRun(parsed.options, ads);
}
