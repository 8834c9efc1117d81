#pragma once

#include <array>

#include "Game/Common/EventDefines.h"

// A quit or a loss can come while a match, a slide, a move check or a shuffle is still running.
// The board behaviours stop those routines on these events, before any other handler of the
// event, so nothing of the move lands after it: no points after the roll-back, no half-played
// or demonstration board stored over the stored game.
struct GridPlayEnd {
    static constexpr int StopPriority = -50;
    static constexpr std::array<const char*, 3> Events{EventDefines::QuitGame, EventDefines::GameOverTimeOut,
                                                       EventDefines::GameOverOutOfSwap};
};
