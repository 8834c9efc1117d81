#pragma once

#include <string>
#include <vector>

#include "Game/Core/Common/MovingDirection.h"

// One level of the level list: the board's size, its time to play and its slide pattern.
struct Level {
    std::string name;           // shown in data errors only
    int columns = 16;           // board width in tiles
    int rows = 9;               // board height in tiles
    int timeToPlay = 600;       // seconds in PCClassic and Quest at turn 0
    int playInTimingMode = 480; // seconds in Timing at turn 0
    // Per-tile slide direction, row by row with x fastest; empty = tiles never slide.
    std::vector<MovingDirection> movingDirection;
};
