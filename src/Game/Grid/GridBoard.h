#pragma once

#include "Engine/Runtime/Prefab.h"
#include "Engine/Runtime/SceneObject.h"

class PlayBoardUILayout;

// The one place that assembles the board of the play screen: the board area with its top bar,
// board container and bottom strip rectangles, and every board behaviour on it.
//
// The behaviours attach their event handlers when they are added, and handlers of one priority
// run in attachment order, so the order of the AddComponent calls in Build is part of the game:
// "StartGame" is handled level flow -> welcome -> index -> sprite -> cells -> hints -> timer ->
// counters -> layout; "DidRemovedCells" line -> moving -> selector; "DidMovedCells" saver ->
// swaper; "DidSwapGrid" locker -> sprite -> timer. On a loss the clock writes the time used
// before the level flow rolls the game back whatever the order (the clock's priority says so).
// Add new board behaviours at their marked place in Build.
class GridBoard {
public:
    // Height of the top bar placeholder in layout units, unless the play screen changes it.
    static constexpr float TopBarHeight = 76;

    // Builds the board under parent (the play screen's canvas or a full-screen object below it)
    // and returns the board area. Its children are "TopUI", "GridContainer" and "BottomAd".
    static Engine::SceneObject* Build(Engine::SceneObject* parent);

    // The parts of a built board.
    static PlayBoardUILayout* Layout(Engine::SceneObject* board);
    static Engine::SceneObject* TopUI(Engine::SceneObject* board);
    static Engine::SceneObject* GridContainer(Engine::SceneObject* board);
    static Engine::SceneObject* BottomAd(Engine::SceneObject* board);

    // The templates the board's pools are made from (one each for the process).
    static const Engine::Prefab& CellTemplate();
    static const Engine::Prefab& LineTemplate();
    static const Engine::Prefab& NodeTemplate();
    static const Engine::Prefab& RemoveEffectTemplate();
};
