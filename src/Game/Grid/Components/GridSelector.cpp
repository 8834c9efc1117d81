/*
 * Builds the pair to be tested from single touches. OnCellClicked gathers tiles in _cellSelected
 * and, at two, publishes their coordinates in GridData and raises DidSelected2Cell. The selection
 * is emptied when the pair fails, is removed or clears the board, and when a new board is set up.
 */
#include "Game/Grid/Components/GridSelector.h"

#include "Game/Common/EventDefines.h"
#include "Game/Grid/Common/GridData.h"
#include "Game/Grid/Entities/CellMotion.h"
#include "Game/Grid/Entities/CellObject.h"
#include "ZFramework/Implement/ZF.h"

void GridSelector::Awake() {
    _grid = &GridData::Instance();
    _cellSelected.reserve(2);
    auto& events = *ZF::GE();
    events.AttachEvent(EventDefines::OnCellClicked, this, &GridSelector::OnCellClicked);
    events.AttachEvent(EventDefines::DidNotFoundLine, this, &GridSelector::OnPairFailed);
    events.AttachEvent(EventDefines::DidRemovedCells, this, &GridSelector::OnFoundLineCompleted);
    events.AttachEvent(EventDefines::DidCleanGrid, this, &GridSelector::OnFoundLineCompleted);
    // A tile picked before a quit must not pair with a tile of the next board.
    events.AttachEvent(EventDefines::DidInitedCellObject, this, &GridSelector::OnFoundLineCompleted);
}

void GridSelector::OnCellClicked(const EventArgPtr& arg) {
    if (_grid->IsLocked() || _grid->IsPaused()) return;
    CellObject* touched = EventSender<CellObject>(arg);
    if (!touched) return;
    // Tiles of an earlier board may have gone back to the pool.
    for (auto it = _cellSelected.begin(); it != _cellSelected.end();) it = *it ? it + 1 : _cellSelected.erase(it);
    // Pictures are compared by their matrix number, looked up by coordinate, because the numbers
    // move between tiles.
    const int picture = _grid->GetIndex(touched->Coordinate);
    if (_cellSelected.empty())
        _cellSelected.emplace_back(touched);
    else if (picture != _grid->GetIndex(_cellSelected.front()->Coordinate)) {
        // A different picture does not count as a failed pair: the new tile simply replaces the
        // first as the start of a selection.
        _cellSelected.front()->MarkSelected(false);
        _cellSelected.clear();
        _cellSelected.emplace_back(touched);
    } else
        _cellSelected.emplace_back(touched);

    for (const auto& cell : _cellSelected) cell->MarkSelected(true);

    if (_cellSelected.size() == 2) {
        // Set before the event is raised, since its handlers work on these coordinates. GridLocker
        // locks the board on the same event, so a further touch is turned away at the top of this
        // method.
        _grid->SelectedCoords = {_cellSelected[0]->Coordinate, _cellSelected[1]->Coordinate};
        ZF::GE()->RaiseEvent(EventDefines::DidSelected2Cell);
    }
}

void GridSelector::OnPairFailed() {
    // The pair deselects at once as before; the shake only shows why.
    for (const auto& cell : _cellSelected)
        if (cell)
            if (CellMotion* motion = cell->Motion()) motion->Shake();
    // Comes after the shake, because it empties the list that the loop walks through.
    OnFoundLineCompleted();
}

void GridSelector::OnFoundLineCompleted() {
    for (const auto& cell : _cellSelected)
        if (cell) cell->MarkSelected(false);
    _cellSelected.clear();
}
