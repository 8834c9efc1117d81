#pragma once

#include "Engine/Runtime/Behaviour.h"
#include "Engine/Screen/Button.h"
#include "Engine/Screen/Graphic.h"

// The play screen's elements that the board behaviours write to: the pause, hint and shuffle
// buttons, the title, shuffles-left, score and level labels, the time bar and the combo-window
// bar (images drawn filled to a fraction). Registers itself in the component registry.
class PlaySceneUIObject : public Engine::Behaviour
{
public:
    Engine::Ref<Engine::Button> pauseButton, findButton, shuffleButton;
    Engine::Ref<Engine::Text> gameTitleText, liveText, scoreText, levelText;
    Engine::Ref<Engine::Image> timeImage, timingImage;

protected:
    void Awake() override;
};

// Colours the time bar by what is left: the accent, and coral in the last fifth.
class TimeBarColor : public Engine::Behaviour
{
public:
    static constexpr float WarningFraction = 0.2f;

protected:
    void LateUpdate() override;
};
