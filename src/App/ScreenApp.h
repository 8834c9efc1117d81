#pragma once
// The application glue: a Host (real-time clock with a window, fixed step when headless), its
// screen, the audio output, and the loop that runs them.
#include <memory>

#include "App/CommandLine.h"
#include "Engine/Runtime/Host.h"
#include "Engine/Screen/GameWindow.h"

namespace App {

class ScreenApp {
public:
    explicit ScreenApp(const CommandLineOptions& options);
    ~ScreenApp();
    ScreenApp(const ScreenApp&) = delete;
    ScreenApp& operator=(const ScreenApp&) = delete;

    Engine::Host& host() { return *_host; }
    Engine::GameWindow& window() { return *_window; }

    // Headless: the given number of frames (or until a quit). Window: until the window is
    // closed or the game quits. Returns the process exit code.
    int Run();

private:
    CommandLineOptions _options;
    std::unique_ptr<Engine::Host> _host;
    std::unique_ptr<Engine::GameWindow> _window;
};

} // namespace App
