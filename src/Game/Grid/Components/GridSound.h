#pragma once

#include "Engine/Runtime/Behaviour.h"

// Sound cues of play: a touched tile, a pair that connects, one that does not, a shuffle. The
// player's sound setting reaches the sounds through the media manager's mute, not here.
class GridSound : public Engine::Behaviour {
public:
    static constexpr const char* SuccessCoupleSound = "SuccessCouple";
    static constexpr const char* FailCoupleSound = "FailCouple";
    static constexpr const char* ChooseSound = "Choose";
    static constexpr const char* SwapSound = "Swap";

    void OnFoundLine();
    void OnNotFoundLine();
    void OnCellClicked();
    void OnDidShuffleGrid();

protected:
    void Awake() override;
};
