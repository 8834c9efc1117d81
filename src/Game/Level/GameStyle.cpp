/*
 * Turns play styles and difficulty modes into their names and back. A name changed in one
 * direction must change in the other, or it reads back as the default.
 */
#include "Game/Level/GameStyle.h"
#include "Game/Level/GameMode.h"

const char* ToString(GameStyle style) {
    switch (style) {
    case GameStyle::PCClassic: return "PCClassic";
    case GameStyle::Timing: return "Timing";
    case GameStyle::Quest: return "Quest";
    }
    // Reached by a number outside the enum, such as a cast 7; it gives the same default as
    // ParseGameStyle.
    return "PCClassic";
}

GameStyle ParseGameStyle(const std::string& text) {
    if (text == "Quest") return GameStyle::Quest;
    if (text == "Timing") return GameStyle::Timing;
    return GameStyle::PCClassic;
}

const char* ToString(GameMode mode) {
    switch (mode) {
    case GameMode::Easy: return "Easy";
    case GameMode::Normal: return "Normal";
    case GameMode::Hard: return "Hard";
    case GameMode::Hardcore: return "Hardcore";
    }
    return "Easy";
}

GameMode ParseGameMode(const std::string& text) {
    if (text == "Hard") return GameMode::Hard;
    if (text == "Normal") return GameMode::Normal;
    if (text == "Hardcore") return GameMode::Hardcore;
    return GameMode::Easy;
}
