// The window comes back as it was left: size, position and fullscreen are stored at the end of a
// run and restored at the next; --size wins for its run; F11 and Alt+Enter toggle fullscreen.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "App/ScreenApp.h"
#include "Engine/Runtime/Engine.h"
#include "Engine/Screen/Input.h"
#include "Engine/Screen/Screen.h"
#include "Engine/Services/DataFolder.h"
#include "Engine/Services/KeyValueStore.h"
#include "Support/World.h"

using namespace Engine;

namespace {

class WindowPlacement : public Support::StoreTest {
protected:
    std::unique_ptr<App::ScreenApp> Run(App::CommandLineOptions o = {}) {
        o.headless = false;
        auto app = std::make_unique<App::ScreenApp>(o);
        app->host().Run(2);
        return app;
    }
    static SDL_Window* Native(App::ScreenApp& app) { return app.window().renderer().window(); }
    static void Key(App::ScreenApp& app, KeyCode k) {
        Input::InjectKey(k, true);
        app.host().Step();
        Input::InjectKey(k, false);
        app.host().Step();
    }
};

TEST_F(WindowPlacement, SizePositionAndFullscreenSurviveARestartAndF11Toggles) {
    {
        auto app = Run();
        if (app->window().isHeadless()) GTEST_SKIP() << "no window on this video driver";
        EXPECT_FALSE(app->window().isFullscreen());
        SDL_SetWindowSize(Native(*app), 900, 600);
        SDL_SetWindowPosition(Native(*app), 40, 30);
        app->host().Run(2);
        EXPECT_EQ(Screen::width(), 900);
        Key(*app, KeyCode::F11);
        EXPECT_TRUE(app->window().isFullscreen());
    }
    EXPECT_EQ(KeyValueStore::Default().GetInt("desktop.window.width", 0), 900);
    EXPECT_EQ(KeyValueStore::Default().GetInt("desktop.window.fullscreen", 0), 1);
    {
        auto app = Run();
        EXPECT_TRUE(app->window().isFullscreen());
        // Alt+Enter toggles too, back to the window as it was.
        Input::InjectKey(KeyCode::Alt, true);
        Key(*app, KeyCode::Return);
        Input::InjectKey(KeyCode::Alt, false);
        app->host().Step();
        EXPECT_FALSE(app->window().isFullscreen());
        int w = 0, h = 0, x = 0, y = 0;
        SDL_GetWindowSize(Native(*app), &w, &h);
        SDL_GetWindowPosition(Native(*app), &x, &y);
        EXPECT_EQ(w, 900);
        EXPECT_EQ(h, 600);
        EXPECT_EQ(x, 40);
        EXPECT_EQ(y, 30);
    }
    EXPECT_EQ(KeyValueStore::Default().GetInt("desktop.window.fullscreen", 1), 0);
    // --size wins for its run, windowed, and leaves the remembered window alone.
    {
        App::CommandLineOptions o;
        o.width = 720;
        o.height = 1280;
        o.sizeGiven = true;
        auto app = Run(o);
        EXPECT_FALSE(app->window().isFullscreen());
        EXPECT_TRUE(Screen::isPortrait());
        SDL_SetWindowSize(Native(*app), 500, 500);
        app->host().Run(2);
    }
    EXPECT_EQ(KeyValueStore::Default().GetInt("desktop.window.width", 0), 900);
}

TEST_F(WindowPlacement, APlaceOffEveryDisplayOrAnUnusableSizeIsIgnored) {
    KeyValueStore& store = KeyValueStore::Default();
    store.SetInt("desktop.window.x", 100000);
    store.SetInt("desktop.window.y", -100000);
    store.SetInt("desktop.window.width", 5);
    store.SetInt("desktop.window.height", 100000);
    auto app = Run();
    if (app->window().isHeadless()) GTEST_SKIP() << "no window on this video driver";
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(Native(*app), &w, &h);
    SDL_GetWindowPosition(Native(*app), &x, &y);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    EXPECT_TRUE(GameWindow::IsOnDisplay(x, y, w, h)) << x << "," << y;
    app.reset();
    // What is stored now is the window as it really was.
    EXPECT_EQ(store.GetInt("desktop.window.width", 0), 1280);
    EXPECT_EQ(store.GetInt("desktop.window.x", 100000) == 100000, false);
}

} // namespace
