#pragma once
// Frame time of the running Host. Values are fixed for the whole frame. The headless host
// advances real time by its fixed step as well, so every wait in a test is exact. While the app
// is in the background, game time (scaled and unscaled) stands still; real time goes on.
namespace Engine {

class Time {
public:
    // Game time: scaled by timeScale.
    static float deltaTime();
    static float time();
    static double timeAsDouble();
    // Unscaled frame step and its sum.
    static float unscaledDeltaTime();
    static float unscaledTime();
    // Game seconds since the last scene load finished.
    static float timeSinceLevelLoad();
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static float timeScale();
    static void SetTimeScale(float scale); // clamped to >= 0
    // Frames begun so far; 1 during the first frame, 0 before it.
    static int frameCount();
    // Frames per second a windowed host paces to; <= 0 means as fast as possible.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    // Upper bound of a real-clock frame step, so a stall does not jump the game.
    static float maximumDeltaTime();
};

} // namespace Engine
