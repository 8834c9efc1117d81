#pragma once
// App state of the running Host. The app is either in the foreground or in the background; on
// the desktop the window layer puts it in the background when the window is minimised or
// hidden, and back when it is restored. Losing the focus alone changes nothing. While in the
// background game time stands still; every behaviour on an active object gets
// OnApplicationPause and every state listener is told, once per change.
#include <cstdint>
#include <functional>

namespace Engine {

enum class AppState { Foreground, Background };
enum class RuntimePlatform { Android, IPhonePlayer, Desktop };

class Application {
public:
    static bool isFocused();
    // The window layer reports focus; it does not pause anything.
    static void SetFocused(bool focused);

    static bool isInBackground();
    // The same state as isInBackground(): OnApplicationPause(true) means "went to the background".
    static bool isPaused();
    static void SetInBackground(bool background);

    // Called after OnApplicationPause on each change; may add or remove listeners, including
    // itself. Listeners belong to the running Host; returns 0 (and logs) without one.
    static std::uint64_t AddStateListener(std::function<void(AppState)> fn);
    static void RemoveStateListener(std::uint64_t id);

    // Desktop here. Code with a branch per phone platform takes the Android one unless this
    // answers IPhonePlayer.
    static RuntimePlatform platform();
    // Tests of platform-dependent code; lasts for the running Host.
    static void SetPlatformForTesting(RuntimePlatform platform);

    static void Quit();
    static bool isQuitRequested();
};

} // namespace Engine
