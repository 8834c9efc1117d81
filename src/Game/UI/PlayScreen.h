#pragma once

#include "Engine/Runtime/Behaviour.h"
#include "Engine/Screen/UIKit.h"

class PlaySceneUIObject;

// The play screen around the board: the top bar (level, score, shuffle and hint buttons with
// their counts, pause), the time bar and the combo-window bar under it, the board container and
// the bottom strip. PlayScreen keeps them laid out for the window: one row of counters when they
// fit, two when not.
class PlayScreen : public Engine::Behaviour
{
public:
    // The board area (the board layout's object) with its three rectangles.
    Engine::Ref<Engine::SceneObject> boardArea, topBar, gridContainer, bottomStrip;
    Engine::Ref<PlaySceneUIObject> uiObject;

    // Builds the board (GridBoard) under parent and dresses its rectangles; returns the screen,
    // which sits on the board area.
    static PlayScreen* Build(Engine::SceneObject* parent);

    void Relayout();

protected:
    void LateUpdate() override;

private:
    Engine::Ref<Engine::SceneObject> _surface, _timeBar, _combo, _comboLabel;
    Engine::Ref<Engine::PushButton> _shuffle, _hint, _pause;
    Engine::Ref<Engine::Text> _shuffleCount, _hintCount;
    int _w = 0, _h = 0;
    bool _twoRows = false;
    bool _hintShown = true;
};
