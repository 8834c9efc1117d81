/*
 * Turns board events into a lock that GridSelector respects: a pair picked for testing or the
 * start of a shuffle locks the grid, and a pair without a line, the pictures being shown or
 * DidSwapGrid unlocks it.
 */
#include "Game/Grid/Components/GridLocker.h"

#include "Game/Common/EventDefines.h"
#include "Game/Grid/Common/GridData.h"
#include "ZFramework/Implement/ZF.h"

void GridLocker::Awake() {
    _grid = &GridData::Instance();
    auto& events = *ZF::GE();
    events.AttachEvent(EventDefines::DidSelected2Cell, this, &GridLocker::OnWillLockGrid);
    events.AttachEvent(EventDefines::ShuffleGridSprite, this, &GridLocker::OnWillLockGrid);
    events.AttachEvent(EventDefines::DidNotFoundLine, this, &GridLocker::OnWillUnlockGrid);
    events.AttachEvent(EventDefines::DidShowSprite, this, &GridLocker::OnWillUnlockGrid);
    events.AttachEvent(EventDefines::DidSwapGrid, this, &GridLocker::OnWillUnlockGrid);
}

void GridLocker::OnWillLockGrid() { _grid->LockGrid(); }
void GridLocker::OnWillUnlockGrid() { _grid->UnLockGrid(); }
