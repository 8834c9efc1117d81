#pragma once

#include <array>

#include "Engine/Runtime/Behaviour.h"
#include "Engine/Screen/Graphic.h"
#include "Game/Grid/Entities/CellTheme.h"

// Where a removed tile disappears: a ring and a few sparks in the theme's colours that burst out
// and fade. When it is over the effect deactivates itself, so that the pool hands it out again
// instead of growing by two objects every match.
class RemoveEffect : public Engine::Behaviour {
public:
    static constexpr int SparkCount = 8;
    static constexpr float Duration = 0.32f;

    // Builds the effect's pictures on a template's root.
    static void BuildTemplate(Engine::SceneObject& root);

    // size: the tile's side in pixels.
    void Play(const CellTheme& theme, float size);

protected:
    void Awake() override;
    void Update() override;

private:
    void Apply(float t);

    Engine::Ref<Engine::Image> _ring;
    std::array<Engine::Ref<Engine::Image>, SparkCount> _sparks;
    Engine::Color _ringColor;
    Engine::Color _sparkColor;
    float _size = 64;
    float _elapsed = 0;
    bool _playing = false;
};
