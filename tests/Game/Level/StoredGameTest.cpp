/*
 * Exercises GameSetting and the records it hands out against the test world's key-value store. A
 * record is chosen by style and mode, and each of its values lives under a key of its own, so the
 * tests write through one side and read through the other. The later tests cover backup and
 * restore, the last game played, best scores, and how GameData finds the behaviours. Each test
 * starts from a fresh fixture, so a value that was never written reads as its default.
 */
#include "Game/Level/GameStateFixture.h"

#include "Engine/Base/Log.h"
#include "Game/Common/GameData.h"
#include "Game/Configs/SpriteAssets.h"

namespace {

// One record to open and the key endings it must use, spelt out in full so that the test does not
// repeat the rule it checks.
struct SlotCase {
    const char* label;
    GameStyle style;
    GameMode mode;
    bool backup;
    const char* key;        // the slot word, "" for the default slot
    // Style, mode and slot word joined by hyphens after one underscore, or nothing at all for the
    // default slot.
    const char* underscore; // what follows "__scoreSavedData" and the other keys
    // Same words as above but without the leading underscore: the shuffle count is the one key
    // that joins them directly.
    const char* swapSuffix; // what follows "__maxSwap"
};

class StoredGameKeyTest : public GameStateFixture, public ::testing::WithParamInterface<SlotCase> {};

// Writes a distinct value through every field and finds each under its own key in the store.
TEST_P(StoredGameKeyTest, EveryValueLivesUnderItsKey) {
    const SlotCase& c = GetParam();
    GameSetting* setting = AddSetting();
    // Both calls return the same kind of record, so one test body serves games and backups alike.
    const auto record =
        c.backup ? setting->GetBackupLevelData(c.style, c.mode) : setting->GetSettingData(c.style, c.mode);
    EXPECT_EQ(record->Key(), c.key);
    EXPECT_EQ(record->Style(), c.style);
    EXPECT_EQ(record->Mode(), c.mode);

    // Every field gets a different value, so two fields sharing or swapping a key would show up as
    // a wrong number below.
    record->MatrixSavedData().SetValue("-1,-1");
    record->Score().SetValue(11);
    record->Swap().SetValue(12);
    record->LevelIndex().SetValue(13);
    record->Turn().SetValue(14);
    // 15.5 has an exact float form, so it can be compared with plain equality after the round
    // trip.
    record->TimePlayed().SetValue(15.5f);
    record->Remind().SetValue(16);
    record->BestScore().SetValue(17);
    record->BestTurn().SetValue(18);
    record->Extends().SetValue(19);

    const std::string s = c.underscore;
    // The fallbacks "?" and -7 are never written, so a missing key cannot pass for a stored value.
    EXPECT_EQ(Store().GetString("__matrixSavedData" + s, "?"), "-1,-1");
    EXPECT_EQ(Store().GetInt("__scoreSavedData" + s, -7), 11);
    EXPECT_EQ(Store().GetInt(std::string("__maxSwap") + c.swapSuffix, -7), 12);
    EXPECT_EQ(Store().GetInt("__levelIndexSavedData" + s, -7), 13);
    EXPECT_EQ(Store().GetInt("__turnSavedData" + s, -7), 14);
    EXPECT_EQ(Store().GetFloat("__timeRemaining" + s, -7.0f), 15.5f);
    EXPECT_EQ(Store().GetInt("__numberOfRemind" + s, -7), 16);
    EXPECT_EQ(Store().GetInt("__bestScoreSavedData" + s, -7), 17);
    EXPECT_EQ(Store().GetInt("__bestTurnSavedData" + s, -7), 18);
    EXPECT_EQ(Store().GetInt("__extendSavedData" + s, -7), 19);
}

// Timing with Hard gives "Timing-Hard-Level". PCClassic with Easy is the exception and has bare
// keys, yet its backup carries the full style and mode, which keeps the two apart.
INSTANTIATE_TEST_SUITE_P(
    Slots, StoredGameKeyTest,
    ::testing::Values(SlotCase{"DefaultSlot", GameStyle::PCClassic, GameMode::Easy, false, "", "", ""},
                      SlotCase{"NamedSlot", GameStyle::Timing, GameMode::Hard, false, "Level", "_Timing-Hard-Level",
                               "Timing-Hard-Level"},
                      SlotCase{"ClassicHardcore", GameStyle::PCClassic, GameMode::Hardcore, false, "Level",
                               "_PCClassic-Hardcore-Level", "PCClassic-Hardcore-Level"},
                      SlotCase{"BackupOfDefaultSlot", GameStyle::PCClassic, GameMode::Easy, true, "BackupLevelData",
                               "_PCClassic-Easy-BackupLevelData", "PCClassic-Easy-BackupLevelData"},
                      SlotCase{"BackupOfNamedSlot", GameStyle::Quest, GameMode::Normal, true, "BackupLevelData",
                               "_Quest-Normal-BackupLevelData", "Quest-Normal-BackupLevelData"}),
    [](const ::testing::TestParamInfo<SlotCase>& p) { return std::string(p.param.label); });

// Three styles by four modes make the twelve slots.
const GameStyle kStyles[] = {GameStyle::PCClassic, GameStyle::Timing, GameStyle::Quest};
const GameMode kModes[] = {GameMode::Easy, GameMode::Normal, GameMode::Hard, GameMode::Hardcore};

using StoredGameTest = GameStateFixture;

// Nothing is stored beforehand, so this pins the defaults a first start relies on: the PCClassic
// Easy slot, with sound and music on.
TEST_F(StoredGameTest, FreshDeviceStartsWithEmptyDefaults) {
    GameSetting* setting = AddSetting();
    const auto data = setting->LevelData();
    EXPECT_EQ(data->Key(), "");
    EXPECT_EQ(data->SavedKey(), "");
    EXPECT_EQ(data->MatrixSavedData().Value(), "");
    // One sum covers the eight whole-number values, all expected to be zero.
    EXPECT_EQ(data->Score().Value() + data->Swap().Value() + data->LevelIndex().Value() + data->Turn().Value() +
                  data->Remind().Value() + data->BestScore().Value() + data->BestTurn().Value() +
                  data->Extends().Value(),
              0);
    EXPECT_EQ(data->TimePlayed().Value(), 0.0f);
    EXPECT_EQ(setting->LastModePlayed().Value(), "Easy");
    EXPECT_EQ(setting->LastStylePlayed().Value(), "PCClassic");
    EXPECT_TRUE(setting->SoundState().Value());
    EXPECT_TRUE(setting->MusicState().Value());
    EXPECT_TRUE(setting->IsKeepLevelData());
    EXPECT_FALSE(setting->IsTimingMode());
}

TEST_F(StoredGameTest, TwelveSlotsAndTheirBackupsAreIndependent) {
    GameSetting* setting = AddSetting();
    int value = 100;
    for (GameStyle style : kStyles)
        for (GameMode mode : kModes) {
            // This changes which record LevelData() returns, so the record is fetched again for
            // each slot and not held across the loop.
            setting->ChangeCurrentData(style, mode);
            setting->LevelData()->Score().SetValue(value);
            setting->LevelData()->MatrixSavedData().SetValue(std::to_string(value));
            ++value;
        }
    // Reading starts only after all twelve writes, from 100 to 111. Two slots with a common key
    // would both show the later number.
    value = 100;
    for (GameStyle style : kStyles)
        for (GameMode mode : kModes) {
            SCOPED_TRACE(std::string(ToString(style)) + "-" + ToString(mode));
            EXPECT_EQ(setting->GetSettingData(style, mode)->Score().Value(), value);
            EXPECT_EQ(setting->GetSettingData(style, mode)->MatrixSavedData().Value(), std::to_string(value));
            // The backup was never written, so a score here would mean that it shares a key with
            // its game.
            EXPECT_EQ(setting->GetBackupLevelData(style, mode)->Score().Value(), 0);
            ++value;
        }
}

// The seven are the board, score, shuffles, level index, turn, time and hints. The best score,
// best turn and extends stay out of the copy in both directions.
TEST_F(StoredGameTest, BackupAndRestoreCopySevenValues) {
    GameSetting* setting = AddSetting();
    setting->ChangeCurrentData(GameStyle::Timing, GameMode::Normal);
    const auto data = setting->LevelData();
    data->MatrixSavedData().SetValue("board");
    data->Score().SetValue(40);
    data->Swap().SetValue(3);
    data->LevelIndex().SetValue(2);
    data->Turn().SetValue(1);
    data->TimePlayed().SetValue(12.5f);
    data->Remind().SetValue(4);
    data->BestScore().SetValue(90);
    data->BestTurn().SetValue(1);
    data->Extends().SetValue(2);
    setting->BackupLevelData();

    const auto backup = setting->GetBackupLevelData(GameStyle::Timing, GameMode::Normal);
    EXPECT_EQ(backup->MatrixSavedData().Value(), "board");
    EXPECT_EQ(backup->TimePlayed().Value(), 12.5f);
    // The game holds 90 and 2 here, so the zeros show that these values were left out of the
    // backup.
    EXPECT_EQ(backup->BestScore().Value(), 0);
    EXPECT_EQ(backup->Extends().Value(), 0);

    // Every value is changed, so each check after the restore tells a copied value from one left
    // alone.
    data->MatrixSavedData().SetValue("later");
    data->Score().SetValue(80);
    data->Swap().SetValue(-1);
    data->LevelIndex().SetValue(3);
    data->Turn().SetValue(2);
    data->TimePlayed().SetValue(99.0f);
    data->Remind().SetValue(0);
    data->BestScore().SetValue(120);
    data->BestTurn().SetValue(2);
    data->Extends().SetValue(5);
    setting->RestoreLevelData();

    // The record fetched before the restore already shows the old values, so it need not be
    // fetched again.
    EXPECT_EQ(data->MatrixSavedData().Value(), "board");
    EXPECT_EQ(data->Score().Value(), 40);
    EXPECT_EQ(data->Swap().Value(), 3);
    EXPECT_EQ(data->LevelIndex().Value(), 2);
    EXPECT_EQ(data->Turn().Value(), 1);
    EXPECT_EQ(data->TimePlayed().Value(), 12.5f);
    EXPECT_EQ(data->Remind().Value(), 4);
    // Still the later 120 and not 90: going back to the level's start does not take away a best
    // score.
    EXPECT_EQ(data->BestScore().Value(), 120);
    EXPECT_EQ(data->BestTurn().Value(), 2);
    EXPECT_EQ(data->Extends().Value(), 5);
}

// No backup was made for this slot, so the restore copies empty text and zeros over the seven
// level values. Code that restores must expect to lose the board in that case.
TEST_F(StoredGameTest, RestoreWithoutBackupClearsTheLevelButKeepsTheBest) {
    GameSetting* setting = AddSetting();
    setting->ChangeCurrentData(GameStyle::Quest, GameMode::Hard);
    const auto data = setting->LevelData();
    data->MatrixSavedData().SetValue("board");
    data->Score().SetValue(40);
    data->Swap().SetValue(3);
    data->LevelIndex().SetValue(2);
    data->Turn().SetValue(1);
    data->TimePlayed().SetValue(12.5f);
    data->Remind().SetValue(4);
    data->BestScore().SetValue(90);
    data->BestTurn().SetValue(1);
    data->Extends().SetValue(2);
    setting->RestoreLevelData();

    EXPECT_EQ(data->MatrixSavedData().Value(), "");
    EXPECT_EQ(data->Score().Value() + data->Swap().Value() + data->LevelIndex().Value() + data->Turn().Value() +
                  data->Remind().Value(),
              0);
    EXPECT_EQ(data->TimePlayed().Value(), 0.0f);
    // These three are not part of the copy, so an empty backup cannot wipe them.
    EXPECT_EQ(data->BestScore().Value(), 90);
    EXPECT_EQ(data->BestTurn().Value(), 1);
    EXPECT_EQ(data->Extends().Value(), 2);
}

// The texts found in the store at start, and the game they must lead to.
struct LastPlayedCase {
    const char* mode; // stored texts; nullptr = never stored
    const char* style;
    GameMode expectedMode;
    GameStyle expectedStyle;
};

class LastPlayedTest : public GameStateFixture, public ::testing::WithParamInterface<LastPlayedCase> {};

// Falling back to a default must not store that default, so a key that was absent stays absent.
TEST_P(LastPlayedTest, SelectsTheMatchingStoredGameWithoutWritingBack) {
    const LastPlayedCase& c = GetParam();
    // Written before the setting is added, so the texts are already there when it comes to life. A
    // null text leaves its key out altogether.
    if (c.mode) Store().SetString("LastModePlayed", c.mode);
    if (c.style) Store().SetString("LastStylePlayed", c.style);
    GameSetting* setting = AddSetting();
    setting->ChangeCurrentDataToLastChange();
    EXPECT_EQ(setting->LevelData()->Mode(), c.expectedMode);
    EXPECT_EQ(setting->LevelData()->Style(), c.expectedStyle);
    EXPECT_EQ(Store().HasKey("LastModePlayed"), c.mode != nullptr);
    EXPECT_EQ(Store().HasKey("LastStylePlayed"), c.style != nullptr);
    // The slot word is empty only when both parts have their defaults; Hardcore with PCClassic
    // still uses "Level".
    const bool defaultSlot = c.expectedMode == GameMode::Easy && c.expectedStyle == GameStyle::PCClassic;
    EXPECT_EQ(setting->LevelData()->Key(), defaultSlot ? "" : "Level");
}

// Names must match exactly, case included: "hard" and "timing" select Easy and PCClassic, just
// like the unknown "Expert" and the empty text.
INSTANTIATE_TEST_SUITE_P(Texts, LastPlayedTest,
                         ::testing::Values(LastPlayedCase{nullptr, nullptr, GameMode::Easy, GameStyle::PCClassic},
                                           LastPlayedCase{"Hard", "Timing", GameMode::Hard, GameStyle::Timing},
                                           LastPlayedCase{"Normal", "Quest", GameMode::Normal, GameStyle::Quest},
                                           LastPlayedCase{"Hardcore", "PCClassic", GameMode::Hardcore,
                                                          GameStyle::PCClassic},
                                           LastPlayedCase{"hard", "timing", GameMode::Easy, GameStyle::PCClassic},
                                           LastPlayedCase{"Expert", "", GameMode::Easy, GameStyle::PCClassic}));

// Unlike picking up the last game, an explicit change writes both names to the store.
TEST_F(StoredGameTest, ChangingTheGameRemembersTheChoice) {
    GameSetting* setting = AddSetting();
    setting->ChangeCurrentData(GameStyle::Quest, GameMode::Hardcore);
    EXPECT_EQ(Store().GetString("LastModePlayed", ""), "Hardcore");
    EXPECT_EQ(Store().GetString("LastStylePlayed", ""), "Quest");
    // Keeping level data depends on the game chosen: it was true for the default slot and is false
    // for Quest with Hardcore.
    EXPECT_FALSE(setting->IsKeepLevelData());
    setting->ChangeCurrentData(GameStyle::Timing, GameMode::Easy);
    EXPECT_TRUE(setting->IsTimingMode());
    EXPECT_EQ(setting->LevelData()->SavedKey(), "Timing-Easy-Level");
}

// The four values before the update and the two best values after it.
struct BestCase {
    int score, best, turn, bestTurn;
    int expectedBest, expectedBestTurn;
};

class BestScoreTest : public GameStateFixture, public ::testing::WithParamInterface<BestCase> {};

// The best turn is the turn of the best score, so it moves only together with it and is never
// raised by itself.
TEST_P(BestScoreTest, OnlyAHigherScoreCounts) {
    const BestCase& c = GetParam();
    GameSetting* setting = AddSetting();
    const auto data = setting->LevelData();
    data->Score().SetValue(c.score);
    data->BestScore().SetValue(c.best);
    data->Turn().SetValue(c.turn);
    data->BestTurn().SetValue(c.bestTurn);
    setting->UpdateBestScore();
    EXPECT_EQ(data->BestScore().Value(), c.expectedBest);
    EXPECT_EQ(data->BestTurn().Value(), c.expectedBestTurn);
}

// 120 beats 100 and brings turn 3 along. An equal 100 changes nothing, so turn 1 stays even though
// turn 3 is higher. The last row is a first score of 20 over an empty record.
INSTANTIATE_TEST_SUITE_P(Scores, BestScoreTest,
                         ::testing::Values(BestCase{120, 100, 3, 1, 120, 3}, BestCase{100, 100, 3, 1, 100, 1},
                                           BestCase{80, 100, 3, 1, 100, 1}, BestCase{20, 0, 0, 0, 20, 0}));

// GameData has to follow the life of the behaviours: null before one exists, null again once it is
// destroyed, and then the new one.
TEST_F(StoredGameTest, GameDataFindsTheRegisteredBehavioursAgainWhenTheyAreGone) {
    EXPECT_EQ(GameData::GameSetting(), nullptr);
    GameSetting* first = AddSetting();
    LevelConfig* levels = AddLevelConfig();
    EXPECT_EQ(GameData::GameSetting(), first);
    EXPECT_EQ(GameData::LevelConfig(), levels);
    EXPECT_EQ(GameData::SpriteAsset(), nullptr);

    // Destroys at once, so the next line can already expect null. Only the component goes; the
    // root stays and takes the second setting.
    Engine::DestroyImmediate(first);
    EXPECT_EQ(GameData::GameSetting(), nullptr);
    GameSetting* second = AddSetting();
    EXPECT_EQ(GameData::GameSetting(), second);
}

// Each behaviour gets an object of its own because surviving a scene load is a property of the
// whole object. On a shared one the pictures would be kept along with the settings.
TEST_F(StoredGameTest, SettingsAndLevelsAreKeptAcrossSceneLoadsPicturesAreNot) {
    auto* setting = Engine::SceneObject::Create("Setting")->AddComponent<GameSetting>();
    auto* levels = Engine::SceneObject::Create("Levels")->AddComponent<LevelConfig>(Levels());
    auto* sprites = Engine::SceneObject::Create("Sprites")->AddComponent<SpriteAssets>();
    EXPECT_TRUE(setting->gameObject()->survivesSceneLoad());
    EXPECT_TRUE(levels->gameObject()->survivesSceneLoad());
    EXPECT_FALSE(sprites->gameObject()->survivesSceneLoad());
    // Not being kept across loads does not stop GameData from finding the pictures while they
    // exist.
    EXPECT_EQ(GameData::SpriteAsset(), sprites);
}

} // namespace
