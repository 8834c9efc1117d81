#pragma once

#include <cstdint>
#include <string>

// Difficulty mode. Its name is written into store keys and "LastModePlayed", and shown on screen.
enum class GameMode : std::int32_t {
    Easy = 0,
    Normal = 1,
    Hard = 2,
    Hardcore = 3,
};

const char* ToString(GameMode mode);

// "Hard", "Normal" and "Hardcore" select those modes; any other text (a wrong case included) is Easy.
GameMode ParseGameMode(const std::string& text);
