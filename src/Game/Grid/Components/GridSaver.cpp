/*
 * Saves the board matrix through GridData when a slide has come to rest or a shuffle is done,
 * holding no state itself.
 */
#include "Game/Grid/Components/GridSaver.h"

#include "Game/Common/EventDefines.h"
#include "Game/Grid/Common/GridData.h"
#include "ZFramework/Implement/ZF.h"

void GridSaver::Awake() {
    ZF::GE()->AttachEvent(EventDefines::DidMovedCells, this, &GridSaver::OnWillSaveMatrix);
    ZF::GE()->AttachEvent(EventDefines::DidShuffleGrid, this, &GridSaver::OnWillSaveMatrix);
}

void GridSaver::OnWillSaveMatrix() { GridData::Instance().SaveIndexMatrix(); }
