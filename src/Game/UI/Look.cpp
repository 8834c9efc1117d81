#include "Game/UI/Look.h"

#include <algorithm>
#include <cmath>

#include "Engine/Screen/Fonts.h"

namespace Look
{
namespace
{
int Size(float s, float fraction)
{
    return std::max(12, static_cast<int>(std::lround(s * fraction)));
}
} // namespace

int TitleSize(float s) { return Size(s, 0.06f); }
int CounterSize(float s) { return Size(s, 0.04f); }
int ButtonSize(float s) { return Size(s, 0.035f); }
int SmallSize(float s) { return Size(s, 0.025f); }

Engine::PushButtonColors Primary()
{
    return {Accent, AccentPressed, Disabled, Hex(0x1B1F2E), DisabledText};
}

Engine::PushButtonColors Secondary()
{
    return {SurfaceRaised, Hex(0x28304A), Disabled, Text, DisabledText};
}

Engine::PushButtonColors Segment()
{
    return {Engine::Color(1, 1, 1, 0.0f), Engine::Color(1, 1, 1, 0.08f), Engine::Color(1, 1, 1, 0.0f), Text, DisabledText};
}

Engine::SpritePtr PauseIcon()
{
    static Engine::SpritePtr s = Engine::Sprite::Draw(96, 96, [](Engine::Pixmap& p) {
        p.FillRoundedRect(24, 18, 17, 60, 6, Engine::Color::white());
        p.FillRoundedRect(55, 18, 17, 60, 6, Engine::Color::white());
    }, "icon-pause");
    return s;
}

Engine::SpritePtr SlashIcon()
{
    static Engine::SpritePtr s = Engine::Sprite::Draw(96, 96, [](Engine::Pixmap& p) {
        // A thick diagonal from the top-left to the bottom-right, drawn as overlapping discs.
        for (int i = 0; i <= 60; ++i)
        {
            float t = i / 60.0f;
            p.FillCircle(14 + 68 * t, 14 + 68 * t, 6, Bad);
        }
    }, "icon-slash");
    return s;
}

Engine::SpritePtr HintIcon() { return Engine::Fonts::EmojiSprite("\xF0\x9F\x92\xA1"); }
Engine::SpritePtr ShuffleIcon() { return Engine::Fonts::EmojiSprite("\xF0\x9F\x94\x80"); }
Engine::SpritePtr MusicIcon() { return Engine::Fonts::EmojiSprite("\xF0\x9F\x8E\xB5"); }
Engine::SpritePtr SoundIcon() { return Engine::Fonts::EmojiSprite("\xF0\x9F\x94\x8A"); }
Engine::SpritePtr TrophyIcon() { return Engine::Fonts::EmojiSprite("\xF0\x9F\x8F\x86"); }
Engine::SpritePtr MedalIcon() { return Engine::Fonts::EmojiSprite("\xF0\x9F\x8F\x85"); }
} // namespace Look
