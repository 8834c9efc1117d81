#pragma once

#include <memory>
#include <vector>

#include "Engine/Runtime/Behaviour.h"
#include "Game/Level/Level.h"

// The level list, played in order, turn after turn. One in the scene, kept across scene loads,
// found through the component registry. The scene hands it the list as it is added
// (AddComponent<LevelConfig>(LevelFile::Load())), so that an empty list is reported at creation.
class LevelConfig : public Engine::Behaviour {
public:
    static constexpr const char* NoLevelsMessage = "No Game Levels";

    LevelConfig() = default;
    explicit LevelConfig(std::vector<std::shared_ptr<const Level>> levelList) : levels(std::move(levelList)) {}

    std::vector<std::shared_ptr<const Level>> levels;

    // The level of the current stored game. A stored index outside the list (a damaged store, or a
    // shorter list than the one it was saved with) reads as the first level; with no levels at
    // all it is a default Level, so that nothing reads past the list.
    std::shared_ptr<const Level> CurrentLevel() const;

    // Brings the current stored game's level index (0 .. levels - 1), turn (0 .. maxTurn),
    // picture extension (0 .. pictures beyond the base set), shuffles (-1 .. maxSwap) and hints
    // (0 .. maxRemind) into range, storing the corrected values with one warning. A damaged or
    // edited store can hold anything; every read below goes through this first.
    void CheckStoredGame() const;

    // Seconds to clear the current level: its base time for the style, less lessTimePerTurn for
    // every completed turn (rounded down); may be negative past the last turn.
    float TimeToPlay() const;

    // Starts a new game in the current stored game and backs it up.
    void CreateNew();
    // Moves the current stored game to the next level (the next turn after the last level, up
    // to maxTurn) and backs it up. Score, shuffles, hints and extension carry over.
    void CreateNextLevel();

    // The picture extension for the level about to be played: stores the new number of pictures
    // beyond the base set in the current stored game when the picture list is long enough.
    void CalExtend();

protected:
    void Awake() override;
};
