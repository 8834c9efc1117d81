#include "Game/UI/Look.h"

#include <algorithm>
#include <cmath>

#include "Engine/Screen/Fonts.h"

namespace Look {
namespace {
int Size(float s, float fraction) { return std::max(12, static_cast<int>(std::lround(s * fraction))); }
} // namespace

int TitleSize(float s) { return Size(s, 0.06f); }
int CounterSize(float s) { return Size(s, 0.04f); }
int ButtonSize(float s) { return Size(s, 0.035f); }
int SmallSize(float s) { return Size(s, 0.025f); }

Engine::PushButtonColors Primary() { return {Accent, AccentPressed, Disabled, Hex(0x1B1F2E), DisabledText}; }

Engine::PushButtonColors Secondary() { return {SurfaceRaised, Hex(0x28304A), Disabled, Text, DisabledText}; }

Engine::PushButtonColors Segment() {
    return {Engine::Color(1, 1, 1, 0.0f), Engine::Color(1, 1, 1, 0.08f), Engine::Color(1, 1, 1, 0.0f), Text,
            DisabledText};
}

Engine::SpritePtr PauseIcon() {
    static Engine::SpritePtr s = Engine::Sprite::Draw(
        96, 96,
        [](Engine::Pixmap& p) {
            p.FillRoundedRect(24, 18, 17, 60, 6, Engine::Color::white());
            p.FillRoundedRect(55, 18, 17, 60, 6, Engine::Color::white());
        },
        "icon-pause");
    return s;
}

Engine::SpritePtr SlashIcon() {
    static Engine::SpritePtr s = Engine::Sprite::Draw(
        96, 96,
        [](Engine::Pixmap& p) {
            // A thick diagonal from the top-left to the bottom-right, drawn as overlapping discs.
            for (int i = 0; i <= 60; ++i) {
                float t = i / 60.0f;
                p.FillCircle(14 + 68 * t, 14 + 68 * t, 6, Bad);
            }
        },
        "icon-slash");
    return s;
}

Engine::SpritePtr HintIcon() { return Engine::Fonts::EmojiSprite("\xF0\x9F\x92\xA1"); }
Engine::SpritePtr ShuffleIcon() { return Engine::Fonts::EmojiSprite("\xF0\x9F\x94\x80"); }
namespace {
// A thick arc as a row of discs: centre, radius, from and to angle (radians), thickness.
void Arc(Engine::Pixmap& p, float cx, float cy, float r, float a0, float a1, float thick) {
    const int steps = 48;
    for (int i = 0; i <= steps; ++i) {
        const float a = a0 + (a1 - a0) * i / steps;
        p.FillCircle(cx + r * std::cos(a), cy + r * std::sin(a), thick / 2, Engine::Color::white());
    }
}
} // namespace

// Drawn in white rather than taken from the emoji font, whose note and speaker are dark grey and
// vanish on the navy surfaces.
Engine::SpritePtr MusicIcon() {
    static Engine::SpritePtr s = Engine::Sprite::Draw(
        96, 96,
        [](Engine::Pixmap& p) {
            const Engine::Color w = Engine::Color::white();
            p.FillCircle(30, 72, 12, w);
            p.FillCircle(70, 64, 12, w);
            p.FillRoundedRect(36, 18, 7, 56, 3, w);
            p.FillRoundedRect(76, 10, 7, 56, 3, w);
            // The beam, as a slanted band of short rows.
            for (int x = 36; x <= 83; ++x) {
                const float y = 18 - (x - 36) * 8.0f / 47.0f;
                p.FillRect(x, static_cast<int>(y), 1, 12, w);
            }
        },
        "icon-music");
    return s;
}

Engine::SpritePtr SoundIcon() {
    static Engine::SpritePtr s = Engine::Sprite::Draw(
        96, 96,
        [](Engine::Pixmap& p) {
            const Engine::Color w = Engine::Color::white();
            p.FillRoundedRect(12, 36, 18, 24, 3, w);
            // The cone widens from the box to the right.
            for (int x = 28; x <= 52; ++x) {
                const float half = 12 + (x - 28) * 22.0f / 24.0f;
                p.FillRect(x, static_cast<int>(48 - half), 1, static_cast<int>(2 * half), w);
            }
            Arc(p, 52, 48, 14, -0.9f, 0.9f, 7);
            Arc(p, 52, 48, 28, -0.9f, 0.9f, 7);
        },
        "icon-sound");
    return s;
}
Engine::SpritePtr TrophyIcon() { return Engine::Fonts::EmojiSprite("\xF0\x9F\x8F\x86"); }
Engine::SpritePtr MedalIcon() { return Engine::Fonts::EmojiSprite("\xF0\x9F\x8F\x85"); }
Engine::SpritePtr PlayerIcon() { return Engine::Fonts::EmojiSprite("\xF0\x9F\x91\xA4"); }
} // namespace Look
