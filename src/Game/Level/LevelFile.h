#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Game/Level/Level.h"

// Reads the level list from its data file (JSON: {"levels": [{"name", "columns", "rows",
// "timeToPlay", "playInTimingMode", "movingDirection"}, ...]}, every field optional with the
// Level defaults) and checks every level before the game may use it.
class LevelFile {
public:
    // The tile pool of the board holds this many tiles.
    static constexpr int MaxTiles = 144;
    static constexpr const char* DefaultName = "levels.json";

    struct Result {
        std::vector<std::shared_ptr<const Level>> levels; // the levels that passed, in file order
        std::vector<std::string> errors;                  // one line per rejected level or file fault
        std::vector<std::string> warnings;                // accepted oddities (unknown fields)
    };

    // source names the file in the messages.
    static Result Parse(const std::string& text, const std::string& source);

    // Reads the resource, logs every error and warning, and returns the levels that passed
    // (none when the file is missing or unreadable).
    static std::vector<std::shared_ptr<const Level>> Load(const std::string& resourceName = DefaultName);
};
