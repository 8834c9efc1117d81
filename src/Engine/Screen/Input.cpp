/*
 * Turns SDL events into key, pointer, controller and text state that the game reads once per
 * frame, all of it kept in one State. HandleEvent is the entry point: the Inject functions build
 * SDL events and queue them, and HandleQueued later sends them down the same path. BeginFrame has
 * to run before the frame's events, because it clears the down and up marks those events set,
 * while held lasts until the release. Pointer events go on at once to EventSystem, which remembers
 * the button under the press and presses it if the release lands there too.
 */
#include "Engine/Screen/Input.h"
#include "Engine/Base/ProcessState.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "Engine/Base/Log.h"
#include "Engine/Base/Strings.h"
#include "Engine/Runtime/Object.h"
#include "Engine/Screen/Button.h"
#include "Engine/Screen/GameWindow.h"
#include "Engine/Screen/Screen.h"

namespace Engine {

namespace {

// The tables are sized by the last enumerator, so Alt must stay last in KeyCode: it has value 16,
// which gives 17 slots. DpadRight plays the same part for PadButton.
constexpr int kKeys = static_cast<int>(KeyCode::Alt) + 1;
constexpr int kPadButtons = static_cast<int>(PadButton::DpadRight) + 1;

// held lasts across frames; down and up mark changes within the current one. A press and release
// in one frame leaves down and up both true and held false.
struct KeyState {
    bool held = false, down = false, up = false;
};

struct State {
    KeyState keys[kKeys];
    // Shared by the left mouse button and by touches.
    KeyState pointer;
    Vector2 position;
    // Fingers on the screen now; only the change from 0 to 1 and back to 0 moves the pointer
    // state.
    int touches = 0;
    // Screen pixels per window unit. SetWindowScale keeps them above zero, since the pointer
    // injections divide by them.
    float scaleX = 1, scaleY = 1;
    std::vector<SDL_Event> queue;
    Ref<Button> pressed, hovered, selected;
    // Whether the pointer is still on the pressed button; it can turn false and true again while
    // the press lasts.
    bool pointerOverPressed = false;
    KeyState pad[kPadButtons];
    KeyState stick[4]; // the left stick as up, down, left, right
    float stickX = 0, stickY = 0;
    std::uint16_t frameMods = 0; // modifiers held at the frame's key presses
    // Open handles owned here: each is closed by ClosePad or ClosePads, and Reset leaves them
    // open.
    std::vector<SDL_GameController*> pads;
    bool typing = false;
    std::string typed; // this frame's text while typing
};

// Built on first use, so it does not depend on the order in which source files initialise their
// globals.
State& S() {
    static State s;
    return s;
}

// Gives the slot in State::keys, or -1 for a key that is not tracked. Several SDL keys may share a
// slot, as Return and the keypad's Enter do.
int KeyIndex(SDL_Keycode k) {
    switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return static_cast<int>(KeyCode::Escape);
    case SDLK_SPACE: return static_cast<int>(KeyCode::Space);
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return static_cast<int>(KeyCode::Return);
    case SDLK_TAB: return static_cast<int>(KeyCode::Tab);
    case SDLK_UP: return static_cast<int>(KeyCode::Up);
    case SDLK_DOWN: return static_cast<int>(KeyCode::Down);
    case SDLK_LEFT: return static_cast<int>(KeyCode::Left);
    case SDLK_RIGHT: return static_cast<int>(KeyCode::Right);
    case SDLK_w: return static_cast<int>(KeyCode::W);
    case SDLK_a: return static_cast<int>(KeyCode::A);
    case SDLK_s: return static_cast<int>(KeyCode::S);
    case SDLK_d: return static_cast<int>(KeyCode::D);
    case SDLK_h: return static_cast<int>(KeyCode::H);
    case SDLK_p: return static_cast<int>(KeyCode::P);
    case SDLK_F11: return static_cast<int>(KeyCode::F11);
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return static_cast<int>(KeyCode::Shift);
    case SDLK_LALT:
    case SDLK_RALT: return static_cast<int>(KeyCode::Alt);
    default: return -1;
    }
}

// Marks down only when the key was not held, so the repeated key-down events of a key kept pressed
// do not count as new presses.
void Press(KeyState& k) {
    if (!k.held) k.down = true;
    k.held = true;
}

// A release without a known press sets no up mark, for example when Reset ran while the key was
// held.
void Release(KeyState& k) {
    if (k.held) k.up = true;
    k.held = false;
}

// Gives -1 for controller buttons that PadButton lacks, such as the shoulder buttons; HandleEvent
// then ignores them.
int PadIndex(Uint8 b) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return static_cast<int>(PadButton::A);
    case SDL_CONTROLLER_BUTTON_B: return static_cast<int>(PadButton::B);
    case SDL_CONTROLLER_BUTTON_X: return static_cast<int>(PadButton::X);
    case SDL_CONTROLLER_BUTTON_Y: return static_cast<int>(PadButton::Y);
    case SDL_CONTROLLER_BUTTON_BACK: return static_cast<int>(PadButton::Back);
    case SDL_CONTROLLER_BUTTON_START: return static_cast<int>(PadButton::Start);
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return static_cast<int>(PadButton::DpadUp);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return static_cast<int>(PadButton::DpadDown);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return static_cast<int>(PadButton::DpadLeft);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return static_cast<int>(PadButton::DpadRight);
    default: return -1;
    }
}

// The inverse of PadIndex: an injected button must come back to the same slot when its event is
// handled, so the two switches have to change together.
Uint8 PadSdlButton(PadButton b) {
    switch (b) {
    case PadButton::A: return SDL_CONTROLLER_BUTTON_A;
    case PadButton::B: return SDL_CONTROLLER_BUTTON_B;
    case PadButton::X: return SDL_CONTROLLER_BUTTON_X;
    case PadButton::Y: return SDL_CONTROLLER_BUTTON_Y;
    case PadButton::Back: return SDL_CONTROLLER_BUTTON_BACK;
    case PadButton::Start: return SDL_CONTROLLER_BUTTON_START;
    case PadButton::DpadUp: return SDL_CONTROLLER_BUTTON_DPAD_UP;
    case PadButton::DpadDown: return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    case PadButton::DpadLeft: return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    case PadButton::DpadRight: return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    }
    return SDL_CONTROLLER_BUTTON_INVALID;
}

// Past half way a tilt counts as a press; it lets go below a third, so a shaky thumb near the
// threshold does not press again and again.
constexpr float kStickPress = 0.5f, kStickRelease = 0.33f;

void UpdateStick(State& s) {
    const float v[4] = {-s.stickY, s.stickY, -s.stickX, s.stickX};
    for (int i = 0; i < 4; ++i) {
        if (v[i] >= kStickPress)
            Press(s.stick[i]);
        else if (v[i] < kStickRelease)
            Release(s.stick[i]);
    }
}

// Takes a device index, which can change as controllers come and go, so open ones are recognised
// by their instance id. The check matters because SDL also reports controllers present at start-up
// as added, and OpenPads may already have opened them.
void OpenPad(State& s, int deviceIndex) {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) || !SDL_IsGameController(deviceIndex)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* c : s.pads)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) return; // already open
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        Log::Warning(std::string("Input: cannot open a game controller: ") + SDL_GetError());
        return;
    }
    s.pads.push_back(c);
    // SDL may have no name for the device and return null, which std::string could not take.
    const char* name = SDL_GameControllerName(c);
    Log::Info(std::string("Input: game controller '") + (name ? name : "?") + "' connected");
}

// Takes the instance id, not a device index, as SDL's removal event gives it. An id that is not in
// the list changes nothing.
void ClosePad(State& s, SDL_JoystickID id) {
    for (size_t i = 0; i < s.pads.size(); ++i)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(s.pads[i])) == id) {
            SDL_GameControllerClose(s.pads[i]);
            s.pads.erase(s.pads.begin() + static_cast<long>(i));
            Log::Info("Input: game controller disconnected");
            // Buttons held on it are let go.
            for (KeyState& k : s.pad) Release(k);
            // Centring the axes first puts all four directions below kStickRelease, so UpdateStick
            // lets go of the held ones and they get their up mark.
            s.stickX = s.stickY = 0;
            UpdateStick(s);
            return;
        }
}

// Window coordinates (top-left origin) to screen pixels (bottom-left origin).
Vector2 FromWindow(float x, float y) {
    const State& s = S();
    // Scales first, then flips y. With a scale of 2 and a screen 1200 pixels high, window y 100
    // becomes 1200 - 200 = 1000.
    return {x * s.scaleX, Screen::height() - y * s.scaleY};
}

} // namespace

// The key indexes the table without a range check, so it must be a real KeyCode enumerator.
bool Input::GetKey(KeyCode key) { return S().keys[static_cast<int>(key)].held; }
bool Input::GetKeyDown(KeyCode key) { return S().keys[static_cast<int>(key)].down; }
bool Input::GetKeyUp(KeyCode key) { return S().keys[static_cast<int>(key)].up; }
// Only button 0 exists here; any other number reads as not pressed.
bool Input::GetMouseButton(int b) { return b == 0 && S().pointer.held; }
bool Input::GetMouseButtonDown(int b) { return b == 0 && S().pointer.down; }
bool Input::GetMouseButtonUp(int b) { return b == 0 && S().pointer.up; }
Vector2 Input::mousePosition() { return S().position; }
int Input::touchCount() { return S().touches; }

// A zero or negative scale falls back to 1.
void Input::SetWindowScale(float sx, float sy) {
    S().scaleX = sx > 0 ? sx : 1;
    S().scaleY = sy > 0 ? sy : 1;
}

// Updates the state first and then tells EventSystem, so code run by a button already sees the new
// position and pointer state. Such code runs inside this call, and what it throws comes out of
// here.
void Input::HandleEvent(const SDL_Event& e) {
    State& s = S();
    switch (e.type) {
    case SDL_TEXTINPUT:
        if (s.typing) s.typed += e.text.text;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Quick fingers (or xdotool) press and let go of Shift+Tab within one frame.
        if (e.type == SDL_KEYDOWN) s.frameMods |= e.key.keysym.mod;
        // Backspace and Enter produce no text event, so they are added from the key press. Events
        // are handled in order, which keeps them in their place among the typed characters.
        if (s.typing && e.type == SDL_KEYDOWN) {
            const SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_BACKSPACE)
                s.typed += '\b';
            else if (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_RETURN2)
                s.typed += '\n';
        }
        int i = KeyIndex(e.key.keysym.sym);
        if (i < 0) break;
        // A text field that has the keyboard takes every key but Escape (its cancel): Enter,
        // Space and the letters must not also pick tiles or press the focused button.
        if (s.typing && e.type == SDL_KEYDOWN && i != static_cast<int>(KeyCode::Escape)) break;
        // Releases get here even while typing, so a key that was held when the text field took the
        // keyboard does not stay held.
        if (e.type == SDL_KEYDOWN)
            Press(s.keys[i]);
        else
            Release(s.keys[i]);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // Touches arrive as finger events as well; their mouse copies are ignored.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        s.position = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        if (e.type == SDL_MOUSEBUTTONDOWN) {
            Press(s.pointer);
            EventSystem::PointerDown(s.position);
        } else {
            Release(s.pointer);
            EventSystem::PointerUp(s.position);
        }
        break;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        s.position = FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        EventSystem::PointerMove(s.position);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        // Finger positions are 0..1 of the window.
        Vector2 p{e.tfinger.x * Screen::width(), (1 - e.tfinger.y) * Screen::height()};
        s.position = p;
        if (e.type == SDL_FINGERDOWN) {
            // Only the first finger presses. With two fingers the count goes 1, 2, 1, 0: one press
            // at the first touch and one release when the last finger lifts, at that finger's
            // position.
            if (s.touches++ == 0) {
                Press(s.pointer);
                EventSystem::PointerDown(p);
            }
        } else if (e.type == SDL_FINGERUP) {
            // The count is tested before it is lowered, so a finger lifted after Reset has zeroed
            // it cannot make it negative.
            if (s.touches > 0 && --s.touches == 0) {
                Release(s.pointer);
                EventSystem::PointerUp(p);
            }
        } else {
            EventSystem::PointerMove(p);
        }
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        int i = PadIndex(e.cbutton.button);
        if (i < 0) break;
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        if (down)
            Press(s.pad[i]);
        else
            Release(s.pad[i]);
        // B is the back key, as on a phone.
        if (i == static_cast<int>(PadButton::B)) {
            // B fills the Escape slot as well as its own, with the same down and up marks, so code
            // that asks for the back key needs no controller check.
            KeyState& back = s.keys[static_cast<int>(KeyCode::Escape)];
            if (down)
                Press(back);
            else
                Release(back);
        }
        break;
    }
    case SDL_CONTROLLERAXISMOTION: {
        // SDL's axis values run from -32768 to 32767, so the lowest one would give slightly less
        // than -1 without the limit.
        const float v = std::max(-1.0f, e.caxis.value / 32767.0f);
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
            s.stickX = v;
        else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            s.stickY = v;
        else
            break;
        UpdateStick(s);
        break;
    }
    // The field means two things: a device index when a controller is added, an instance id when
    // it is removed.
    case SDL_CONTROLLERDEVICEADDED: OpenPad(s, e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: ClosePad(s, e.cdevice.which); break;
    case SDL_QUIT:
    case SDL_WINDOWEVENT:
        if (GameWindow* w = GameWindow::current()) w->HandleWindowEvent(e);
        break;
    default: break;
    }
}

void Input::Inject(const SDL_Event& e) { S().queue.push_back(e); }

const std::string& Input::inputString() { return S().typed; }

// Text left from earlier in the frame is dropped. The typing flag is set without a video device
// too, so injected text still arrives.
void Input::StartTextInput() {
    State& s = S();
    s.typing = true;
    s.typed.clear();
    // Without a video device (headless) there is no input method to start.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void Input::StopTextInput() {
    State& s = S();
    s.typing = false;
    s.typed.clear();
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

bool Input::IsTextInputActive() { return S().typing; }

void Input::InjectText(const std::string& utf8) {
    // An SDL text event holds at most 31 bytes; cut between characters.
    constexpr size_t room = sizeof(SDL_TextInputEvent::text) - 1;
    for (size_t at = 0; at < utf8.size();) {
        // Takes up to 31 bytes and moves the cut to a character boundary. Plain ASCII text of 70
        // bytes goes out as 31, 31 and 8.
        const size_t n = Utf8Boundary(utf8, at + std::min(room, utf8.size() - at)) - at;
        // Without progress the loop would never end, so the rest of the text is dropped.
        if (n == 0) break;
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        utf8.copy(e.text.text, n, at);
        // copy writes no terminator, and HandleEvent reads the text as a C string.
        e.text.text[n] = '\0';
        Inject(e);
        at += n;
    }
}

// Sets no modifiers on the event, so an injected Shift or Alt is seen through its own key state
// and not through frameMods.
void Input::InjectKey(std::int32_t key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    Inject(e);
}

void Input::InjectKey(KeyCode key, bool down) {
    // Indexed by KeyCode, so the entries must follow its order, and a new key needs one here and a
    // case in KeyIndex. Where keys share a slot one stands for both: Shift is sent as the left
    // Shift and KeyIndex maps it back.
    static constexpr SDL_Keycode kSdl[kKeys] = {SDLK_ESCAPE, SDLK_SPACE, SDLK_RETURN, SDLK_TAB,    SDLK_UP,  SDLK_DOWN,
                                                SDLK_LEFT,   SDLK_RIGHT, SDLK_w,      SDLK_a,      SDLK_s,   SDLK_d,
                                                SDLK_h,      SDLK_p,     SDLK_F11,    SDLK_LSHIFT, SDLK_LALT};
    InjectKey(kSdl[static_cast<int>(key)], down);
}

// ---- Game controllers ----

namespace {
// Index into State::stick, in the order UpdateStick fills it; -1 for buttons the stick does not
// stand for.
int DirectionIndex(PadButton b) {
    switch (b) {
    case PadButton::DpadUp: return 0;
    case PadButton::DpadDown: return 1;
    case PadButton::DpadLeft: return 2;
    case PadButton::DpadRight: return 3;
    default: return -1;
    }
}
} // namespace

// The d-pad and the stick keep separate states that are joined only when read. Tilting the stick
// up while the d-pad's up is held therefore reports a new press.
bool Input::GetPadButton(PadButton b) {
    const State& s = S();
    const int d = DirectionIndex(b);
    return s.pad[static_cast<int>(b)].held || (d >= 0 && s.stick[d].held);
}
bool Input::GetPadButtonDown(PadButton b) {
    const State& s = S();
    const int d = DirectionIndex(b);
    return s.pad[static_cast<int>(b)].down || (d >= 0 && s.stick[d].down);
}
bool Input::GetPadButtonUp(PadButton b) {
    const State& s = S();
    const int d = DirectionIndex(b);
    return s.pad[static_cast<int>(b)].up || (d >= 0 && s.stick[d].up);
}
int Input::padCount() { return static_cast<int>(S().pads.size()); }

// Can be called again, since OpenPad skips controllers that are already open. Does nothing before
// SDL's controller subsystem is started.
void Input::OpenPads() {
    State& s = S();
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) OpenPad(s, i);
}

// Closes the handles only; button and stick state is left for Reset to clear.
void Input::ClosePads() {
    State& s = S();
    for (SDL_GameController* c : s.pads) SDL_GameControllerClose(c);
    s.pads.clear();
}

void Input::InjectPadButton(PadButton b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = PadSdlButton(b);
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    Inject(e);
}

void Input::InjectPadStick(float x, float y) {
    for (int axis : {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY}) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = static_cast<Uint8>(axis);
        // Limited before scaling so the result fits 16 bits. A tilt of 0.5 rounds to 16384, which
        // reads back just above 0.5 and so still counts as a press.
        const float v = std::clamp(axis == SDL_CONTROLLER_AXIS_LEFTX ? x : y, -1.0f, 1.0f);
        e.caxis.value = static_cast<Sint16>(std::lround(v * 32767.0f));
        Inject(e);
    }
}

void Input::InjectPadDevice(int which, bool added) {
    SDL_Event e{};
    e.type = added ? SDL_CONTROLLERDEVICEADDED : SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = which;
    Inject(e);
}

// Three sources are needed: if Shift was held from before, and Tab is pressed and Shift let go in
// this frame, held and down are both false and only frameMods still shows it.
bool Input::isShiftHeld() {
    const KeyState& k = S().keys[static_cast<int>(KeyCode::Shift)];
    return k.held || k.down || (S().frameMods & KMOD_SHIFT);
}
bool Input::isAltHeld() {
    const KeyState& k = S().keys[static_cast<int>(KeyCode::Alt)];
    return k.held || k.down || (S().frameMods & KMOD_ALT);
}

// Undoes FromWindow with the scale in force now. The cast drops fractions, so at scale 2 an x of
// 101 is sent as 50 and comes back as 100.
void Input::InjectPointer(Vector2 p, bool down) {
    const State& s = S();
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    // Any id but SDL_TOUCH_MOUSEID will do; HandleEvent skips events with that one as copies of
    // touches.
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(p.x / s.scaleX);
    e.button.y = static_cast<int>((Screen::height() - p.y) / s.scaleY);
    Inject(e);
}

void Input::InjectMove(Vector2 p) {
    const State& s = S();
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = 0;
    e.motion.x = static_cast<int>(p.x / s.scaleX);
    e.motion.y = static_cast<int>((Screen::height() - p.y) / s.scaleY);
    Inject(e);
}

// Clears what lasts one frame only; held states, the stick's axes and the touch count carry over.
void Input::BeginFrame() {
    State& s = S();
    for (KeyState& k : s.keys) k.down = k.up = false;
    s.frameMods = 0;
    for (KeyState& k : s.pad) k.down = k.up = false;
    for (KeyState& k : s.stick) k.down = k.up = false;
    s.pointer.down = s.pointer.up = false;
    s.typed.clear();
}

// The queue is moved out before the loop, so an event injected by a handler waits for the next
// call instead of growing the list being walked.
void Input::HandleQueued() {
    auto queue = std::move(S().queue);
    S().queue.clear();
    for (const SDL_Event& e : queue) HandleEventGuarded(e);
}

void Input::HandleEventGuarded(const SDL_Event& e) {
    // One event's failure must not cost the frame its other events.
    try {
        HandleEvent(e);
    } catch (const std::exception& ex) {
        Log::Error(std::string("Input: handling an event threw: ") + ex.what());
    } catch (...) {
        Log::Error("Input: handling an event threw an unknown exception");
    }
}

// Held keys are dropped without an up mark, and a pressed button is forgotten without being
// clicked. Open controllers, the window scale and the last pointer position stay.
void Input::Reset() {
    State& s = S();
    for (KeyState& k : s.keys) k = {};
    for (KeyState& k : s.pad) k = {};
    for (KeyState& k : s.stick) k = {};
    s.stickX = s.stickY = 0;
    s.frameMods = 0;
    s.pointer = {};
    s.touches = 0;
    s.queue.clear();
    s.typing = false;
    s.typed.clear();
    EventSystem::Reset();
}

// ---- EventSystem ----

void EventSystem::PointerDown(Vector2 p) {
    // A press on empty space gives a null target, which also clears the selection.
    State& s = S();
    Button* target = HitTest(p);
    s.hovered = target;
    s.pressed = target;
    s.pointerOverPressed = target != nullptr;
    s.selected = target;
}

void EventSystem::PointerUp(Vector2 p) {
    State& s = S();
    // The press is forgotten before the button's own code runs, so that code sees no pressed
    // button, and nothing stays pressed if it throws.
    Button* pressedButton = s.pressed.get();
    s.pressed.reset();
    s.pointerOverPressed = false;
    Button* over = HitTest(p);
    s.hovered = over;
    if (pressedButton && over == pressedButton) pressedButton->Press();
}

// Sliding off the pressed button keeps the press alive: coming back sets the mark again, and a
// release there still clicks.
void EventSystem::PointerMove(Vector2 p) {
    State& s = S();
    Button* over = HitTest(p);
    s.hovered = over;
    if (s.pressed) s.pointerOverPressed = over == s.pressed.get();
}

Button* EventSystem::pressed() { return S().pressed.get(); }
Button* EventSystem::hovered() { return S().hovered.get(); }
Button* EventSystem::currentSelected() { return S().selected.get(); }
// True only for the button that took the press, and only while the pointer is on it; null gives
// false.
bool EventSystem::pointerInside(const Button* b) { return b && S().pressed.get() == b && S().pointerOverPressed; }
void EventSystem::SetSelected(Button* b) { S().selected = b; }

void EventSystem::Reset() {
    State& s = S();
    s.pressed.reset();
    s.hovered.reset();
    s.selected.reset();
    s.pointerOverPressed = false;
}

} // namespace Engine

namespace {
// The constant exists so that the registration runs during static initialisation; its value is not
// read here, hence maybe_unused.
[[maybe_unused]] const bool registeredReset =
    Engine::ProcessState::Register("Engine::Input", &Engine::Input::Reset, Engine::ProcessState::Layer::Media);
} // namespace
