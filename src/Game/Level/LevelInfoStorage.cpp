/*
 * Binds one saved game to its keys in the persistent store. Both Create functions go through the
 * same constructor, which derives a suffix from style, mode and slot word and opens one storage
 * object for each value. After that the record holds no game values itself, so UpdateDataFrom
 * copies one slot to another purely by reading and writing through those objects.
 */
#include "Game/Level/LevelInfoStorage.h"

#include "ZFramework/Implement/ZF.h"

std::shared_ptr<LevelInfoStorage> LevelInfoStorage::Create(const std::string& key, GameStyle style, GameMode mode) {
    return std::shared_ptr<LevelInfoStorage>(new LevelInfoStorage(key, style, mode, false));
}

std::shared_ptr<LevelInfoStorage> LevelInfoStorage::Create() {
    return std::shared_ptr<LevelInfoStorage>(new LevelInfoStorage("", GameStyle::PCClassic, GameMode::Easy, true));
}

LevelInfoStorage::LevelInfoStorage(std::string key, GameStyle style, GameMode mode, bool defaultSlot)
    : _key(defaultSlot ? std::string() : std::move(key)), _style(style), _mode(mode) {
    // The parameter key has been moved from by now, so the name is built from _key.
    if (!defaultSlot) _savedKey = std::string(ToString(style)) + "-" + ToString(mode) + "-" + _key;
    // These keys hold players' games: they must never change.
    const std::string suffix = defaultSlot ? std::string() : "_" + _savedKey;
    const auto& store = ZF::GS();
    _matrixSavedData = store->CreateStorage<std::string>("__matrixSavedData" + suffix, "");
    _score = store->CreateStorage<int>("__scoreSavedData" + suffix, 0);
    // For Timing, Hard and "Level" this gives "__maxSwapTiming-Hard-Level", while the score sits
    // under "__scoreSavedData_Timing-Hard-Level"; using suffix here would lose touch with the
    // saved number.
    _swap = store->CreateStorage<int>("__maxSwap" + _savedKey, 0); // no underscore before the slot
    _levelIndex = store->CreateStorage<int>("__levelIndexSavedData" + suffix, 0);
    _turn = store->CreateStorage<int>("__turnSavedData" + suffix, 0);
    _timePlayed = store->CreateStorage<float>("__timeRemaining" + suffix, 0.0f);
    _remind = store->CreateStorage<int>("__numberOfRemind" + suffix, 0);
    _bestScore = store->CreateStorage<int>("__bestScoreSavedData" + suffix, 0);
    _bestTurn = store->CreateStorage<int>("__bestTurnSavedData" + suffix, 0);
    _extends = store->CreateStorage<int>("__extendSavedData" + suffix, 0);
}

void LevelInfoStorage::UpdateDataFrom(const LevelInfoStorage& data) {
    MatrixSavedData().SetValue(data.MatrixSavedData().Value());
    Score().SetValue(data.Score().Value());
    Swap().SetValue(data.Swap().Value());
    LevelIndex().SetValue(data.LevelIndex().Value());
    Turn().SetValue(data.Turn().Value());
    TimePlayed().SetValue(data.TimePlayed().Value());
    Remind().SetValue(data.Remind().Value());
}
