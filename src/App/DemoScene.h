#pragma once
// A small scene that exercises the screen layer: an anchored top bar with text, a centred
// container of emoji picture buttons (one untouchable, one hidden), a filled bar at the bottom,
// a thick line through three tiles. A click on a picture toggles its mark.
#include <vector>

#include "Engine/Runtime/Behaviour.h"
#include "Engine/Screen/Button.h"
#include "Engine/Screen/Graphic.h"

namespace App {

// Throwaway: it goes when the game's scenes arrive.
using namespace Engine;

struct DemoTile {
    SceneObject* object = nullptr;
    Button* button = nullptr;
    Image* background = nullptr;
    Image* picture = nullptr;
    int clicks = 0;
    bool marked = false;
};

// Keeps the demo laid out for the current screen: 4 x 3 tiles in landscape, 3 x 4 in portrait.
class DemoBoard : public Behaviour {
public:
    static constexpr int kColumns = 4, kRows = 3;
    static constexpr float kTile = 120;
    static constexpr Color kBarColor{0.16f, 0.32f, 0.75f, 1};
    static constexpr Color kFillColor{1.0f, 0.6f, 0.0f, 1};
    static constexpr Color kTrackColor{0.25f, 0.25f, 0.25f, 1};
    static constexpr Color kLineColor{1.0f, 0.0f, 1.0f, 1};
    static constexpr Color kTileColor{0.96f, 0.92f, 0.82f, 1};
    static constexpr Color kMarkedColor{0.55f, 0.85f, 0.55f, 1};

    SceneObject* topBar = nullptr;
    Text* title = nullptr;
    Text* status = nullptr;
    SceneObject* container = nullptr;
    SceneObject* bottomBar = nullptr;
    Image* fill = nullptr;
    LineRenderer* line = nullptr;
    std::vector<DemoTile> tiles; // index = column + row * kColumns
    int untouchableIndex = 5;
    int hiddenIndex = 10;
    SpritePtr tileSprite, markedSprite, pressedSprite, disabledSprite;

    // The tile's centre on screen.
    Vector2 TileCenter(int index) const;
    void Relayout();

protected:
    void Update() override;
    void LateUpdate() override;

private:
    int _w = 0, _h = 0;
};

// Builds the scene under a new canvas and returns its board.
DemoBoard* BuildDemoScene();

} // namespace App
