#pragma once

#include "Engine/Runtime/Behaviour.h"
#include "Engine/Runtime/Object.h"
#include "Engine/Screen/Button.h"
#include "Engine/Screen/Graphic.h"

// The play screen's elements that the board behaviours and the scene controller write to: the
// counters, the level label, the time and combo bars and the buttons whose state follows play.
// The scene sets the fields when it builds the screen. Registers itself in the component
// registry (not kept across scene loads).
class PlaySceneUIObject : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Button> pauseButton;
    Engine::Ref<Engine::Button> findButton; // the hint button; its first text label shows the hints left
    Engine::Ref<Engine::Button> shuffleButton;
    Engine::Ref<Engine::Text> gameTitleText;
    Engine::Ref<Engine::Text> liveText; // shuffles left
    Engine::Ref<Engine::Text> scoreText;
    Engine::Ref<Engine::Text> levelText;
    Engine::Ref<Engine::Image> timeImage; // the time bar, filled to the fraction of time left
    // The combo-window bar. Its parent object is the combo panel, which also holds a child named
    // "Combo" with the combo label (and that label's looping animation).
    Engine::Ref<Engine::Image> timingImage;

protected:
    void Awake() override;
};
