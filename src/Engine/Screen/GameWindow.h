#pragma once
// The screen of the running Host: a real window (or, headless, an offscreen software target of
// the same size) plus the frame hooks that feed input, lay out, draw and save screenshots.
// Window size changes become Screen size changes, focus becomes the app's focus, minimising or
// hiding the window puts the app in the background (restoring brings it back), and closing the
// window asks the app to quit.
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Screen/Renderer.h"

union SDL_Event;

namespace Engine {

class Host;

struct ScreenOptions {
    bool headless = false;
    int width = 1280;
    int height = 720;
    std::string title = "velk";
    Color clearColor{0.09f, 0.1f, 0.14f, 1};
    // Where the window goes (its top-left corner, in points), when known and on a display.
    bool positioned = false;
    int x = 0, y = 0;
    bool fullscreen = false; // desktop fullscreen from the start
};

// A window's place on the desktop: its windowed size and position in points (kept while it is
// fullscreen, for coming back), and whether it is fullscreen.
struct WindowPlacement {
    int x = 0, y = 0;
    int width = 0, height = 0;
    bool onDisplay = false; // the position lies on a display (not worth keeping otherwise)
    bool fullscreen = false;
};

class GameWindow {
public:
    // Needs a running Host (throws std::logic_error without one). A window that cannot be
    // opened falls back to offscreen drawing, with a log line.
    explicit GameWindow(const ScreenOptions& options);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    static GameWindow* current();

    // Whether a window can be shown: false, with the reason, when there is no display (the only
    // video drivers left draw nowhere). Starts the video subsystem for the window to come.
    static bool FindDisplay(std::string& reason);

    bool isHeadless() const { return _renderer->isOffscreen(); }
    Renderer& renderer() { return *_renderer; }
    Color clearColor() const { return _clear; }
    // Headless runs that only need the game's logic may skip drawing; frames are still drawn
    // when a screenshot is asked for. A window always draws.
    void SetDrawing(bool on) { _drawing = on; }
    bool isDrawing() const { return _drawing || !isHeadless(); }
    // Frames drawn, and frames a window did not draw because they would look like the last one.
    std::uint64_t drawnFrames() const { return _drawnFrames; }
    std::uint64_t skippedFrames() const { return _skippedFrames; }
    // Drawn frames that painted only the part that changed.
    std::uint64_t partialFrames() const { return _partialFrames; }

    // Headless: the new size takes effect now. Window: the window is asked to take it.
    void Resize(int width, int height);

    // Headless: the pixels of the last drawn frame (ARGB). In a window, use ScreenCapture.
    SurfacePtr ReadFrame() const { return _renderer->ReadPixels(); }

    // Platform events that are not input: window size, focus, minimise and restore, close.
    void HandleWindowEvent(const SDL_Event& event);

    // Desktop fullscreen (no change of the display's mode); F11 and Alt+Enter toggle it. A
    // headless screen has no window and stays as it is.
    void SetFullscreen(bool on);
    bool isFullscreen() const { return _fullscreen; }
    // Where the window is now; all zero when headless.
    WindowPlacement placement() const;
    // Whether a window at this place (points) would show at least a corner on some display.
    static bool IsOnDisplay(int x, int y, int width, int height);
    // Screen pixels per window point: 2 on a high-density display at 200 %.
    float pixelDensity() const;

private:
    void PumpEvents();
    void Draw();
    void SyncScreen();

    std::unique_ptr<Renderer> _renderer;
    Color _clear;
    std::uint64_t _hostGeneration = 0; // the Host the hooks belong to
    int _hooks[4] = {0, 0, 0, 0};
    bool _ownsVideo = false;
    bool _drawing = true;
    unsigned long long _lastSignature = 0;
    bool _exposed = true;
    bool _fullscreen = false;
    int _windowedX = 0, _windowedY = 0, _windowedW = 0, _windowedH = 0; // the last place before fullscreen
    bool _ownsPads = false;
    void RememberWindowed();
    std::uint64_t _drawnFrames = 0, _skippedFrames = 0, _partialFrames = 0;
    FrameDamage _damage;
    std::vector<DrawRecord> _records;
    std::vector<uint32_t> _keptPixels; // the damaged boxes' pixels before a partial frame
};

} // namespace Engine
