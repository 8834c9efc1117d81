// Keyboard and controller focus over the buttons of the topmost overlay, and the controller's
// buttons and stick as the input path reads them.
#include <SDL.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "Engine/Screen/FocusNavigator.h"
#include "ScreenFixture.h"

using namespace Engine;
using ScreenTest::ScreenFixture;

namespace {

class FocusNavigatorTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        canvas->GetComponent<Canvas>()->SetScaleMode(Canvas::ScaleMode::ConstantPixelSize);
        // An overlay above the screen's own canvas: a 2x2 grid of buttons and one more below.
        overlay = SceneObject::Create("Overlay");
        auto* c = overlay->AddComponent<Canvas>();
        c->SetScaleMode(Canvas::ScaleMode::ConstantPixelSize);
        c->SetSortingOrder(10);
        const Vector2 places[] = {{-100, 100}, {100, 100}, {-100, -100}, {100, -100}, {0, -250}};
        for (int i = 0; i < 5; ++i) {
            auto* o = Box(names[i], overlay, places[i], {120, 60});
            Paint(o, Color::white());
            auto* b = o->AddComponent<Button>();
            b->onClick().AddListener([this, i] { ++clicks[names[i]]; });
            buttons.push_back(b);
        }
        // The screen's own button is below the navigated order.
        auto* own = Box("Own", canvas, {500, 300}, {60, 60});
        Paint(own, Color::white());
        own->AddComponent<Button>();
        navigator = SceneObject::Create("Focus")->AddComponent<FocusNavigator>();
        navigator->minSortingOrder = 10;
        host->Run(2);
    }
    void Key(KeyCode k) {
        Input::InjectKey(k, true);
        host->Step();
        Input::InjectKey(k, false);
        host->Step();
    }
    void Pad(PadButton b) {
        Input::InjectPadButton(b, true);
        host->Step();
        Input::InjectPadButton(b, false);
        host->Step();
    }
    std::string Focused() const {
        Button* f = navigator->focused();
        return f ? f->gameObject()->name() : "";
    }

    const char* names[5] = {"TopLeft", "TopRight", "BottomLeft", "BottomRight", "Wide"};
    SceneObject* overlay = nullptr;
    std::vector<Button*> buttons;
    std::map<std::string, int> clicks;
    FocusNavigator* navigator = nullptr;
};

TEST_F(FocusNavigatorTest, TabGoesRoundInOrderFromTheMainActionAndShiftTabGoesBack) {
    FocusNavigator::MarkMain(buttons[3]);
    EXPECT_FALSE(navigator->isRingShown()); // nothing new for a player with a mouse
    Key(KeyCode::Tab);
    EXPECT_EQ(Focused(), "BottomRight"); // the first key finds the main action and shows it
    EXPECT_TRUE(navigator->isRingShown());
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) {
        Key(KeyCode::Tab);
        seen.push_back(Focused());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Wide", "TopLeft", "TopRight", "BottomLeft", "BottomRight"}));
    Input::InjectKey(KeyCode::Shift, true);
    Key(KeyCode::Tab);
    Input::InjectKey(KeyCode::Shift, false);
    host->Step();
    EXPECT_EQ(Focused(), "BottomLeft");
    // Shift+Tab pressed and let go within one frame, as a fast typist or xdotool does.
    for (auto [type, sym, mod] :
         {std::tuple{SDL_KEYDOWN, SDLK_LSHIFT, KMOD_LSHIFT}, std::tuple{SDL_KEYDOWN, SDLK_TAB, KMOD_LSHIFT},
          std::tuple{SDL_KEYUP, SDLK_TAB, KMOD_LSHIFT}, std::tuple{SDL_KEYUP, SDLK_LSHIFT, KMOD_NONE}}) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = static_cast<Uint16>(mod);
        Input::Inject(e);
    }
    host->Step();
    EXPECT_EQ(Focused(), "TopRight");
    EXPECT_EQ(navigator->Targets().size(), 5u); // the screen's own button is not among them
}

TEST_F(FocusNavigatorTest, ArrowsAndTheDpadMoveToTheNearestButtonThatWay) {
    Key(KeyCode::Down); // shows the ring on the first button
    ASSERT_EQ(Focused(), "TopLeft");
    struct Case {
        KeyCode key;
        const char* expected;
    } cases[] = {{KeyCode::Right, "TopRight"},
                 {KeyCode::Down, "BottomRight"},
                 {KeyCode::Down, "Wide"},
                 {KeyCode::Up, "BottomLeft"},
                 {KeyCode::Left, "TopRight"}}; // nothing to the left: round to the previous
    for (const Case& c : cases) {
        Key(c.key);
        EXPECT_EQ(Focused(), c.expected);
    }
    Pad(PadButton::DpadUp);
    EXPECT_EQ(Focused(), "TopLeft"); // nothing above: round to the previous one
}

TEST_F(FocusNavigatorTest, EnterSpaceAndAPressTheFocusedButtonAndAltEnterDoesNot) {
    Key(KeyCode::Tab);
    Key(KeyCode::Return);
    EXPECT_EQ(clicks["TopLeft"], 1);
    Key(KeyCode::Space);
    EXPECT_EQ(clicks["TopLeft"], 2);
    Pad(PadButton::A);
    EXPECT_EQ(clicks["TopLeft"], 3);
    Input::InjectKey(KeyCode::Alt, true);
    Key(KeyCode::Return);
    Input::InjectKey(KeyCode::Alt, false);
    host->Step();
    EXPECT_EQ(clicks["TopLeft"], 3);
    // Space may belong to something else (the screenshot key).
    FocusNavigator::SetSpaceSubmits(false);
    Key(KeyCode::Space);
    FocusNavigator::SetSpaceSubmits(true);
    EXPECT_EQ(clicks["TopLeft"], 3);
}

TEST_F(FocusNavigatorTest, CoveredUntouchableAndHiddenButtonsTakeNoFocus) {
    buttons[1]->SetInteractable(false);
    buttons[2]->gameObject()->SetActive(false);
    // A higher overlay with a backdrop over the bottom right button.
    SceneObject* top = SceneObject::Create("Top");
    auto* c = top->AddComponent<Canvas>();
    c->SetScaleMode(Canvas::ScaleMode::ConstantPixelSize);
    c->SetSortingOrder(20);
    Paint(Box("Cover", top, {100, -100}, {200, 100}), Color::black())->SetRaycastTarget(true);
    host->Run(2);
    std::vector<std::string> names;
    for (Button* b : navigator->Targets()) names.push_back(b->gameObject()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"TopLeft", "Wide"}));
    // A press that goes nowhere leaves everything as it was.
    overlay->SetActive(false);
    host->Step();
    EXPECT_TRUE(navigator->Targets().empty());
    Key(KeyCode::Return);
    for (auto& [name, n] : clicks) EXPECT_EQ(n, 0) << name;
}

TEST_F(FocusNavigatorTest, ATouchPutsTheRingAwayAndFocusComesBackToTheMainActionOfANewScreen) {
    FocusNavigator::MarkMain(buttons[4]);
    Key(KeyCode::Tab);
    Key(KeyCode::Tab);
    EXPECT_EQ(Focused(), "TopLeft");
    Input::InjectClick({10, 10});
    host->Run(2);
    EXPECT_FALSE(navigator->isRingShown());
    Key(KeyCode::Tab);
    EXPECT_EQ(Focused(), "Wide");
    // The focused button goes (the screen changes shape): focus moves to the main action at once.
    Key(KeyCode::Tab);
    ASSERT_EQ(Focused(), "TopLeft");
    buttons[0]->gameObject()->SetActive(false);
    host->Run(2);
    EXPECT_EQ(Focused(), "Wide");
    EXPECT_TRUE(navigator->isRingShown());
}

TEST(PadInput, ButtonsStickAndBackKeyThroughTheEventPath) {
    Host host;
    ScreenOptions o;
    o.headless = true;
    GameWindow window(o);
    Input::InjectPadButton(PadButton::B, true);
    host.Step();
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::B));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape)); // B is the back key
    Input::InjectPadButton(PadButton::B, false);
    host.Step();
    EXPECT_TRUE(Input::GetPadButtonUp(PadButton::B));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    // The stick presses past half way and lets go only below a third: no chatter near the edge.
    struct Case {
        float x, y;
        bool right, rightDown, up;
    } cases[] = {{0.4f, 0, false, false, false}, {0.6f, 0, true, true, false}, {0.45f, 0, true, false, false},
                 {0.2f, 0, false, false, false}, {0.7f, 0, true, true, false}, {0, -0.9f, false, false, true}};
    for (const Case& c : cases) {
        Input::InjectPadStick(c.x, c.y);
        host.Step();
        EXPECT_EQ(Input::GetPadButton(PadButton::DpadRight), c.right) << c.x;
        EXPECT_EQ(Input::GetPadButtonDown(PadButton::DpadRight), c.rightDown) << c.x;
        EXPECT_EQ(Input::GetPadButton(PadButton::DpadUp), c.up) << c.y;
    }
    // A controller that comes and goes: a device that is not a controller is left alone, and
    // pulling out one that was never opened changes nothing.
    Input::InjectPadDevice(99, true);
    Input::InjectPadDevice(99, false);
    host.Step();
    EXPECT_EQ(Input::padCount(), 0);
}

} // namespace

namespace {

// A controller plugged in while the game runs (SDL's virtual joystick, shaped as a game
// controller): it is opened as it appears, its buttons arrive through the event path, and pulling
// it out lets go of what it held.
TEST(PadInput, AControllerPluggedInWhileRunningIsOpenedAndItsButtonsArrive) {
    // The offscreen window never has the focus, and SDL keeps controller input from an unfocused app.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    Host host;
    ScreenOptions o;
    o.width = 320;
    o.height = 240;
    GameWindow window(o);
    if (window.isHeadless() || !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) GTEST_SKIP() << "no window or controllers here";
    host.Step();
    const int before = Input::padCount();
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    host.Run(2);
    EXPECT_EQ(Input::padCount(), before + 1);
    SDL_Joystick* stick = nullptr;
    for (int i = 0; i < SDL_NumJoysticks() && !stick; ++i)
        if (SDL_JoystickIsVirtual(i)) stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
    ASSERT_NE(stick, nullptr);
    ASSERT_EQ(SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1), 0) << SDL_GetError();
    // The state is taken at the next joystick update, and its event goes out at the one after.
    host.Run(3);
    EXPECT_TRUE(Input::GetPadButton(PadButton::A));
    SDL_JoystickDetachVirtual(device);
    host.Run(2);
    EXPECT_EQ(Input::padCount(), before);
    EXPECT_FALSE(Input::GetPadButton(PadButton::A));
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
}

} // namespace
