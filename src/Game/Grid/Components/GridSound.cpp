/*
 * Plays a named sound through the media manager for each of four grid events. It keeps no state
 * and does not look at the board's lock or pause, so a touch sounds whenever OnCellClicked is
 * raised.
 */
#include "Game/Grid/Components/GridSound.h"

#include "Game/Common/EventDefines.h"
#include "ZFramework/Implement/ZF.h"

void GridSound::Awake() {
    const auto& events = ZF::GE();
    events->AttachEvent(EventDefines::DidFoundLine, this, &GridSound::OnFoundLine);
    events->AttachEvent(EventDefines::DidNotFoundLine, this, &GridSound::OnNotFoundLine);
    events->AttachEvent(EventDefines::OnCellClicked, this, &GridSound::OnCellClicked);
    events->AttachEvent(EventDefines::DidShuffleGrid, this, &GridSound::OnDidShuffleGrid);
}

void GridSound::OnFoundLine() { ZF::MA()->Play(SuccessCoupleSound); }

void GridSound::OnNotFoundLine() { ZF::MA()->Play(FailCoupleSound); }

void GridSound::OnCellClicked() { ZF::MA()->Play(ChooseSound); }

void GridSound::OnDidShuffleGrid() { ZF::MA()->Play(SwapSound); }
