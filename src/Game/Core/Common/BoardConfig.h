/*
 * Compile-time values only; nothing here holds state.
 */
#pragma once
// Board constants and the game's tuning defaults.
#include <array>

namespace ZGame::Velk::Core::Config {

struct BoardConfig {
    // Marks a cell without a tile. Picture indexes start at 0, so BoardMatrixData tests for a tile
    // with "greater than this"; a picture index must therefore never be negative.
    static constexpr int NotIsIndexValue = -1;
    static constexpr int MaxTurn = 9;
    static constexpr int MaxSwap = 10;
    static constexpr int MaxRemind = 5;
    static constexpr float TimeToRemind = 20.0f;
    static constexpr int ScoreSize = 20;
    static constexpr float ScorePerSecond = 2.5f;
    static constexpr float ScorePerEat = 5.0f;
    static constexpr float LessTimePerTurn = 45.0f;
    static constexpr float LevelPerExt = 5.0f;
    static constexpr std::array<int, 6> BonusTime{1, 2, 4, 7, 10, 12};
    static constexpr std::array<float, 4> WaitTimeToNextBonus{9.0f, 7.0f, 5.0f, 4.0f};
};

} // namespace ZGame::Velk::Core::Config
