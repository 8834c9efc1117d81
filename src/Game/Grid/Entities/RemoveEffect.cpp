/*
 * Plays the burst that marks a removed tile. BuildTemplate lays out a ring with child sparks,
 * Awake collects those by child index, and Play stores colours and size and restarts the clock.
 * Update then turns elapsed time into t from 0 to 1, and Apply works out the whole picture from t,
 * so a reused effect carries nothing over from its last run.
 */
#include "Game/Grid/Entities/RemoveEffect.h"

#include <cmath>

#include "Engine/Runtime/Time.h"

namespace {

// Drawn once in white and shared; each effect colours its own image through SetColor.
Engine::SpritePtr RingSprite() {
    static Engine::SpritePtr ring = Engine::Sprite::Draw(
        96, 96, [](Engine::Pixmap& p) { p.StrokeRoundedRect(2, 2, 92, 92, 46, 7, Engine::Color(1, 1, 1, 1)); },
        "RemoveRing");
    return ring;
}

Engine::SpritePtr SparkSprite() {
    static Engine::SpritePtr spark = Engine::Sprite::Draw(
        24, 24, [](Engine::Pixmap& p) { p.FillCircle(12, 12, 11, Engine::Color(1, 1, 1, 1)); }, "RemoveSpark");
    return spark;
}

// Fast at first, then slowing: t 0.5 already gives 0.75.
float EaseOut(float t) { return 1 - (1 - t) * (1 - t); }

} // namespace

void RemoveEffect::BuildTemplate(Engine::SceneObject& root) {
    root.rectTransform().SetSizeDelta(Engine::Vector2(64, 64));
    auto* ring = root.AddComponent<Engine::Image>();
    ring->SetSprite(RingSprite());
    for (int i = 0; i < SparkCount; ++i) {
        Engine::SceneObject* spark = Engine::SceneObject::Create("Spark", &root);
        spark->rectTransform().SetSizeDelta(Engine::Vector2(8, 8));
        spark->AddComponent<Engine::Image>()->SetSprite(SparkSprite());
    }
    root.AddComponent<RemoveEffect>();
}

void RemoveEffect::Awake() {
    _ring = GetComponent<Engine::Image>();
    for (int i = 0; i < SparkCount && i < gameObject()->childCount(); ++i)
        _sparks[static_cast<std::size_t>(i)] = gameObject()->GetChild(i)->GetComponent<Engine::Image>();
}

void RemoveEffect::Play(const CellTheme& theme, float size) {
    _ringColor = theme.face;
    _sparkColor = theme.accent;
    // At least 1, so a zero or negative size still gives a valid rectangle.
    _size = size > 1 ? size : 1;
    _elapsed = 0;
    _playing = true;
    gameObject()->rectTransform().SetSizeDelta(Engine::Vector2(_size, _size));
    // Draws the first frame at once, so a reused effect does not show its faded end state until
    // the next Update.
    Apply(0);
}

void RemoveEffect::Update() {
    if (!_playing) return;
    _elapsed += Engine::Time::deltaTime();
    const float t = _elapsed / Duration;
    if (t >= 1) {
        _playing = false;
        gameObject()->SetActive(false);
        return;
    }
    Apply(t);
}

void RemoveEffect::Apply(float t) {
    const float e = EaseOut(t);
    const float scale = 0.55f + 0.75f * e;
    if (Engine::Image* ring = _ring.get()) {
        Engine::Color c = _ringColor;
        c.a = 0.9f * (1 - t);
        ring->SetColor(c);
        gameObject()->rectTransform().SetLocalScale(Engine::Vector2(scale, scale));
    }
    // Sparks are children, so the ring's scale applies to them as well: place them in its units.
    const float radius = (0.2f + 0.55f * e) * _size / scale;
    // Dividing by scale cancels the root's scale. For size 64 at t 0.5, e is 0.75 and scale
    // 1.1125, so the radius is 39.2 / 1.1125 = 35.2 and the spark 7.17 / 1.1125 = 6.4.
    const float spark = _size * 0.16f * (1 - 0.6f * t) / scale;
    for (int i = 0; i < SparkCount; ++i) {
        Engine::Image* image = _sparks[static_cast<std::size_t>(i)].get();
        if (!image) continue;
        // The half step puts the first spark at 22.5 degrees and the others 45 degrees apart.
        const float angle = 6.2831853f * (static_cast<float>(i) + 0.5f) / SparkCount;
        Engine::RectTransform& rect = image->gameObject()->rectTransform();
        rect.SetAnchoredPosition(Engine::Vector2(std::cos(angle) * radius, std::sin(angle) * radius));
        rect.SetSizeDelta(Engine::Vector2(spark, spark));
        Engine::Color c = _sparkColor;
        c.a = 1 - t * t;
        image->SetColor(c);
    }
}
