// The screen of the running Host: its hooks' life and the platform's window events.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include <SDL.h>

#include "Engine/Runtime/Engine.h"
#include "Engine/Screen/GameWindow.h"

using namespace Engine;

namespace {

TEST(GameWindow, OutlivingItsHostLeavesTheHooksOfANewHostAtTheSameAddressAlone) {
    std::optional<Host> host;
    host.emplace();
    const Host* first = &*host;
    ScreenOptions o;
    o.headless = true;
    auto window = std::make_unique<GameWindow>(o);
    host->Step();
    host.reset();
    host.emplace();
    ASSERT_EQ(&*host, first);
    int calls[4] = {};
    for (int p = 0; p < 4; ++p) FrameHooks::Add(static_cast<FramePhase>(p), [&calls, p] { ++calls[p]; });
    window.reset();
    host->Step();
    for (int c : calls) EXPECT_EQ(c, 1);
}

} // namespace

namespace {

// A real window (on the offscreen video driver): minimise and restore arrive through SDL's own
// event queue, as a window manager would send them.
TEST(GameWindow, MinimiseAndRestoreFromTheEventQueueMoveTheAppBetweenBackgroundAndForeground) {
    Host host;
    ScreenOptions o;
    o.width = 320;
    o.height = 240;
    GameWindow window(o);
    if (window.isHeadless()) GTEST_SKIP() << "no window on this video driver";
    std::vector<AppState> heard;
    Application::AddStateListener([&](AppState s) { heard.push_back(s); });
    host.Step();
    auto push = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    };
    push(SDL_WINDOWEVENT_FOCUS_LOST);
    host.Step();
    EXPECT_FALSE(Application::isInBackground());
    push(SDL_WINDOWEVENT_MINIMIZED);
    host.Step();
    EXPECT_TRUE(Application::isInBackground());
    float time = Time::time();
    host.Run(10);
    EXPECT_EQ(Time::time(), time);
    push(SDL_WINDOWEVENT_RESTORED);
    host.Run(2); // the frame that hears of it began in the background
    EXPECT_FALSE(Application::isInBackground());
    EXPECT_GT(Time::time(), time);
    EXPECT_EQ(heard, (std::vector<AppState>{AppState::Background, AppState::Foreground}));
}

} // namespace
