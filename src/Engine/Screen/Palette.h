#pragma once
// The colours of every screen, the game's and the SDK stand-ins' alike, named as the art
// direction names them.
#include "Engine/Runtime/Math.h"

namespace Engine::Palette {

// 0xRRGGBB as a colour.
constexpr Color Hex(unsigned rgb, float alpha = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

// The background: deep navy, a faint vertical gradient from top to bottom.
constexpr Color BackgroundTop = Hex(0x161A28);
constexpr Color BackgroundBottom = Hex(0x1E2438);
// Top bar and dialogs; a raised surface on them (boxes, toasts).
constexpr Color Surface = Hex(0x262D45, 0.96f);
constexpr Color SurfaceRaised = Hex(0x323A57);
constexpr Color Text = Hex(0xF2F4FA);
constexpr Color TextSecondary = Hex(0xA9B1C9);
// Primary buttons, the time bar, the route line.
constexpr Color Accent = Hex(0xFF9F1C);
constexpr Color AccentPressed = Hex(0xE58600);
constexpr Color Disabled = Hex(0x5B6178);
constexpr Color DisabledText = Hex(0x8A91A8);
// Good news (won, score gain, combo) in mint, bad news (lost, time almost out) in coral.
constexpr Color Good = Hex(0x3DDC97);
constexpr Color Bad = Hex(0xFF5A5F);
// The dimmed backdrop behind a dialog, and the track under a bar.
constexpr Color Backdrop{0, 0, 0, 0.55f};
constexpr Color Track = Hex(0x141827, 0.9f);

// The same colour at another opacity.
constexpr Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

} // namespace Engine::Palette
