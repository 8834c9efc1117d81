#pragma once

#include <memory>

#include "Engine/Runtime/Behaviour.h"
#include "Engine/Screen/FocusNavigator.h"
#include "Game/Core/Common/Coord.h"

namespace Engine {
class Button;
}

// Play from the keyboard or a game controller. The arrow keys, WASD, the d-pad or the left
// stick move a ring over the board's tiles, in screen directions (a portrait board is turned),
// skipping empty cells; Enter, Space (unless it saves screenshots) or A picks the tile under the
// ring with a press at its centre, the same path a touch takes. H or X asks for a hint, Shift+S
// or Y shuffles, P or Start pauses. The keys are the dialog's while a dialog or overlay has
// buttons to move between.
class BoardFocus : public Engine::Behaviour {
public:
    enum class Direction { Up, Down, Left, Right };

    // The tile under the ring; Negative before the first key.
    Coord focus() const { return _focus; }
    bool isRingShown() const { return _ring && _ring->isShown(); }
    // The first shown tile in reading order (top row first, left to right on screen).
    static Coord FirstTile();
    // Where the ring goes from a cell when that direction is pressed; from itself when none.
    // Up and Down: the nearest shown tile that way in the same column, else the nearest one that
    // way at all. Left and Right: the tile before or after it in reading order, so along the row
    // and past its end on to the next row's first tile (the row above's last one). Every tile can
    // be reached: a choice by nearness alone could leave one that is never the nearest one any way.
    static Coord Step(Coord from, Direction direction);

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    bool KeysAreOurs() const;
    static bool PressShown(Engine::Button* button);

    Coord _focus = Coord::Negative;
    bool _keyboardUsed = false;
    std::unique_ptr<Engine::FocusRing> _ring;
};
