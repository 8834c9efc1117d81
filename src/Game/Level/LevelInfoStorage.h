#pragma once

#include <memory>
#include <string>

#include "Game/Level/GameMode.h"
#include "Game/Level/GameStyle.h"
#include "ZFramework/Core/ISettingStorage.h"

// One stored game: every value is bound to its own key of the persistent store when the record
// is made, and every read and write goes to the store, so two records of one slot agree.
class LevelInfoStorage {
public:
    static constexpr const char* CurrentSlotKey = "Level";
    static constexpr const char* BackupSlotKey = "BackupLevelData";

    // A named slot: its keys end in "<style>-<mode>-<key>".
    static std::shared_ptr<LevelInfoStorage> Create(const std::string& key, GameStyle style, GameMode mode);
    // The default slot (PCClassic, Easy, current game): its keys have no suffix.
    static std::shared_ptr<LevelInfoStorage> Create();

    // The slot word ("Level", "BackupLevelData"); empty for the default slot.
    const std::string& Key() const { return _key; }
    // "<style>-<mode>-<key>", e.g. Timing-Hard-Level; empty for the default slot.
    const std::string& SavedKey() const { return _savedKey; }
    GameStyle Style() const { return _style; }
    GameMode Mode() const { return _mode; }

    ISettingStorage<std::string>& MatrixSavedData() const { return *_matrixSavedData; } // the board in play; "" = none
    ISettingStorage<int>& Score() const { return *_score; }
    ISettingStorage<int>& Swap() const { return *_swap; }               // shuffles left; may reach -1
    ISettingStorage<int>& LevelIndex() const { return *_levelIndex; }   // from 0
    ISettingStorage<int>& Turn() const { return *_turn; }               // completed passes of the list
    ISettingStorage<float>& TimePlayed() const { return *_timePlayed; } // seconds of the level's time used
    ISettingStorage<int>& Remind() const { return *_remind; }           // hints left
    ISettingStorage<int>& BestScore() const { return *_bestScore; }
    ISettingStorage<int>& BestTurn() const { return *_bestTurn; }
    ISettingStorage<int>& Extends() const { return *_extends; } // pictures beyond the base set

    // Copies the level's values from data, in this order: MatrixSavedData, Score, Swap,
    // LevelIndex, Turn, TimePlayed, Remind. BestScore, BestTurn and Extends stay as they are.
    void UpdateDataFrom(const LevelInfoStorage& data);

private:
    LevelInfoStorage(std::string key, GameStyle style, GameMode mode, bool defaultSlot);

    std::string _key;
    std::string _savedKey;
    GameStyle _style;
    GameMode _mode;
    std::shared_ptr<ISettingStorage<std::string>> _matrixSavedData;
    std::shared_ptr<ISettingStorage<int>> _score;
    std::shared_ptr<ISettingStorage<int>> _swap;
    std::shared_ptr<ISettingStorage<int>> _levelIndex;
    std::shared_ptr<ISettingStorage<int>> _turn;
    std::shared_ptr<ISettingStorage<float>> _timePlayed;
    std::shared_ptr<ISettingStorage<int>> _remind;
    std::shared_ptr<ISettingStorage<int>> _bestScore;
    std::shared_ptr<ISettingStorage<int>> _bestTurn;
    std::shared_ptr<ISettingStorage<int>> _extends;
};
