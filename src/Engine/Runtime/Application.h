#pragma once
// App state of the running Host: pause and focus (delivered to OnApplicationPause of every
// behaviour on an active object), and the request to quit.
namespace Engine {

class Application {
public:
    static bool isFocused();
    static bool isPaused();
    // The window layer calls this on focus changes; losing focus pauses the app.
    static void SetFocused(bool focused);
    // Calls OnApplicationPause(paused) on every behaviour on an active object, when it changes.
    static void SetPaused(bool paused);

    static void Quit();
    static bool isQuitRequested();
};

} // namespace Engine
