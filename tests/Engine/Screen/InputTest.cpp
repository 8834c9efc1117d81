// Keys, window events and touch routing through masks, groups, blockers and sibling order.
#include <SDL.h>
#include <functional>
#include <stdexcept>

#include "Engine/Base/Log.h"
#include "Engine/Screen/Gui.h"
#include "ScreenFixture.h"

using namespace Engine;
using ScreenTest::ScreenFixture;

namespace {

// Feeds made-up keys, text, touches and window events into Input and checks what the game sees of
// them. Injected events wait until host->Step() runs a frame; after it the tests read the key and
// text state, the application's flags, or counters raised by button listeners. Widgets are built
// on the fixture's 1280 by 720 canvas, with box positions counted from its centre at 640, 360, and
// a Step before the first click gives them their rectangles. Several events injected before one
// Step belong to the same frame, which the tests on listeners rely on.
class InputTest : public ScreenFixture {
protected:
    // A touchable button filling a box; counts its clicks.
    Button* Clickable(SceneObject* o, int* counter) {
        // The image gives the button something to be hit on. The counting listener is the first
        // one added, and it keeps the bare pointer, so the counter must live as long as the button
        // can still be clicked.
        Paint(o, Color::white());
        auto* b = o->AddComponent<Button>();
        b->onClick().AddListener([counter] { ++*counter; });
        return b;
    }
};

// Typed text reaches the game only while a field has asked for it, for one frame, with the
// editing keys as "\b" and "\n"; text longer than one platform event arrives whole.
TEST_F(InputTest, TypedTextIsReadForOneFrameWhileTextInputIsOn) {
    // Injected before StartTextInput, so this text is dropped and does not turn up later when
    // input is switched on.
    Input::InjectText("a");
    host->Step();
    EXPECT_EQ(Input::inputString(), "");
    Input::StartTextInput();
    EXPECT_TRUE(Input::IsTextInputActive());
    // At 43 bytes this is longer than the 32-byte text field of an SDL text event, so it takes
    // more than one, and the parts must join up again byte for byte. It mixes characters of one to
    // four bytes in UTF-8.
    const std::string longText = "Ein l\xC3\xA4ngerer Name mit \xE5\xB0\x8F und \xF0\x9F\x90\x92 am Ende";
    Input::InjectText(longText);
    Input::InjectKey(SDLK_BACKSPACE, true);
    // Releasing the key adds no second "\b", and return is never released here: the press alone
    // makes the character. Both follow the text in the order they were injected.
    Input::InjectKey(SDLK_BACKSPACE, false);
    Input::InjectKey(SDLK_RETURN, true);
    host->Step();
    EXPECT_EQ(Input::inputString(), longText + "\b\n");
    host->Step();
    EXPECT_EQ(Input::inputString(), "") << "read in its frame only";
    Input::StopTextInput();
    Input::InjectText("b");
    host->Step();
    EXPECT_EQ(Input::inputString(), "");
    EXPECT_FALSE(Input::IsTextInputActive());
}

TEST_F(InputTest, BackAndSpaceKeysHeldAndWentDown) {
    // Two platform keys lead to the same code: SDLK_AC_BACK, the back key of a phone, is read as
    // Escape. Each case ends with its key released, so the second Escape case starts clean.
    struct Case {
        SDL_Keycode key;
        KeyCode code;
    } cases[] = {{SDLK_ESCAPE, KeyCode::Escape}, {SDLK_AC_BACK, KeyCode::Escape}, {SDLK_SPACE, KeyCode::Space}};
    for (auto c : cases) {
        SCOPED_TRACE(c.key);
        Input::InjectKey(c.key, true);
        host->Step();
        EXPECT_TRUE(Input::GetKey(c.code));
        EXPECT_TRUE(Input::GetKeyDown(c.code));
        Input::InjectKey(c.key, true); // key repeat: still held, not down again
        host->Step();
        EXPECT_TRUE(Input::GetKey(c.code));
        EXPECT_FALSE(Input::GetKeyDown(c.code));
        Input::InjectKey(c.key, false);
        host->Step();
        EXPECT_FALSE(Input::GetKey(c.code));
        EXPECT_TRUE(Input::GetKeyUp(c.code));
        // The release shows for one frame, just as the press did.
        host->Step();
        EXPECT_FALSE(Input::GetKeyUp(c.code));
    }
    // A key outside the table must not be taken for one of the known codes.
    Input::InjectKey(SDLK_a, true);
    host->Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

// Notes each pause call in order, so that a missing or doubled one shows up in the list.
class PauseProbe : public Behaviour {
public:
    std::vector<bool> seen;

protected:
    void OnApplicationPause(bool paused) override { seen.push_back(paused); }
};

TEST_F(InputTest, MinimiseIsTheBackgroundFocusIsNotAndCloseAsksToQuit) {
    auto* probe = SceneObject::Create("probe")->AddComponent<PauseProbe>();
    host->Step();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // The cases run in order and build on each other. Focus is lost and regained before the window
    // is minimised, so focused stays true from then on: going to the background does not take it
    // away.
    struct Case {
        Uint8 event;
        bool focused;
        bool background;
    } cases[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, false, false}, {SDL_WINDOWEVENT_FOCUS_GAINED, true, false},
        {SDL_WINDOWEVENT_MINIMIZED, true, true},    {SDL_WINDOWEVENT_RESTORED, true, false},
        {SDL_WINDOWEVENT_HIDDEN, true, true},       {SDL_WINDOWEVENT_SHOWN, true, false},
    };
    for (auto c : cases) {
        e.window.event = c.event;
        Input::Inject(e);
        host->Step();
        EXPECT_EQ(Application::isFocused(), c.focused) << int(c.event);
        EXPECT_EQ(Application::isInBackground(), c.background) << int(c.event);
    }
    // Minimised, restored, hidden and shown give one call each; the two focus events before them
    // give none.
    EXPECT_EQ(probe->seen, (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(Application::isQuitRequested());
    // Closing raises a request that the game can read; the frame itself still runs to its end.
    SDL_Event q{};
    q.type = SDL_QUIT;
    Input::Inject(q);
    host->Step();
    EXPECT_TRUE(Application::isQuitRequested());
}

TEST_F(InputTest, TouchesFollowDrawingOrderAndStopAtMasksGroupsAndBlockers) {
    // One counter for each button, so a click that lands on the wrong one is seen as well as one
    // that is lost.
    int under = 0, over = 0, masked = 0, grouped = 0, blocked = 0, off = 0;
    // Two overlapping buttons: the later sibling is drawn over and gets the touch.
    Clickable(Box("under", canvas, {-400, 0}, {100, 100}), &under);
    // "under" spans x 190 to 290 and "over" 210 to 310. A click at 200 can reach just the first,
    // one at 260 lies on both.
    Clickable(Box("over", canvas, {-380, 0}, {100, 100}), &over);
    // A button sticking out of a masked parent only takes touches inside the mask.
    auto* clip = Box("clip", canvas, {0, 0}, {100, 100});
    // The mask shows x 590 to 690 while the button below it spans 590 to 890. The click at 680 is
    // inside both; the one at 800 is on the button but outside the mask.
    clip->AddComponent<Mask>();
    Clickable(Box("wide", clip, {100, 0}, {300, 50}), &masked);
    // A group that is not interactable shuts off every button below it.
    auto* group = Box("group", canvas, {300, 0}, {100, 100});
    group->AddComponent<CanvasGroup>()->SetInteractable(false);
    Clickable(Box("in group", group, {0, 0}, {100, 100}), &grouped);
    // A backdrop that blocks touches over a button.
    Clickable(Box("behind", canvas, {300, 250}, {100, 100}), &blocked);
    // A plain image with no button of its own, made later than "behind" and larger. The click at
    // 940, 610 ends on it and raises no counter, although the picture is half see-through.
    Paint(Box("backdrop", canvas, {300, 250}, {200, 200}), Color(0, 0, 0, 0.5f))->SetRaycastTarget(true);
    // A disabled button component takes nothing either.
    Clickable(Box("off", canvas, {-300, 250}, {100, 100}), &off)->SetEnabled(false);
    host->Step();
    struct Case {
        Vector2 at;
        int* counter;
    } cases[] = {
        {{640 - 440, 360}, &under},  // only "under" is there
        {{640 - 380, 360}, &over},   // both: the top one
        {{640 + 40, 360}, &masked},  // inside the mask
        {{640 + 160, 360}, nullptr}, // the masked button's hidden part
        {{640 + 300, 360}, nullptr}, {{640 + 300, 360 + 250}, nullptr}, {{640 - 300, 360 + 250}, nullptr},
    };
    for (auto c : cases) {
        // Counters run on through the cases, so the differences are compared. A nullptr case
        // matches none of the six, which means all of them must stand still.
        int before[] = {under, over, masked, grouped, blocked, off};
        Input::InjectClick(c.at);
        host->Step();
        int after[] = {under, over, masked, grouped, blocked, off};
        int* counters[] = {&under, &over, &masked, &grouped, &blocked, &off};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(after[i] - before[i], counters[i] == c.counter ? 1 : 0) << c.at.x << "," << c.at.y << " #" << i;
    }
}

TEST_F(InputTest, ButtonStatesFollowThePointerAndTheSelection) {
    // The pictures stay blank: the test tells them apart by name alone.
    auto pic = [](const char* n) {
        return Sprite::Draw(
            4, 4, [](Pixmap&) {}, n);
    };
    SpriteState states{pic("highlighted"), pic("pressed"), pic("selected"), pic("disabled")};
    int clicks = 0;
    auto* obj = Box("b", canvas, {0, 0}, {100, 100});
    Image* image = Paint(obj, Color::white());
    Button* b = obj->AddComponent<Button>();
    b->SetSpriteState(states);
    b->onClick().AddListener([&] { ++clicks; });
    host->Step();
    // Reads the button's state from the picture it puts over its image; no such picture means the
    // normal state.
    auto shown = [&] { return image->overrideSprite() ? image->overrideSprite()->name() : std::string("normal"); };
    const Vector2 on{640, 360}, off{100, 100};
    // Each step starts from the state the one before left. Pressing also selects the button, which
    // is why "selected" shows when the pointer leaves and after the release, until a click
    // elsewhere ends it.
    struct Step {
        std::function<void()> act;
        const char* expect;
    } steps[] = {
        {[&] { Input::InjectMove(on); }, "highlighted"},
        {[&] { Input::InjectPointer(on, true); }, "pressed"},
        {[&] { Input::InjectMove(off); }, "selected"}, // still held, pointer gone
        {[&] { Input::InjectMove(on); }, "pressed"},   // back over it
        {[&] { Input::InjectPointer(on, false); }, "selected"},
        {[&] { Input::InjectClick(off); }, "normal"}, // a press elsewhere drops the selection
        {[&] { b->SetInteractable(false); }, "disabled"},
    };
    for (auto& st : steps) {
        st.act();
        host->Step();
        EXPECT_EQ(shown(), st.expect);
    }
    // Leaving and coming back while held still makes one click, because the release came over the
    // button. The later click at 100, 100 adds none.
    EXPECT_EQ(clicks, 1);
    // A colour transition tints instead of swapping pictures.
    b->SetInteractable(true);
    // With the tint in use the swapped picture has to go as well, so the pressed button shows its
    // colour over the normal image.
    b->SetTransition(Button::Transition::ColorTint);
    Input::InjectPointer(on, true);
    host->Step();
    EXPECT_EQ(image->tint(), b->colors().pressedColor);
    EXPECT_EQ(shown(), "normal");
}

TEST_F(InputTest, FingerTouchesActLikeThePointer) {
    int clicks = 0;
    Clickable(Box("b", canvas, {0, 0}, {100, 100}), &clicks);
    host->Step();
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    // SDL gives finger positions as fractions of the window, so 0.5 and 0.5 is the point 640, 360
    // in the middle of the button.
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.5f;
    Input::Inject(e);
    // SDL's mouse copy of the touch must not count twice.
    SDL_Event copy{};
    copy.type = SDL_MOUSEBUTTONDOWN;
    // This id is how SDL marks a mouse event it made from a touch, and the one thing that tells
    // the copy from a real click.
    copy.button.which = SDL_TOUCH_MOUSEID;
    copy.button.button = SDL_BUTTON_LEFT;
    Input::Inject(copy);
    host->Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The event keeps its position, so the finger lifts over the button and the click is complete.
    e.type = SDL_FINGERUP;
    Input::Inject(e);
    copy.type = SDL_MOUSEBUTTONUP;
    Input::Inject(copy);
    host->Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, ListenersMayRemoveThemselvesAndDeadButtonsAreNotReached) {
    int a = 0, b = 0;
    auto* obj = Box("b", canvas, {0, 0}, {100, 100});
    Button* button = Clickable(obj, &a);
    // Declared before the listener because the listener captures it by reference; AddListener
    // fills it in before the first click can arrive.
    int id = 0;
    id = button->onClick().AddListener([&] {
        ++b;
        button->onClick().RemoveListener(id);
    });
    host->Step();
    // Two full clicks in one frame. The first removes the second listener while the listeners are
    // being called, so the counts end at 2 and 1.
    Input::InjectClick({640, 360});
    Input::InjectClick({640, 360});
    host->Step();
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    // Destroyed between press and release: the release clicks nothing and nothing crashes.
    Input::InjectPointer({640, 360}, true);
    host->Step();
    Destroy(obj);
    host->Step();
    Input::InjectPointer({640, 360}, false);
    host->Step();
    EXPECT_EQ(a, 2);
    EXPECT_EQ(EventSystem::pressed(), nullptr);
}

} // namespace

namespace {

TEST_F(InputTest, AListenerMayDestroyItsButtonAtOnce) {
    enum class Victim { Button, ItsObject, ItsParent };
    for (Victim victim : {Victim::Button, Victim::ItsObject, Victim::ItsParent}) {
        SCOPED_TRACE(static_cast<int>(victim));
        auto* holder = Box("holder", canvas, {0, 0}, {100, 100});
        // Tells afterwards whether the holder still exists: it turns empty in the round where the
        // listener destroys the holder, when the plain pointer must not be used again.
        Ref<SceneObject> holderRef = holder;
        auto* obj = Box("b", holder, {0, 0}, {100, 100});
        int first = 0, later = 0;
        Button* button = Clickable(obj, &first);
        // The listener belongs to the button it destroys, so it reads nothing it captured after
        // the DestroyImmediate call.
        button->onClick().AddListener([&] {
            if (victim == Victim::Button)
                DestroyImmediate(button);
            else
                DestroyImmediate(victim == Victim::ItsObject ? obj : holder);
        });
        button->onClick().AddListener([&] { ++later; });
        int other = 0;
        Clickable(Box("other", canvas, {300, 0}, {100, 100}), &other);
        host->Step();
        Input::InjectClick({640, 360});
        Input::InjectClick({940, 360});
        host->Step();
        EXPECT_EQ(first, 1);
        EXPECT_EQ(later, 0) << "the button is gone; its other listeners are not called";
        EXPECT_EQ(other, 1) << "later events of the frame still arrive";
        // Clears up for the next round. The listeners point to counters that live for this round,
        // so neither button may stay on the canvas.
        if (holderRef) DestroyImmediate(holderRef.get());
        DestroyImmediate(canvas->FindChild("other"));
    }
}

TEST_F(InputTest, AThrowingListenerIsLoggedAndTheFramesOtherEventsArrive) {
    // Must exist before the Step below, or the message would be written with nothing collecting
    // it.
    LogCapture log;
    int thrower = 0, second = 0, other = 0;
    Button* a = Clickable(Box("a", canvas, {0, 0}, {100, 100}), &thrower);
    // Stands between two counting listeners: the first shows that the click arrived, the last that
    // the exception stopped just its own listener. The second click and the key check the rest of
    // the frame.
    a->onClick().AddListener([] { throw std::runtime_error("listener failed"); });
    a->onClick().AddListener([&] { ++second; });
    Clickable(Box("b", canvas, {300, 0}, {100, 100}), &other);
    host->Step();
    Input::InjectClick({640, 360});
    Input::InjectClick({940, 360});
    Input::InjectKey(SDLK_SPACE, true);
    host->Step();
    EXPECT_EQ(thrower, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(other, 1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(log.Contains("listener failed"));
}

} // namespace
