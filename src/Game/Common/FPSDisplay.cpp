#include "Game/Common/FPSDisplay.h"

#include <cmath>
#include <cstdio>

#include "Engine/Runtime/Time.h"
#include "Engine/Screen/Screen.h"

namespace {

// Fixed-point text rounded half away from zero, as the game's number formats do.
std::string Fixed(double v, int decimals) {
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    if (std::isnan(v)) return "NaN";
    double k = decimals == 0 ? 1.0 : 10.0;
    double r = std::round(v * k) / k;
    if (r == 0) r = 0; // no "-0"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, r);
    return buf;
}

} // namespace

std::string FPSDisplay::Format(float dt) {
    double msec = static_cast<double>(dt) * 1000.0;
    double fps = 1.0 / static_cast<double>(dt);
    return Fixed(msec, 1) + " ms (" + Fixed(fps, 0) + " fps)";
}

std::string FPSDisplay::Label() const { return Format(deltaTime); }

void FPSDisplay::Update() {
    // The real frame duration, so that a paused game (time scale 0) still shows its frame rate.
    deltaTime += (Engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
}

void FPSDisplay::OnGUI() {
    int w = Engine::Screen::width(), h = Engine::Screen::height();
    Engine::GUIStyle style;
    style.alignment = Engine::TextAnchor::UpperLeft;
    style.fontSize = h * 2 / 100;
    style.textColor = Engine::Color(0.0f, 0.0f, 0.5f, 1.0f);
    style.drawBackground = true;
    style.background = Engine::Color::white();
    Engine::Rect rect(0, 0, static_cast<float>(w), static_cast<float>(h * 2 / 100));
    Engine::GUI::Label(rect, Label(), style);
}
