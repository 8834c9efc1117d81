#pragma once

#include "Engine/Runtime/Behaviour.h"
#include "Engine/Screen/Animation.h"
#include "Engine/Screen/Button.h"
#include "Engine/Screen/Graphic.h"
#include "Game/Core/Common/Coord.h"
#include "Game/Grid/Entities/CellTheme.h"

class CellMotion;
class CellMoving;

// One tile: a button with the theme's background and a picture. Built locked and hidden; the
// board shows the pictures and unlocks it. A touch on a shown, touchable tile raises
// "OnCellClicked" with the tile as sender.
class CellObject : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Image> bg;
    Coord Coordinate;
    bool IsHidden = false;

    // A locked tile's button takes no touches.
    bool IsLocked() const;
    void SetIsLocked(bool locked);

    void SetTheme(const CellTheme& theme);
    const CellTheme& Theme() const { return _theme; }
    void Show(Engine::SpritePtr iconSprite);
    void Show();
    // With animation the tile shrinks over delayTime seconds and is hidden when it ends.
    void Hide(bool useAnimation, float delayTime);
    void MarkSelected(bool isSelected);
    // The hint's gentle pulse; off resets the scale.
    void MakeRemind(bool isRemending);
    bool IsReminding() const;

    CellMoving* Moving();
    // The drawn-only motion of the tile (none on a tile built without it).
    CellMotion* Motion();

    void OnCellObjectClicked();

protected:
    void Awake() override;

private:
    void ApplyHidden();

    Engine::Ref<Engine::Button> _buttonEvent;
    Engine::RectTransform* _rectTrans = nullptr;
    Engine::Ref<CellMoving> _moving;
    Engine::Ref<CellMotion> _motion;
    CellTheme _theme;
    Engine::Ref<Engine::TweenAnimation> _animation;
    int _hideTween = 0;
};
