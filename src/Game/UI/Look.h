#pragma once
// The look of every screen in one place: palette, type sizes (from the shorter window side) and
// the drawn icons, so that screens built by different hands look like one game.
#include <string>

#include "Engine/Runtime/Math.h"
#include "Engine/Screen/Texture.h"
#include "Engine/Screen/UIKit.h"

namespace Look
{
constexpr Engine::Color Hex(unsigned rgb, float alpha = 1.0f)
{
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

constexpr Engine::Color BackgroundTop = Hex(0x161A28);
constexpr Engine::Color BackgroundBottom = Hex(0x1E2438);
constexpr Engine::Color Surface = Hex(0x262D45, 0.96f);
constexpr Engine::Color SurfaceRaised = Hex(0x323A57);
constexpr Engine::Color Text = Hex(0xF2F4FA);
constexpr Engine::Color TextSecondary = Hex(0xA9B1C9);
constexpr Engine::Color Accent = Hex(0xFF9F1C);
constexpr Engine::Color AccentPressed = Hex(0xE58600);
constexpr Engine::Color Disabled = Hex(0x5B6178);
constexpr Engine::Color DisabledText = Hex(0x8A91A8);
constexpr Engine::Color Good = Hex(0x3DDC97);
constexpr Engine::Color Bad = Hex(0xFF5A5F);
constexpr Engine::Color Backdrop{0, 0, 0, 0.55f};
constexpr Engine::Color Track = Hex(0x141827, 0.9f);

// Type sizes in pixels for a window whose shorter side is s; never below 12 px.
int TitleSize(float s);
int CounterSize(float s);
int ButtonSize(float s);
int SmallSize(float s);

// The primary button (accent), a secondary one (raised surface), and a plain one on the surface.
Engine::PushButtonColors Primary();
Engine::PushButtonColors Secondary();
// Segments of a segmented control: the face is transparent; the selected fill is a child.
Engine::PushButtonColors Segment();

// Drawn icons, white, square, tinted when drawn.
Engine::SpritePtr PauseIcon();
// Colour emoji icons: the same picture means the same thing everywhere.
Engine::SpritePtr HintIcon();       // light bulb
Engine::SpritePtr ShuffleIcon();    // twisted arrows
Engine::SpritePtr MusicIcon();      // musical note
Engine::SpritePtr SoundIcon();      // speaker
Engine::SpritePtr TrophyIcon();     // leaderboard
Engine::SpritePtr MedalIcon();      // achievements
Engine::SpritePtr PlayerIcon();     // sign in to the games services
Engine::SpritePtr SlashIcon();      // drawn diagonal bar over a switched-off icon
} // namespace Look
