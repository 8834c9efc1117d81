/*
 * Takes a connected pair off the board in timed stages. DidFoundLine starts a routine that clears
 * both numbers from the matrix, a frame later hides the tiles and plays a pooled effect on each,
 * and after the delay reports whether the board is now empty. The events in GridPlayEnd stop the
 * routine at whichever stage it has reached.
 */
#include "Game/Grid/Components/GridRemover.h"

#include "Engine/Screen/Canvas.h"
#include "Game/Common/EventDefines.h"
#include "Game/Grid/Common/GridData.h"
#include "Game/Grid/Common/GridPlayEnd.h"
#include "Game/Grid/Entities/CellObject.h"
#include "Game/Grid/Entities/RemoveEffect.h"
#include "ZFramework/Implement/ZF.h"

void GridRemover::Awake() {
    _grid = &GridData::Instance();
    ZF::GE()->AttachEvent(EventDefines::DidFoundLine, this, &GridRemover::OnFoundLine);
    ZF::GE()->AttachEvent(EventDefines::QuitGame, this, &GridRemover::OnQuitGame);
    for (const char* end : GridPlayEnd::Events)
        ZF::GE()->AttachEvent(end, GridPlayEnd::StopPriority, this, &GridRemover::OnPlayEnded);
}

void GridRemover::Start() { ZF::GO()->CreatePool(_removeEffect, 4, nullptr); }

void GridRemover::OnFoundLine() { _removeEnum = StartRoutine(RemoveSelectedCells()); }

void GridRemover::OnPlayEnded() { StopRoutine(_removeEnum); }

void GridRemover::OnQuitGame() { ZF::GO()->RecyclePool(_removeEffect); }

Engine::Routine GridRemover::RemoveSelectedCells() {
    co_await Engine::NextFrame{};
    if (_grid->SelectedCoords.size() < 2) co_return;
    const Coord a = _grid->SelectedCoords[0];
    const Coord b = _grid->SelectedCoords[1];
    // The coordinates were copied first, because the selection is emptied here while the routine
    // still has frames to wait.
    _grid->SelectedCoords.clear();
    auto& cells = _grid->Cells;
    // Held as references, so that a tile gone during the next wait is skipped by the null test
    // below.
    Engine::Ref<CellObject> first = cells.Contains(a.X, a.Y) ? cells(a.X, a.Y) : Engine::Ref<CellObject>();
    Engine::Ref<CellObject> second = cells.Contains(b.X, b.Y) ? cells(b.X, b.Y) : Engine::Ref<CellObject>();
    // The ring shifts matrix positions by one: board cell (0, 0) is matrix entry (1, 1).
    _grid->MatrixData()->ClearValue(a.X + 1, a.Y + 1);
    _grid->MatrixData()->ClearValue(b.X + 1, b.Y + 1);

    co_await Engine::NextFrame{};

    for (const Engine::Ref<CellObject>& cell : {first, second}) {
        if (!cell) continue;
        cell->Hide(true, _delayRemoveCell);
        const Engine::Rect tile = Engine::Layout::WorldRect(cell->gameObject());
        Engine::SceneObject* effect =
            ZF::GO()->ReuseObjectWithResizePool(_removeEffect, Engine::Layout::WorldPosition(cell->gameObject()), 0);
        if (auto* burst = effect->GetComponent<::RemoveEffect>()) burst->Play(cell->Theme(), tile.w);
    }

    // The same time as was given to Hide, so the slide does not begin while the tiles are still
    // going.
    co_await Engine::WaitSeconds(_delayRemoveCell);

    ZF::GE()->RaiseEvent(_grid->IsCleanGrid() ? EventDefines::DidCleanGrid : EventDefines::DidRemovedCells);
}
