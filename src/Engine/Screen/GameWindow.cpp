#include "Engine/Screen/GameWindow.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "Engine/Base/Log.h"
#include "Engine/Base/ProcessTime.h"
#include "Engine/Runtime/Application.h"
#include "Engine/Runtime/FrameHooks.h"
#include "Engine/Runtime/Host.h"
#include "Engine/Screen/Canvas.h"
#include "Engine/Screen/Fonts.h"
#include "Engine/Screen/Gui.h"
#include "Engine/Screen/Input.h"
#include "Engine/Screen/Screen.h"

namespace Engine {

namespace {
GameWindow* g_current = nullptr;
bool g_videoFromProbe = false; // FindDisplay started video; the next window owns it
} // namespace

bool GameWindow::FindDisplay(std::string& reason) {
    bool noSession = !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY");
    // Without a runtime folder Wayland cannot connect anyway, and trying prints a line of its own.
#ifndef __EMSCRIPTEN__ // a page has only its canvas
    if (!SDL_getenv("SDL_VIDEODRIVER") && noSession && !SDL_getenv("XDG_RUNTIME_DIR"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,KMSDRM");
#endif
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            reason = noSession ? "DISPLAY is not set" : std::string("no video driver: ") + SDL_GetError();
            return false;
        }
        g_videoFromProbe = true;
    }
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy") {
        reason = (noSession ? std::string("DISPLAY is not set; ") : std::string()) + "the only video driver is '" +
                 driver + "', which shows nothing";
        if (g_videoFromProbe) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        g_videoFromProbe = false;
        return false;
    }
    return true;
}

GameWindow* GameWindow::current() { return g_current; }

GameWindow::GameWindow(const ScreenOptions& options) : _clear(options.clearColor) {
    Host* host = Host::current();
    if (!host) throw std::logic_error("GameWindow needs a running Host");
    _hostGeneration = host->generation();
    int w = options.width > 0 ? options.width : 1280;
    int h = options.height > 0 ? options.height : 720;
    if (!options.headless) {
        WindowOptions wo;
        wo.title = options.title;
        wo.width = w;
        wo.height = h;
        _ownsVideo = !SDL_WasInit(SDL_INIT_VIDEO) || g_videoFromProbe;
        g_videoFromProbe = false;
        _renderer = Renderer::CreateWindowed(wo);
        if (!_renderer) Log::Warning("Screen: no window; drawing offscreen instead");
        if (SDL_Window* win = _renderer ? _renderer->window() : nullptr) {
            if (options.positioned && IsOnDisplay(options.x, options.y, w, h))
                SDL_SetWindowPosition(win, options.x, options.y);
            RememberWindowed();
            if (options.fullscreen) SetFullscreen(true);
            int pw = 0, ph = 0;
            SDL_GetWindowSize(win, &pw, &ph);
            if (_renderer->width() != pw || _renderer->height() != ph)
                Log::Info("Screen: " + std::to_string(pw) + "x" + std::to_string(ph) + " points drawn at " +
                          std::to_string(_renderer->width()) + "x" + std::to_string(_renderer->height()) + " pixels");
            // Controllers come with a window: plugged in now or later, they are opened as they appear.
            if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
                if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
                    _ownsPads = true;
                else
                    Log::Warning(std::string("Input: no game controllers: ") + SDL_GetError());
            }
        }
        // Making the renderer may hide and show the window again (a GL window is recreated);
        // those events are not the player's, and must not look like a trip to the background.
        if (_renderer) {
            SDL_PumpEvents();
            SDL_FlushEvent(SDL_WINDOWEVENT);
        }
    }
    if (!_renderer) _renderer = Renderer::CreateOffscreen(w, h);
    if (!_renderer) throw std::runtime_error("Screen: cannot create any drawing target");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (!(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG)) Log::Warning(std::string("Screen: PNG support: ") + IMG_GetError());

    g_current = this;
    Screen::Reset();
    Input::Reset();
    Input::OpenPads();
    detail::ClearScreenshots();
    SyncScreen();

    _hooks[0] = FrameHooks::Add(
        FramePhase::PlatformEvents, [this] { PumpEvents(); }, -1000);
    _hooks[1] = FrameHooks::Add(FramePhase::Layout, [] { Layout::Run(); });
    _hooks[2] = FrameHooks::Add(FramePhase::Render, [this] { Draw(); });
    _hooks[3] = FrameHooks::Add(FramePhase::EndOfFrame, [] { Fonts::EndFrame(); });
}

GameWindow::~GameWindow() {
    // The hooks went already if their Host is gone; a later Host (even at the same address)
    // has hooks of its own under the same ids.
    Host* host = Host::current();
    if (host && host->generation() == _hostGeneration)
        for (int id : _hooks) FrameHooks::Remove(id);
    if (g_current == this) g_current = nullptr;
    if (!_renderer->isOffscreen())
        Log::Info("Window: " + std::to_string(_drawnFrames) + " frames drawn (" + std::to_string(_partialFrames) +
                  " only in part), " + std::to_string(_skippedFrames) + " unchanged and not drawn");
    Input::Reset();
    Input::ClosePads();
    if (_ownsPads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    detail::ClearScreenshots();
    _renderer.reset();
    if (_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GameWindow::Draw() {
    const bool shots = ScreenCapture::pendingCount() > 0;
    if (!(isDrawing() && !Application::isInBackground()) && !shots) return;
    const bool exposed = _exposed;
    _exposed = false;
    if (exposed) _damage.Invalidate();
    // A window keeps its last picture: a frame that would draw the same is not drawn again,
    // so an idle screen costs next to nothing.
    if (!_renderer->isOffscreen() && !shots) {
        const unsigned long long signature = detail::FrameSignature(*_renderer, _clear);
        const bool same = signature != 0 && signature == _lastSignature && !exposed;
        _lastSignature = signature;
        if (same) {
            ++_skippedFrames;
            return;
        }
    } else {
        _lastSignature = 0;
    }
    // Counted in frames that look at every sprite shown, so a still screen keeps its copies.
    Sprite::EndFrame();
    // Something changed: where the picture stays between frames, only the changed part is
    // drawn and shown again.
    const int w = _renderer->width(), h = _renderer->height();
    const PixelBox whole{0, 0, w, h};
    std::vector<PixelBox> boxes{whole};
    if (_renderer->keepsPicture()) {
        const bool known = detail::RecordFrame(*_renderer, _records);
        boxes = _damage.Update(FrameDamage::Frame{w, h, _renderer->id(), _clear, known}, _records);
        if (boxes.empty()) {
            detail::SaveScreenshots(*_renderer);
            ++_skippedFrames;
            return;
        }
    }
    const bool all = boxes.size() == 1 && boxes[0] == whole;
    // A part drawn again may come out the same (a moving backdrop under an opaque card):
    // showing it again would be most of an idle screen's cost.
    const bool compare = !all && !_renderer->isOffscreen() && _renderer->KeepBoxes(boxes, _keptPixels);
    if (all) {
        detail::RenderFrame(*_renderer, _clear);
    } else {
        for (const PixelBox& b : boxes) detail::RenderFrame(*_renderer, _clear, &b);
    }
    detail::SaveScreenshots(*_renderer);
    ++_drawnFrames;
    if (!all) ++_partialFrames;
    if (_renderer->isOffscreen()) return;
    if (all)
        _renderer->Present();
    else if (compare)
        _renderer->PresentBoxes(_renderer->ChangedBoxes(boxes, _keptPixels));
    else
        _renderer->PresentBoxes(boxes);
    // The start-up cost as a player sees it; the benchmarks read this line.
    if (_drawnFrames == 1)
        Log::Info("Screen: first frame shown " + std::to_string(std::lround(ProcessTime::MillisecondsSinceStart())) +
                  " ms after start");
}

void GameWindow::Resize(int width, int height) {
    _renderer->Resize(width, height);
    SyncScreen();
}

void GameWindow::SyncScreen() {
    _renderer->SyncSize();
    if (SDL_Window* win = _renderer->window()) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(win, &ww, &wh);
        if (ww > 0 && wh > 0) {
            Input::SetWindowScale(static_cast<float>(_renderer->width()) / ww,
                                  static_cast<float>(_renderer->height()) / wh);
            Screen::SetPixelDensity(static_cast<float>(_renderer->width()) / ww);
        }
    }
    Screen::SetSize(_renderer->width(), _renderer->height());
}

void GameWindow::HandleWindowEvent(const SDL_Event& e) {
    if (e.type == SDL_QUIT) {
        Application::Quit();
        return;
    }
    if (e.type != SDL_WINDOWEVENT) return;
    switch (e.window.event) {
    // The window's picture may be lost or spoilt: the next frame is drawn in full.
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: _exposed = true; break;
    default: break;
    }
    switch (e.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
        SyncScreen();
        RememberWindowed();
        break;
    case SDL_WINDOWEVENT_MOVED: RememberWindowed(); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: Application::SetFocused(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: Application::SetFocused(false); break;
    // A player who clicks another window has not left the game; one who minimises it has.
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: Application::SetInBackground(true); break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN: Application::SetInBackground(false); break;
    case SDL_WINDOWEVENT_CLOSE: Application::Quit(); break;
    default: break;
    }
}

void GameWindow::PumpEvents() {
    Input::BeginFrame();
    if (!_renderer->isOffscreen()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            // Size listeners and app callbacks log their own failures.
            if (e.type == SDL_QUIT || e.type == SDL_WINDOWEVENT)
                HandleWindowEvent(e);
            else
                Input::HandleEventGuarded(e);
        }
    } else if (SDL_WasInit(SDL_INIT_EVENTS) && SDL_QuitRequested()) {
        // Headless there is no window to close: a terminate or interrupt signal ends the run.
        Application::Quit();
    }
    Input::HandleQueued();
    if (Input::GetKeyDown(KeyCode::F11) || (Input::GetKeyDown(KeyCode::Return) && Input::isAltHeld()))
        SetFullscreen(!_fullscreen);
}

void GameWindow::RememberWindowed() {
    SDL_Window* win = _renderer ? _renderer->window() : nullptr;
    if (!win || _fullscreen) return;
    const Uint32 flags = SDL_GetWindowFlags(win);
    // A maximised or minimised window's size is not the one to come back to.
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return;
    SDL_GetWindowPosition(win, &_windowedX, &_windowedY);
    SDL_GetWindowSize(win, &_windowedW, &_windowedH);
}

void GameWindow::SetFullscreen(bool on) {
    SDL_Window* win = _renderer->window();
    if (!win || on == _fullscreen) return;
    if (on) RememberWindowed();
    if (SDL_SetWindowFullscreen(win, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Screen: cannot change fullscreen: ") + SDL_GetError());
        return;
    }
    _fullscreen = on;
    if (!on && _windowedW > 0 && _windowedH > 0) {
        SDL_SetWindowSize(win, _windowedW, _windowedH);
        if (IsOnDisplay(_windowedX, _windowedY, _windowedW, _windowedH))
            SDL_SetWindowPosition(win, _windowedX, _windowedY);
    }
    _exposed = true;
    SyncScreen();
    Log::Info(on ? "Screen: fullscreen" : "Screen: windowed");
}

WindowPlacement GameWindow::placement() const {
    WindowPlacement p;
    SDL_Window* win = _renderer->window();
    if (!win) return p;
    p.x = _windowedX;
    p.y = _windowedY;
    p.width = _windowedW;
    p.height = _windowedH;
    // Windowed, the window as it is now (not every driver reports each move).
    const Uint32 flags = SDL_GetWindowFlags(win);
    if (!_fullscreen && !(flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))) {
        SDL_GetWindowPosition(win, &p.x, &p.y);
        SDL_GetWindowSize(win, &p.width, &p.height);
    }
    p.fullscreen = _fullscreen;
    p.onDisplay = IsOnDisplay(p.x, p.y, p.width, p.height);
    return p;
}

bool GameWindow::IsOnDisplay(int x, int y, int width, int height) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) || width <= 0 || height <= 0) return false;
    // Enough of the window to take hold of it: a corner of 48 points or its whole self.
    const int needW = std::min(width, 48), needH = std::min(height, 48);
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect d;
        if (SDL_GetDisplayBounds(i, &d) != 0) continue;
        const int w = std::min(x + width, d.x + d.w) - std::max(x, d.x);
        const int h = std::min(y + height, d.y + d.h) - std::max(y, d.y);
        if (w >= needW && h >= needH) return true;
    }
    return false;
}

float GameWindow::pixelDensity() const {
    SDL_Window* win = _renderer->window();
    if (!win) return 1.0f;
    int w = 0, h = 0;
    SDL_GetWindowSize(win, &w, &h);
    return w > 0 ? static_cast<float>(_renderer->width()) / static_cast<float>(w) : 1.0f;
}

} // namespace Engine
