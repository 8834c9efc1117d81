#include "Engine/Screen/Input.h"

#include <SDL.h>

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "Engine/Base/Log.h"
#include "Engine/Runtime/Object.h"
#include "Engine/Screen/Button.h"
#include "Engine/Screen/GameWindow.h"
#include "Engine/Screen/Screen.h"

namespace Engine {

namespace {

constexpr int kKeys = 2;

struct KeyState {
    bool held = false, down = false, up = false;
};

struct State {
    KeyState keys[kKeys];
    KeyState pointer;
    Vector2 position;
    int touches = 0;
    float scaleX = 1, scaleY = 1;
    std::vector<SDL_Event> queue;
    Ref<Button> pressed, hovered, selected;
    bool pointerOverPressed = false;
    bool typing = false;
    std::string typed; // this frame's text while typing
};

State& S() {
    static State s;
    return s;
}

int KeyIndex(SDL_Keycode k) {
    switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return static_cast<int>(KeyCode::Escape);
    case SDLK_SPACE: return static_cast<int>(KeyCode::Space);
    default: return -1;
    }
}

void Press(KeyState& k) {
    if (!k.held) k.down = true;
    k.held = true;
}

void Release(KeyState& k) {
    if (k.held) k.up = true;
    k.held = false;
}

// Window coordinates (top-left origin) to screen pixels (bottom-left origin).
Vector2 FromWindow(float x, float y) {
    const State& s = S();
    return {x * s.scaleX, Screen::height() - y * s.scaleY};
}

} // namespace

bool Input::GetKey(KeyCode key) { return S().keys[static_cast<int>(key)].held; }
bool Input::GetKeyDown(KeyCode key) { return S().keys[static_cast<int>(key)].down; }
bool Input::GetKeyUp(KeyCode key) { return S().keys[static_cast<int>(key)].up; }
bool Input::GetMouseButton(int b) { return b == 0 && S().pointer.held; }
bool Input::GetMouseButtonDown(int b) { return b == 0 && S().pointer.down; }
bool Input::GetMouseButtonUp(int b) { return b == 0 && S().pointer.up; }
Vector2 Input::mousePosition() { return S().position; }
int Input::touchCount() { return S().touches; }

void Input::SetWindowScale(float sx, float sy) {
    S().scaleX = sx > 0 ? sx : 1;
    S().scaleY = sy > 0 ? sy : 1;
}

void Input::HandleEvent(const SDL_Event& e) {
    State& s = S();
    switch (e.type) {
    case SDL_TEXTINPUT:
        if (s.typing) s.typed += e.text.text;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (s.typing && e.type == SDL_KEYDOWN) {
            const SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_BACKSPACE) s.typed += '\b';
            else if (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_RETURN2) s.typed += '\n';
        }
        int i = KeyIndex(e.key.keysym.sym);
        if (i < 0) break;
        if (e.type == SDL_KEYDOWN) Press(s.keys[i]);
        else Release(s.keys[i]);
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
            if (s.touches++ == 0) {
                Press(s.pointer);
                EventSystem::PointerDown(p);
            }
        } else if (e.type == SDL_FINGERUP) {
            if (s.touches > 0 && --s.touches == 0) {
                Release(s.pointer);
                EventSystem::PointerUp(p);
            }
        } else {
            EventSystem::PointerMove(p);
        }
        break;
    }
    case SDL_QUIT:
    case SDL_WINDOWEVENT:
        if (GameWindow* w = GameWindow::current()) w->HandleWindowEvent(e);
        break;
    default: break;
    }
}

void Input::Inject(const SDL_Event& e) { S().queue.push_back(e); }

const std::string& Input::inputString() { return S().typed; }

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
        size_t n = std::min(room, utf8.size() - at);
        while (n > 0 && at + n < utf8.size() && (static_cast<unsigned char>(utf8[at + n]) & 0xC0) == 0x80) --n;
        if (n == 0) break;
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        utf8.copy(e.text.text, n, at);
        e.text.text[n] = '\0';
        Inject(e);
        at += n;
    }
}

void Input::InjectKey(std::int32_t key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    Inject(e);
}

void Input::InjectKey(KeyCode key, bool down) {
    InjectKey(key == KeyCode::Escape ? SDLK_ESCAPE : SDLK_SPACE, down);
}

void Input::InjectPointer(Vector2 p, bool down) {
    const State& s = S();
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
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

void Input::BeginFrame() {
    State& s = S();
    for (KeyState& k : s.keys) k.down = k.up = false;
    s.pointer.down = s.pointer.up = false;
    s.typed.clear();
}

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

void Input::Reset() {
    State& s = S();
    for (KeyState& k : s.keys) k = {};
    s.pointer = {};
    s.touches = 0;
    s.queue.clear();
    s.typing = false;
    s.typed.clear();
    EventSystem::Reset();
}

// ---- EventSystem ----

void EventSystem::PointerDown(Vector2 p) {
    State& s = S();
    Button* target = HitTest(p);
    s.hovered = target;
    s.pressed = target;
    s.pointerOverPressed = target != nullptr;
    s.selected = target;
}

void EventSystem::PointerUp(Vector2 p) {
    State& s = S();
    Button* pressedButton = s.pressed.get();
    s.pressed.reset();
    s.pointerOverPressed = false;
    Button* over = HitTest(p);
    s.hovered = over;
    if (pressedButton && over == pressedButton) pressedButton->Press();
}

void EventSystem::PointerMove(Vector2 p) {
    State& s = S();
    Button* over = HitTest(p);
    s.hovered = over;
    if (s.pressed) s.pointerOverPressed = over == s.pressed.get();
}

Button* EventSystem::pressed() { return S().pressed.get(); }
Button* EventSystem::hovered() { return S().hovered.get(); }
Button* EventSystem::currentSelected() { return S().selected.get(); }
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
