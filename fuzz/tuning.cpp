// The tuning loader: every accepted value must be one the game can use.
#include "FuzzSupport.h"
#include "Game/Configs/GameTuning.h"

#include <cmath>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A fresh object for every input, so values accepted in one run cannot carry over into the
    // next.
    GameTuning tuning;
    tuning.Apply(FuzzSupport::Text(data, size), "tuning.json");
    // The float comparisons are negated so that NaN traps as well: NaN > 0 is false, so !(NaN > 0)
    // is true, whereas NaN <= 0 would let it through.
    if (!(tuning.timeToRemind > 0.0f) || !(tuning.levelPerExt >= 1.0f) || tuning.maxTurn < 0 || tuning.maxSwap < 0 ||
        tuning.maxRemind < 0 || !std::isfinite(tuning.scorePerSecond) || !std::isfinite(tuning.lessTimePerTurn) ||
        tuning.bonusTime.empty() || tuning.waitTimeToNextBonus.empty())
        __builtin_trap();
    for (float w : tuning.waitTimeToNextBonus)
        if (!(w > 0.0f)) __builtin_trap();
    if (!(tuning.MaxMusicVolume >= 0.0f && tuning.MaxMusicVolume <= 1.0f)) __builtin_trap();
    return 0;
}
