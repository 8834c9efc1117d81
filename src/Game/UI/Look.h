#pragma once
// The look of the game's screens in one place: palette, type sizes (from the shorter window side)
// and the drawn icons, so that screens built by different hands look like one game.
#include <string>

#include "Engine/Runtime/Math.h"
#include "Engine/Screen/Palette.h"
#include "Engine/Screen/Texture.h"
#include "Engine/Screen/UIKit.h"

namespace Look {
// The palette is the engine's, shared with the SDK stand-ins' screens.
using Engine::Palette::Accent;
using Engine::Palette::AccentPressed;
using Engine::Palette::Backdrop;
using Engine::Palette::BackgroundBottom;
using Engine::Palette::BackgroundTop;
using Engine::Palette::Bad;
using Engine::Palette::Disabled;
using Engine::Palette::DisabledText;
using Engine::Palette::Good;
using Engine::Palette::Hex;
using Engine::Palette::Surface;
using Engine::Palette::SurfaceRaised;
using Engine::Palette::Text;
using Engine::Palette::TextSecondary;
using Engine::Palette::Track;
using Engine::Palette::WithAlpha;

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
Engine::SpritePtr HintIcon();    // light bulb
Engine::SpritePtr ShuffleIcon(); // twisted arrows
Engine::SpritePtr MusicIcon();   // musical note
Engine::SpritePtr SoundIcon();   // speaker
Engine::SpritePtr TrophyIcon();  // leaderboard
Engine::SpritePtr MedalIcon();   // achievements
Engine::SpritePtr PlayerIcon();  // sign in to the games services
Engine::SpritePtr SlashIcon();   // drawn diagonal bar over a switched-off icon
} // namespace Look
