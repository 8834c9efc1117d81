#include "Game/Common/FPSDisplay.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Engine/Runtime/Time.h"
#include "Engine/Screen/Screen.h"

namespace {

// Fixed-point text as the game's number formats make it: the float is taken to 7 significant
// digits first, then rounded half away from zero, so 20.05f (held as 20.0499992) reads "20.1".
std::string Fixed(float v, int decimals) {
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    if (std::isnan(v)) return "NaN";
    char sig[32];
    std::snprintf(sig, sizeof sig, "%.6e", static_cast<double>(std::fabs(v))); // d.dddddde+XX
    std::string digits = std::string(1, sig[0]) + std::string(sig + 2, 6);
    int exponent = std::atoi(std::strchr(sig, 'e') + 1);
    // The digits that stay: the integer part and the decimals.
    int keep = exponent + 1 + decimals;
    std::string kept;
    if (keep >= 0) {
        kept = keep >= 7 ? digits + std::string(static_cast<size_t>(keep - 7), '0')
                         : digits.substr(0, static_cast<size_t>(keep));
        bool up = keep < 7 && digits[static_cast<size_t>(keep)] >= '5';
        for (size_t i = kept.size(); up && i-- > 0;) {
            if (kept[i] == '9')
                kept[i] = '0';
            else {
                ++kept[i];
                up = false;
            }
        }
        if (up) kept.insert(kept.begin(), '1');
    }
    if (kept.size() < static_cast<size_t>(decimals) + 1)
        kept.insert(0, static_cast<size_t>(decimals) + 1 - kept.size(), '0');
    if (decimals > 0) kept.insert(kept.end() - decimals, '.');
    bool zero = kept.find_first_not_of("0.") == std::string::npos;
    return (v < 0 && !zero ? "-" : "") + kept;
}

} // namespace

std::string FPSDisplay::Format(float dt) {
    // Both values as floats, the way the label's arithmetic makes them.
    float msec = dt * 1000.0f;
    float fps = 1.0f / dt;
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
