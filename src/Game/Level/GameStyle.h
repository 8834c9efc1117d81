#pragma once

#include <cstdint>
#include <string>

// Play style. Its name is written into store keys and "LastStylePlayed", and shown on screen.
enum class GameStyle : std::int32_t {
    PCClassic = 0,
    Timing = 1,
    Quest = 2,
};

const char* ToString(GameStyle style);

// "Quest" and "Timing" select those styles; any other text (a wrong case included) is PCClassic.
GameStyle ParseGameStyle(const std::string& text);
