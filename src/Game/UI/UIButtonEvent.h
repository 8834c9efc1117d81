#pragma once

#include <string>

#include "Engine/Runtime/Behaviour.h"
#include "Engine/Screen/Animation.h"
#include "Engine/Screen/Button.h"
#include "Game/Level/GameMode.h"
#include "Game/Level/GameStyle.h"

// A touch button of the play screen or the dialog: a press plays "Pressed" and, 0.1 s of game
// time later, raises eventName on the bus with this component as the sender.
class UIButtonEvent : public Engine::Behaviour {
public:
    static constexpr float TouchDelay = 0.1f;

    std::string eventName;

    Engine::Button* button() const { return _button.get(); }
    // What a click does; the button's click listener calls it.
    void OnClick();

protected:
    void Start() override;
    void OnTouch();

private:
    Engine::Ref<Engine::Button> _button;
    Engine::Ref<Engine::Animator> _animator;
    int _listener = 0;
};

// A mode button: the handler of "DidTouchModeGame" reads the mode from the sender.
class ModeUIButtonEvent : public UIButtonEvent {
public:
    GameMode mode = GameMode::Easy;
};

// A style button: the handler of "DidTouchStyleGame" reads the style from the sender.
class StyleUIButtonEvent : public UIButtonEvent {
public:
    GameStyle style = GameStyle::PCClassic;
};
