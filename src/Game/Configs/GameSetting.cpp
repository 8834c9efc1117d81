#include "Game/Configs/GameSetting.h"

#include "Game/Common/StoredStep.h"
#include "ZFramework/Implement/ZF.h"

void GameSetting::Awake() {
    ZF::GC()->Attach<GameSetting>(this, true);
    _levelData = LevelInfoStorage::Create();
    const auto& store = ZF::GS();
    _lastModePlayed = store->CreateStorage<std::string>("LastModePlayed", ToString(GameMode::Easy));
    _lastStylePlayed = store->CreateStorage<std::string>("LastStylePlayed", ToString(GameStyle::PCClassic));
    _soundState = store->CreateStorage<bool>("__soundState", true);
    _musicState = store->CreateStorage<bool>("__musicState", true);
}

bool GameSetting::IsKeepLevelData() const { return _levelData->Mode() != GameMode::Hardcore; }

bool GameSetting::IsTimingMode() const { return _levelData->Style() == GameStyle::Timing; }

std::shared_ptr<LevelInfoStorage> GameSetting::GetSettingData(GameStyle style, GameMode mode) const {
    if (style == GameStyle::PCClassic && mode == GameMode::Easy) return LevelInfoStorage::Create();
    return LevelInfoStorage::Create(LevelInfoStorage::CurrentSlotKey, style, mode);
}

std::shared_ptr<LevelInfoStorage> GameSetting::GetBackupLevelData(GameStyle style, GameMode mode) const {
    return LevelInfoStorage::Create(LevelInfoStorage::BackupSlotKey, style, mode);
}

void GameSetting::ChangeCurrentData(GameStyle style, GameMode mode) {
    _levelData = GetSettingData(style, mode);
    // Both or neither: a mode of one choice with the style of another picks a third game.
    StoredStep step;
    step.Begin();
    _lastModePlayed->SetValue(ToString(mode));
    _lastStylePlayed->SetValue(ToString(style));
}

void GameSetting::ChangeCurrentDataToLastChange() {
    const GameMode mode = ParseGameMode(_lastModePlayed->Value());
    const GameStyle style = ParseGameStyle(_lastStylePlayed->Value());
    _levelData = GetSettingData(style, mode);
}

void GameSetting::BackupLevelData() {
    StoredStep step;
    step.Begin();
    GetBackupLevelData(_levelData->Style(), _levelData->Mode())->UpdateDataFrom(*_levelData);
}

void GameSetting::RestoreLevelData() {
    StoredStep step;
    step.Begin();
    _levelData->UpdateDataFrom(*GetBackupLevelData(_levelData->Style(), _levelData->Mode()));
}

void GameSetting::UpdateBestScore() {
    const int score = _levelData->Score().Value();
    if (_levelData->BestScore().Value() < score) {
        StoredStep step;
        step.Begin();
        _levelData->BestScore().SetValue(score);
        _levelData->BestTurn().SetValue(_levelData->Turn().Value());
    }
}
