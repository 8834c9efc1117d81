#pragma once

#include "Engine/Runtime/Behaviour.h"
#include "Engine/Runtime/Math.h"
#include "Engine/Screen/Canvas.h"
#include "ZFramework/Core/IEventArg.h"

class GridData;
struct Level;

// The three rectangles the board is fitted between.
struct GridLayout {
    Engine::Ref<Engine::SceneObject> gridCenter; // the board container
    Engine::Ref<Engine::SceneObject> topUI;      // the top bar; its height counts even when hidden
    Engine::Ref<Engine::SceneObject> bootomAd;   // the bottom strip (banner space)
};

// Fits the board container around a board of square tiles, centred between the top bar and the
// bottom strip, when a board starts and whenever the screen size changes; then raises
// "DidReizeUILayout". In portrait the board is laid out turned by a quarter.
class PlayBoardUILayout : public Engine::Behaviour {
public:
    bool _haveBannerAd = false;
    float spacePadding = 10;
    float bottomSpaceWithAd = 50;
    float bottomSpaceWithoutAd = 2;
    float minLeftSpace = 0;
    float minRightSpace = 0;
    GridLayout gridLayout;

    Engine::Canvas* CanvasUIBoard();
    Engine::SceneObject* GridContainer();

    void OnRecalculateOffset();
    void OnShowBannerAd();
    void CalculateUIOffset();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Engine::Routine RecaculateUI();

    Engine::Vector2 _screenSize;
    GridData* _grid = nullptr;
    std::shared_ptr<const Level> _level;
    Engine::RoutineHandle _resizeCell;
    Engine::Ref<Engine::Canvas> _canvas;
    Engine::Ref<Engine::SceneObject> _gridContainer;
};
