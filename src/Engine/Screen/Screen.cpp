/*
 * Keeps the process-wide screen size, pixel density and size listeners in a single state, built on
 * first use, that the static calls share. SetSize stores the new size before it calls the
 * listeners, so one that reads width() gets the new value; the density has to be set before that
 * to be seen as well. Reset is registered with ProcessState in the Media layer.
 */
#include "Engine/Screen/Screen.h"
#include "Engine/Base/ProcessState.h"

#include <exception>
#include <map>
#include <string>

#include "Engine/Base/Log.h"

namespace Engine {

namespace {
struct State {
    int w = 1280, h = 720;
    float density = 1;
    int nextId = 1;
    std::map<int, Screen::SizeChanged> listeners;
    std::function<float()> reservedTop;
};
State& S() {
    static State s;
    return s;
}
} // namespace

int Screen::width() { return S().w; }
int Screen::height() { return S().h; }
float Screen::pixelDensity() { return S().density; }
float Screen::reservedTop() { return S().reservedTop ? S().reservedTop() : 0.0f; }
void Screen::SetReservedTopSource(std::function<float()> source) { S().reservedTop = std::move(source); }
void Screen::SetPixelDensity(float density) { S().density = density > 0 ? density : 1; }

int Screen::AddSizeChanged(SizeChanged callback) {
    int id = S().nextId++;
    S().listeners[id] = std::move(callback);
    return id;
}

void Screen::RemoveSizeChanged(int id) { S().listeners.erase(id); }

void Screen::SetSize(int width, int height) {
    State& s = S();
    if (width == s.w && height == s.h) return;
    s.w = width;
    s.h = height;
    // A copy, so a listener may remove itself.
    auto listeners = s.listeners;
    for (auto& [id, fn] : listeners) {
        // The live map is asked again because an earlier listener may have removed this one in the
        // same round. One added during the round is not in the copy and waits for the next change.
        if (!fn || !s.listeners.count(id)) continue;
        try {
            fn(width, height);
        } catch (const std::exception& e) {
            Log::Error(std::string("Screen size listener threw: ") + e.what());
        } catch (...) {
            Log::Error("Screen size listener threw an unknown exception");
        }
    }
}

// nextId keeps counting, so an id handed out before the reset cannot remove a listener added after
// it.
void Screen::Reset() {
    State& s = S();
    s.w = 1280;
    s.h = 720;
    s.density = 1;
    s.listeners.clear();
}

} // namespace Engine

namespace {
[[maybe_unused]] const bool registeredReset =
    Engine::ProcessState::Register("Engine::Screen", &Engine::Screen::Reset, Engine::ProcessState::Layer::Media);
} // namespace
