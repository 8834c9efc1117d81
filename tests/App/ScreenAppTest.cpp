// The application glue in headless mode: frames, quitting, drawing offscreen.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "App/ScreenApp.h"
#include "Engine/Runtime/Engine.h"
#include "Engine/Screen/Canvas.h"
#include "Engine/Screen/Graphic.h"
#include "Engine/Screen/Screen.h"
#include "Engine/Screen/ScreenTestUtil.h"
#include "Engine/Screen/UIKit.h"
#include "Engine/Services/DataFolder.h"
#include "Support/World.h"

using namespace Engine;
using namespace App;
namespace fs = std::filesystem;

namespace {

// Every run points the data folder at a temp folder, and checks the glue left nothing there: a
// store appears only when the game opens one.
// The data folder alone, without a store: the app glue must write nothing into it.
class ScreenApp : public Support::CleanTest {
protected:
    void SetUp() override { DataFolder::SetPath(_data.Path()); }
    void TearDown() override {
        EXPECT_TRUE(fs::is_empty(_data.Path())) << "the app glue wrote into the data folder";
        Support::CleanTest::TearDown();
    }
    Support::TempFolder _data;
};

class QuitAfter : public Behaviour {
public:
    int frames = 0;

protected:
    void Update() override {
        if (++frames == 3) Application::Quit();
    }
};

TEST_F(ScreenApp, HeadlessRunsTheGivenFramesAtTheGivenSize) {
    CommandLineOptions o;
    o.headless = true;
    o.frames = 7;
    o.width = 720;
    o.height = 1280;
    App::ScreenApp app(o);
    EXPECT_TRUE(app.window().isHeadless());
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_TRUE(Screen::isPortrait());
    // A blue strip along the top of the screen, as a top bar would be.
    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* bar = SceneObject::Create("Bar", canvas);
    UIKit::Fill(bar);
    bar->rectTransform().SetAnchors({0, 0.9f}, {1, 1});
    bar->AddComponent<Image>()->SetColor(ColorFromBytes(25, 50, 230));
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(Time::frameCount(), 7);
    auto frame = app.window().ReadFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->w, 720);
    EXPECT_GT(ScreenTest::At(frame.get(), 360, 1270).b, 150); // the top bar was drawn
}

TEST_F(ScreenApp, AQuitEndsTheRunEarly) {
    CommandLineOptions o;
    o.headless = true;
    o.frames = 100;
    App::ScreenApp app(o);
    SceneObject::Create("quit")->AddComponent<QuitAfter>();
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(Time::frameCount(), 3);
}

} // namespace
