#pragma once

#include <memory>
#include <string>

#include "Engine/Runtime/Behaviour.h"
#include "Game/Configs/GameTuning.h"
#include "Game/Level/LevelInfoStorage.h"
#include "ZFramework/Core/ISettingStorage.h"

// The game's settings: the tuning values (GameTuning; the scene reads them from their data file
// with Load() right after adding it), the current stored game with its backup, and the global
// player settings. One in the scene, kept across scene loads, found through the component registry.
class GameSetting : public Engine::Behaviour, public GameTuning {
public:
    GameSetting() = default;
    explicit GameSetting(const GameTuning& tuning) : GameTuning(tuning) {}

    // The current stored game.
    std::shared_ptr<LevelInfoStorage> LevelData() const { return _levelData; }
    // Stored games are rolled back on a loss, except in Hardcore.
    bool IsKeepLevelData() const;
    bool IsTimingMode() const;

    // The stored game of a style and mode: PCClassic/Easy is the default slot, every other
    // combination the slot "Level".
    std::shared_ptr<LevelInfoStorage> GetSettingData(GameStyle style, GameMode mode) const;
    // The backup slot "BackupLevelData" of a style and mode (PCClassic/Easy included).
    std::shared_ptr<LevelInfoStorage> GetBackupLevelData(GameStyle style, GameMode mode) const;

    // Makes that stored game current and remembers the choice as the last played.
    void ChangeCurrentData(GameStyle style, GameMode mode);
    // Makes the last played stored game current (unknown texts fall back to PCClassic / Easy).
    void ChangeCurrentDataToLastChange();

    void BackupLevelData();
    void RestoreLevelData();
    // A strictly higher score becomes the best score, with the turn it was reached in.
    void UpdateBestScore();

    ISettingStorage<std::string>& LastModePlayed() const { return *_lastModePlayed; }
    ISettingStorage<std::string>& LastStylePlayed() const { return *_lastStylePlayed; }
    ISettingStorage<bool>& SoundState() const { return *_soundState; }
    ISettingStorage<bool>& MusicState() const { return *_musicState; }

protected:
    void Awake() override;

private:
    std::shared_ptr<LevelInfoStorage> _levelData;
    std::shared_ptr<ISettingStorage<std::string>> _lastModePlayed;
    std::shared_ptr<ISettingStorage<std::string>> _lastStylePlayed;
    std::shared_ptr<ISettingStorage<bool>> _soundState;
    std::shared_ptr<ISettingStorage<bool>> _musicState;
};
