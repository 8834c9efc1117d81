#pragma once
// Keys, pointer and touches as the game reads them. The window's event pump and the tests feed
// the same entry point (HandleEvent / Inject), so tests exercise the real path.
#include <cstdint>
#include <string>

#include "Engine/Runtime/Math.h"

union SDL_Event;

namespace Engine {

class Button;

enum class KeyCode {
    Escape, // the back key: Escape on a keyboard, the Android back key
    Space,
    // Keyboard play and navigation.
    Return, // Return or the keypad's Enter
    Tab,
    Up,
    Down,
    Left,
    Right,
    W,
    A,
    S,
    D,
    H,
    P,
    F11,
    Shift, // either shift key
    Alt,   // either alt key
};

// The buttons of a game controller (SDL's game controller layout: A is the bottom face button).
// The left stick tilted past half way reads as the d-pad.
enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
};

class Input {
public:
    static bool GetKey(KeyCode key);     // held down
    static bool GetKeyDown(KeyCode key); // went down in this frame
    static bool GetKeyUp(KeyCode key);   // went up in this frame

    // Button 0: the primary button or a finger.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Screen pixels, origin bottom-left.
    static Vector2 mousePosition();
    static int touchCount();

    // ---- Typing (a text field has the keyboard) ----
    // Text typed in this frame, UTF-8, while text input is on: what the keyboard layout and
    // input method give, with "\b" for each Backspace and "\n" for Enter. Empty otherwise.
    static const std::string& inputString();
    static void StartTextInput();
    static void StopTextInput();
    static bool IsTextInputActive();
    // Typed text as the platform sends it (queued like any event; long text in several events).
    static void InjectText(const std::string& utf8);

    // One platform event (window coordinates, as SDL gives them). Presses and releases go on to
    // the buttons at once.
    static void HandleEvent(const SDL_Event& event);
    // HandleEvent for the frame's event loops: anything thrown is logged, so the events after
    // it are still delivered.
    static void HandleEventGuarded(const SDL_Event& event);
    // Queued and handled at the start of the next frame, exactly like a polled event.
    static void Inject(const SDL_Event& event);
    static void InjectKey(std::int32_t sdlKeycode, bool down);
    static void InjectKey(KeyCode key, bool down);
    // Pointer events at a screen position (pixels, origin bottom-left).
    static void InjectPointer(Vector2 position, bool down);
    static void InjectMove(Vector2 position);
    static void InjectClick(Vector2 position) {
        InjectPointer(position, true);
        InjectPointer(position, false);
    }

    // Frame bookkeeping, called by the screen's platform-events hook: forgets the previous
    // frame's "went down/up", then handles the queued events.
    static void BeginFrame();
    static void HandleQueued();
    // Drops all state and queued events.
    static void Reset();

    // Window coordinates per screen pixel differ on high-density displays.
    static void SetWindowScale(float sx, float sy);

    // ---- Game controllers ----
    static bool GetPadButton(PadButton button);
    static bool GetPadButtonDown(PadButton button);
    static bool GetPadButtonUp(PadButton button);
    // Controllers open now (plugged in before or while the game runs).
    static int padCount();
    // Opens the controllers already plugged in and every one plugged in later (their device
    // events arrive through HandleEvent); the window calls it once it has the controller
    // subsystem. Close lets them all go.
    static void OpenPads();
    static void ClosePads();
    static void InjectPadButton(PadButton button, bool down);
    // The left stick, -1..1 on each axis (y down, as SDL gives it).
    static void InjectPadStick(float x, float y);
    // A controller plugged in or pulled out (the device index or instance id, as SDL gives them).
    static void InjectPadDevice(int which, bool added);
    // Shift or Alt held: now, or pressed in this frame, or held at one of the frame's key presses.
    static bool isShiftHeld();
    static bool isAltHeld();
};

// Pointer routing: a press goes to the topmost active, touchable button under it (drawing
// order); a release on that same button clicks it.
class EventSystem {
public:
    static void PointerDown(Vector2 position);
    static void PointerUp(Vector2 position);
    static void PointerMove(Vector2 position);

    // What a press at this position would reach; nullptr when nothing touchable is there.
    static Button* HitTest(Vector2 position);

    static Button* pressed();
    static Button* hovered();
    static Button* currentSelected();
    static bool pointerInside(const Button* b);
    static void SetSelected(Button* b);
    static void Reset();
};

} // namespace Engine
