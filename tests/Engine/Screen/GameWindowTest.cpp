// The screen of the running Host: its hooks' life and the platform's window events.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <SDL.h>

#include "Engine/Runtime/Engine.h"
#include "Engine/Screen/Button.h"
#include "Engine/Screen/Canvas.h"
#include "Engine/Screen/GameWindow.h"
#include "Engine/Screen/Graphic.h"
#include "Engine/Screen/Gui.h"
#include "Engine/Screen/ScreenFixture.h"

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

namespace {

// A window draws a frame only when it would differ from the one on screen: the idle main menu
// costs no drawing, a changed label, a moved box, a pressed button or a window event draw again.
TEST(GameWindow, AWindowSkipsFramesThatWouldLookTheSame) {
    Host host;
    ScreenOptions o;
    o.width = 320;
    o.height = 240;
    GameWindow window(o);
    if (window.isHeadless()) GTEST_SKIP() << "no window on this video driver";
    SceneObject* root = SceneObject::Create("Canvas");
    root->AddComponent<Canvas>();
    SceneObject* box = SceneObject::Create("Box", root);
    box->AddComponent<Image>()->SetColor(Color::red());
    SceneObject* labelObject = SceneObject::Create("Label", root);
    auto* label = labelObject->AddComponent<Text>();
    label->SetText("idle");
    auto* button = box->AddComponent<Button>();
    button->SetTransition(Button::Transition::ColorTint); // so that a disabled button looks it
    host.Run(3);
    const std::uint64_t drawn = window.drawnFrames();
    host.Run(30);
    EXPECT_EQ(window.drawnFrames(), drawn);
    EXPECT_GE(window.skippedFrames(), 30u);

    struct Change {
        const char* what;
        std::function<void()> make;
    } changes[] = {
        {"text", [&] { label->SetText("changed"); }},
        {"colour", [&] { box->GetComponent<Image>()->SetColor(Color::blue()); }},
        {"position",
         [&] {
             box->rectTransform().SetAnchoredPosition({10, 0});
         }},
        {"hidden", [&] { labelObject->SetActive(false); }},
        {"untouchable", [&] { button->SetInteractable(false); }},
        {"window event",
         [] {
             SDL_Event e{};
             e.type = SDL_WINDOWEVENT;
             e.window.event = SDL_WINDOWEVENT_EXPOSED;
             SDL_PushEvent(&e);
         }},
    };
    for (const Change& c : changes) {
        const std::uint64_t before = window.drawnFrames();
        c.make();
        host.Run(5);
        EXPECT_EQ(window.drawnFrames(), before + 1) << c.what;
    }
    // Focus and the pointer crossing the window spoil nothing on screen.
    const std::uint64_t before = window.drawnFrames();
    for (Uint8 what : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_ENTER, SDL_WINDOWEVENT_LEAVE}) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
    }
    host.Run(5);
    EXPECT_EQ(window.drawnFrames(), before);
}

class Overlay : public GuiBehaviour {
public:
    void OnGUI() override { GUI::DrawRect(Rect(0, 0, 10, 10), Color::white()); }
};

TEST(GameWindow, AnOverlayIsDrawnEveryFrame) {
    Host host;
    ScreenOptions o;
    o.width = 320;
    o.height = 240;
    GameWindow window(o);
    if (window.isHeadless()) GTEST_SKIP() << "no window on this video driver";
    SceneObject::Create("Overlay")->AddComponent<Overlay>();
    host.Run(3);
    const std::uint64_t drawn = window.drawnFrames();
    host.Run(10);
    EXPECT_EQ(window.drawnFrames(), drawn + 10);
}

} // namespace

namespace {

// Nobody sees a minimised game: frames go on, drawing stops until the window is back (a
// screenshot asked for meanwhile is still taken).
class BackgroundDrawing : public ScreenTest::ScreenFixture {};

TEST_F(BackgroundDrawing, NothingIsDrawnWhileInTheBackground) {
    Image* fill = Paint(MakeRect("fill", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0}), Color(1, 0, 0, 1));
    EXPECT_EQ(Frame().at(640, 360).r, 255);
    Application::SetInBackground(true);
    fill->SetColor(Color(0, 0, 1, 1));
    auto hidden = Frame();
    EXPECT_EQ(hidden.at(640, 360).r, 255) << "the old frame stays";
    EXPECT_EQ(hidden.at(640, 360).b, 0);
    Application::SetInBackground(false);
    EXPECT_EQ(Frame().at(640, 360).b, 255);
}

} // namespace
