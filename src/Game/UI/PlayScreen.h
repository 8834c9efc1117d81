#pragma once

#include <string>
#include <vector>

#include "Engine/Runtime/Behaviour.h"
#include "Engine/Screen/UIKit.h"

class PlaySceneUIObject;

// The play screen around the board: the top bar (level, score, shuffle and hint buttons with
// their counts, pause), the time bar and the combo-window bar under it, the board container and
// the bottom strip. PlayScreen keeps them laid out for the window: one row of counters when they
// fit, two when not. It also shows what just happened: the score rolling up to its new value,
// the timed style's combo bonus, a refill of the counters after a cleared level, and short notes.
class PlayScreen : public Engine::Behaviour {
public:
    // The board area (the board layout's object) with its three rectangles.
    Engine::Ref<Engine::SceneObject> boardArea, topBar, gridContainer, bottomStrip;
    Engine::Ref<PlaySceneUIObject> uiObject;

    // Builds the board (GridBoard) under parent and dresses its rectangles; returns the screen,
    // which sits on the board area.
    static PlayScreen* Build(Engine::SceneObject* parent);

    void Relayout();

    // Seconds the score takes to roll up to a new value.
    static constexpr float RollSeconds = 0.3f;
    // Seconds a note under the top bar stays.
    static constexpr float ToastSeconds = 1.6f;
    // Seconds a floating "+..." label rises and fades.
    static constexpr float FloatSeconds = 0.9f;

    // A note shown for a moment under the top bar.
    void Toast(const std::string& text);
    void OnVictory();
    void OnStartGame();
    const std::string& ToastText() const;
    bool IsToastShown() const { return _toastLeft > 0; }
    // The score as drawn now (the counter's own text holds its value at once).
    const std::string& ShownScore() const;
    // The floating labels now rising ("+3 s", "+1 shuffle").
    std::vector<std::string> FloatingTexts() const;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    struct Floating {
        Engine::Ref<Engine::SceneObject> object;
        Engine::Ref<Engine::Text> text;
        Engine::Color color;
        float age = 0;
        float rise = 0; // pixels over its life: up when above 0
    };
    void FollowScore(float dt);
    void FollowCounters();
    void FollowCombo();
    void FollowFloats(float dt);
    // A label rising (or, from the counters at the window's top, sinking) and fading over the
    // object; beside its text when the object is a right-aligned label.
    void Float(Engine::SceneObject* over, const std::string& text, Engine::Color color, bool up);

    Engine::Ref<Engine::Text> _scoreShown;
    long long _scoreFrom = 0, _scoreTo = 0;
    float _scoreAge = RollSeconds;
    bool _scoreKnown = false;
    long long _scoreShownValue = -1;
    std::vector<Floating> _floats;
    Engine::Ref<Engine::SceneObject> _toast;
    Engine::Ref<Engine::Text> _toastText;
    float _toastLeft = 0;
    bool _afterVictory = false; // between a won level and the next start: refills show
    int _lastSwap = 0, _lastRemind = 0, _lastCombo = 0;
    float _floatRise = 30;

    Engine::Ref<Engine::SceneObject> _surface, _timeBar, _combo, _comboLabel;
    Engine::Ref<Engine::PushButton> _shuffle, _hint, _pause;
    Engine::Ref<Engine::Text> _shuffleCount, _hintCount;
    int _w = 0, _h = 0;
    bool _twoRows = false;
    bool _hintShown = true;
};
