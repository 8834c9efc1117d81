#pragma once

#include <string>
#include <vector>

// The game's tuning values. The shipped values live in a data file (tuning.json, one member per
// field, all optional); a missing or faulty entry keeps the default below.
struct GameTuning {
    int maxTurn = 9;                                                // highest turn
    int maxSwap = 10;                                               // shuffles at a new game; refill cap
    int maxRemind = 5;                                              // hints at a new game; refill cap
    float timeToRemind = 20.0f;                                     // seconds before an automatic hint in Easy
    int scoreSize = 20;                                             // points per removed pair
    float scorePerSecond = 2.5f;                                    // points per second in time bonuses
    float scorePerEat = 5.0f;                                       // points per removed pair in the level bonus
    float lessTimePerTurn = 45.0f;                                  // seconds of time to play lost per completed turn
    float levelPerExt = 5.0f;                                       // levels per added picture
    std::vector<int> bonusTime{1, 2, 4, 7, 10, 12};                 // combo time bonus in seconds
    std::vector<float> waitTimeToNextBonus{9.0f, 7.0f, 5.0f, 4.0f}; // combo window in seconds
    float MaxMusicVolume = 0.8f;                                    // playlist volume
    float MaxSoundVolume = 0.9f;                                    // sound-effect volume

    static constexpr const char* DefaultName = "tuning.json";

    struct Messages {
        bool read = false;                 // the text was a JSON object
        std::vector<std::string> errors;   // entries rejected (the value stays as it was)
        std::vector<std::string> warnings; // unknown members
    };

    // Applies the members of the JSON text over the current values; source names the file.
    Messages Apply(const std::string& text, const std::string& source);

    // Reads the resource and applies it, logging every message. False when the file is missing,
    // unreadable or not a JSON object (all values then stay as they were).
    bool Load(const std::string& resourceName = DefaultName);
};
