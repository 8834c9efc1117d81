/*
 * Checks how LevelConfig turns the stored game record into a level, a play time and a picture
 * extension, and how it starts a new game or moves on to the next level. The fixture tests add a
 * GameSetting, then a LevelConfig, and typically write raw values into the level record and read
 * them back after a call. Values out of range are corrected in that record on reading, so the
 * limits in the setting must be in place before the call. The picture arithmetic is also tested
 * directly through LevelUtil::PictureExtension, without a fixture.
 */
#include "Game/Level/GameStateFixture.h"

#include "Engine/Base/Log.h"
#include "Game/Common/GameData.h"
#include "Game/Configs/SpriteAssets.h"
#include "Game/Level/LevelUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using LevelConfigTest = GameStateFixture;

// The expected time is a base less turn * lessTimePerTurn, with the product rounded down. The
// bases seen here are 600 for PCClassic and Quest and 480 for Timing: turn 9 at 45 takes off 405
// and leaves 195 or 75.
struct TimeCase {
    GameStyle style;
    int turn;
    float lessTimePerTurn;
    float expected;
};

class TimeToPlayTest : public GameStateFixture, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(TimeToPlayTest, ShrinksWithEveryTurn) {
    const TimeCase& c = GetParam();
    GameSetting* setting = AddSetting();
    setting->lessTimePerTurn = c.lessTimePerTurn;
    setting->maxTurn = std::max(setting->maxTurn, c.turn); // a tuning under which the turn gets there
    LevelConfig* config = AddLevelConfig();
    // The style is chosen before LevelData() is asked for, so the turn lands in the record of the
    // style under test.
    setting->ChangeCurrentData(c.style, GameMode::Normal);
    setting->LevelData()->Turn().SetValue(c.turn);
    EXPECT_EQ(config->TimeToPlay(), c.expected);
}

// Turn 14 takes 630 off 600, and the result is expected to go negative instead of stopping at 0.
INSTANTIATE_TEST_SUITE_P(Turns, TimeToPlayTest,
                         ::testing::Values(TimeCase{GameStyle::PCClassic, 0, 45.0f, 600.0f},
                                           TimeCase{GameStyle::PCClassic, 9, 45.0f, 195.0f},
                                           TimeCase{GameStyle::Quest, 9, 45.0f, 195.0f},
                                           TimeCase{GameStyle::Timing, 0, 45.0f, 480.0f},
                                           TimeCase{GameStyle::Timing, 9, 45.0f, 75.0f},
                                           TimeCase{GameStyle::PCClassic, 14, 45.0f, -30.0f},
                                           // 3 x 45.5 = 136.5 is rounded down before it is taken off.
                                           TimeCase{GameStyle::PCClassic, 3, 45.5f, 464.0f}));

TEST_F(LevelConfigTest, CreateNewStartsAtTheFirstLevelAndBacksUp) {
    GameSetting* setting = AddSetting();
    LevelConfig* config = AddLevelConfig();
    setting->ChangeCurrentData(GameStyle::Timing, GameMode::Hard);
    const auto data = setting->LevelData();
    // Each field that CreateNew should reset gets a value unlike its starting one, so a field left
    // out of the reset would show.
    data->LevelIndex().SetValue(7);
    data->MatrixSavedData().SetValue("board");
    data->Score().SetValue(300);
    data->TimePlayed().SetValue(50.0f);
    data->Turn().SetValue(4);
    data->Extends().SetValue(6);
    data->Swap().SetValue(-1);
    data->Remind().SetValue(0);
    data->BestScore().SetValue(900);

    config->CreateNew();
    const auto backup = setting->GetBackupLevelData(GameStyle::Timing, GameMode::Hard);
    // The live record and the backup must hold the same fresh state; a reset that wrote just the
    // live one would fail on the second pass.
    for (const auto& record : {data, backup}) {
        EXPECT_EQ(record->LevelIndex().Value(), 0);
        EXPECT_EQ(record->MatrixSavedData().Value(), "");
        EXPECT_EQ(record->Score().Value(), 0);
        EXPECT_EQ(record->TimePlayed().Value(), 0.0f);
        EXPECT_EQ(record->Turn().Value(), 0);
        EXPECT_EQ(record->Swap().Value(), 10);
        EXPECT_EQ(record->Remind().Value(), 5);
    }
    EXPECT_EQ(data->Extends().Value(), 0);
    // The best score outlives a new game, unlike the score of the run.
    EXPECT_EQ(data->BestScore().Value(), 900);
    EXPECT_EQ(config->CurrentLevel(), config->levels[0]);
}

// Where the game stands before and after CreateNextLevel. With ten levels and maxTurn 9, index 9
// wraps to 0 and adds a turn: turn 8 becomes 9, while turn 9 stays 9.
struct NextCase {
    int levelIndex, turn;
    int expectedIndex, expectedTurn;
};

class CreateNextLevelTest : public GameStateFixture, public ::testing::WithParamInterface<NextCase> {};

TEST_P(CreateNextLevelTest, AdvancesWrapsAndCapsTheTurn) {
    const NextCase& c = GetParam();
    GameSetting* setting = AddSetting();
    LevelConfig* config = AddLevelConfig();
    const auto data = setting->LevelData();
    data->LevelIndex().SetValue(c.levelIndex);
    data->Turn().SetValue(c.turn);
    data->TimePlayed().SetValue(33.0f);
    data->MatrixSavedData().SetValue("board");
    data->Score().SetValue(260);
    data->Swap().SetValue(4);
    data->Remind().SetValue(2);
    data->Extends().SetValue(3);

    config->CreateNextLevel();
    // This test chooses no style or mode, so it relies on PCClassic and Easy being the pair in use
    // from the start; the backup is looked up under that pair.
    const auto backup = setting->GetBackupLevelData(GameStyle::PCClassic, GameMode::Easy);
    for (const auto& record : {data, backup}) {
        EXPECT_EQ(record->LevelIndex().Value(), c.expectedIndex);
        EXPECT_EQ(record->Turn().Value(), c.expectedTurn);
        EXPECT_EQ(record->TimePlayed().Value(), 0.0f);
        EXPECT_EQ(record->MatrixSavedData().Value(), "");
        // Score, shuffles and hints carry over to the next level, where CreateNew would reset
        // them; the saved board and the time played are cleared in both cases.
        EXPECT_EQ(record->Score().Value(), 260);
        EXPECT_EQ(record->Swap().Value(), 4);
        EXPECT_EQ(record->Remind().Value(), 2);
    }
    EXPECT_EQ(data->Extends().Value(), 3);
    EXPECT_EQ(config->CurrentLevel(), config->levels[static_cast<std::size_t>(c.expectedIndex)]);
}

INSTANTIATE_TEST_SUITE_P(Levels, CreateNextLevelTest,
                         ::testing::Values(NextCase{3, 0, 4, 0}, NextCase{8, 2, 9, 2}, NextCase{9, 0, 0, 1},
                                           NextCase{9, 8, 0, 9}, NextCase{9, 9, 0, 9}));

TEST_F(LevelConfigTest, AnEmptyListIsReportedAndStillReadsALevel) {
    // Capturing starts before AddLevelConfig, because the error is expected from adding the
    // component, ahead of any CurrentLevel call.
    Engine::LogCapture log;
    AddSetting();
    LevelConfig* config = AddLevelConfig({});
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "No Game Levels"));
    ASSERT_NE(config->CurrentLevel(), nullptr);
    EXPECT_EQ(config->CurrentLevel()->columns, 16);
}

TEST_F(LevelConfigTest, AStoredIndexPastTheListReadsTheFirstLevel) {
    Engine::LogCapture log;
    GameSetting* setting = AddSetting();
    LevelConfig* config = AddLevelConfig(Levels(3));
    setting->LevelData()->LevelIndex().SetValue(5);
    // Index 5 is past the three levels, and the read falls back to the first one, not to the
    // nearest, which would be index 2.
    EXPECT_EQ(config->CurrentLevel(), config->levels[0]);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "level index 5"));
}

// A damaged or edited store can hold any int: each value is brought into its range when read,
// stored back, with one warning; nothing overflows on the way.
struct StoredCase {
    const char* name;
    // Values accepted unchanged in this test: index 0 to 2, turn 0 to 9, extends 0 to 4, swap -1
    // to 10, remind 0 to 5. A swap of -1 is legal and must not be corrected to 0.
    int levelIndex, turn, extends, swap, remind; // stored
    int wantIndex, wantTurn, wantExtends, wantSwap, wantRemind;
    // True when at least one stored value is out of range; however many are wrong, a single
    // warning is expected.
    bool warned;
};

int Warnings(const Engine::LogCapture& log) {
    return static_cast<int>(std::count_if(log.lines().begin(), log.lines().end(),
                                          [](const Engine::LogLine& l) { return l.type == Engine::LogType::Warning; }));
}

class StoredGameRangeTest : public GameStateFixture, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredGameRangeTest, IsBroughtIntoRangeOnRead) {
    const StoredCase& c = GetParam();
    SCOPED_TRACE(c.name);
    GameSetting* setting = AddSetting(); // maxTurn 9, maxSwap 10, maxRemind 5
    LevelConfig* config = AddLevelConfig(Levels(3));
    // Null entries suffice here, as the limit for the extension comes from the length of the list.
    SpriteAssets* sprites = root->AddComponent<SpriteAssets>();
    sprites->listSprites.assign(40, nullptr); // 4 beyond the base 36
    const auto data = setting->LevelData();
    data->LevelIndex().SetValue(c.levelIndex);
    data->Turn().SetValue(c.turn);
    data->Extends().SetValue(c.extends);
    data->Swap().SetValue(c.swap);
    data->Remind().SetValue(c.remind);

    // Created after the setup, so the count covers the reads alone.
    Engine::LogCapture log;
    // This single read must correct all five fields, not just the index it needs, since the checks
    // below look at the record without another call on config.
    const auto level = config->CurrentLevel();
    EXPECT_EQ(level, config->levels[static_cast<std::size_t>(c.wantIndex)]);
    EXPECT_EQ(data->LevelIndex().Value(), c.wantIndex);
    EXPECT_EQ(data->Turn().Value(), c.wantTurn);
    EXPECT_EQ(data->Extends().Value(), c.wantExtends);
    EXPECT_EQ(data->Swap().Value(), c.wantSwap);
    EXPECT_EQ(data->Remind().Value(), c.wantRemind);
    EXPECT_EQ(Warnings(log), c.warned ? 1 : 0);
    // Every later read sees the corrected values: no more lines.
    config->TimeToPlay();
    config->CalExtend();
    EXPECT_EQ(Warnings(log), c.warned ? 1 : 0);
    // After correction the turn is at most 9, and 600 - 9 * 45 = 195 is the shortest time that
    // allows; an uncorrected turn of 50,000,000 would land far below it.
    EXPECT_GE(config->TimeToPlay(), 600.0f - 9 * 45.0f);
}

constexpr int intMax = std::numeric_limits<int>::max();
constexpr int intMin = std::numeric_limits<int>::min();

// An index out of range goes back to 0 from either side, while the other fields move to the nearer
// end of their range: turn 50,000,000 becomes 9, swap -7 becomes -1 and remind 99 becomes 5.
INSTANTIATE_TEST_SUITE_P(
    Values, StoredGameRangeTest,
    ::testing::Values(StoredCase{"all in range", 2, 9, 4, -1, 0, 2, 9, 4, -1, 0, false},
                      StoredCase{"index -1", -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, true},
                      StoredCase{"index equal to the level count", 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, true},
                      StoredCase{"index far below", intMin, 0, 0, 0, 0, 0, 0, 0, 0, 0, true},
                      StoredCase{"index at the int limit", intMax, 0, 0, 0, 0, 0, 0, 0, 0, 0, true},
                      StoredCase{"turn 50,000,000", 0, 50000000, 0, 0, 0, 0, 9, 0, 0, 0, true},
                      StoredCase{"turn negative", 0, -4, 0, 0, 0, 0, 0, 0, 0, 0, true},
                      StoredCase{"extension past the pictures", 0, 0, intMax, 0, 0, 0, 0, 4, 0, 0, true},
                      StoredCase{"extension negative", 0, 0, -3, 0, 0, 0, 0, 0, 0, 0, true},
                      StoredCase{"shuffles and hints", 0, 0, 0, intMax, intMin, 0, 0, 0, 10, 0, true},
                      StoredCase{"shuffles below -1, hints above", 0, 0, 0, -7, 99, 0, 0, 0, -1, 5, true},
                      StoredCase{"everything at once", intMin, intMax, intMin, intMin, intMax, 0, 9, 0, -1, 5, true}));

TEST_F(LevelConfigTest, NextLevelAfterANegativeStoredIndexIsTheSecond) {
    GameSetting* setting = AddSetting();
    LevelConfig* config = AddLevelConfig(Levels(3));
    setting->LevelData()->LevelIndex().SetValue(-5);
    setting->LevelData()->Turn().SetValue(intMax);
    // The correction has to come before the step: -5 is read as 0 and then advanced to 1. Stepping
    // first would give -4, which would be corrected to 0. The index does not wrap here, so the
    // turn is merely capped at 9.
    config->CreateNextLevel();
    EXPECT_EQ(setting->LevelData()->LevelIndex().Value(), 1);
    EXPECT_EQ(setting->LevelData()->Turn().Value(), 9);
}

TEST_F(LevelConfigTest, TimeToPlayStaysFiniteForExtremeTuning) {
    GameSetting* setting = AddSetting();
    // The limit is raised so that the huge turn is not cut back to 9 on reading. Turn times
    // lessTimePerTurn is then about 7.3e47, beyond the range of float, so a plain float product
    // would be infinite.
    setting->maxTurn = intMax;
    setting->lessTimePerTurn = std::numeric_limits<float>::max();
    LevelConfig* config = AddLevelConfig();
    setting->LevelData()->Turn().SetValue(intMax);
    const float time = config->TimeToPlay();
    EXPECT_TRUE(std::isfinite(time));
    EXPECT_LT(time, 0.0f);
}

TEST(PictureExtensionLimits, HugeStoredValuesDoNotOverflow) {
    // The arguments are turn, level index, level count, levels per extra picture, base pictures,
    // pictures available and the current extension. Each of the three calls must hand back the
    // current extension; in the first, turn times level count alone is far past the range of int.
    EXPECT_EQ(LevelUtil::PictureExtension(intMax, intMax, intMax, 5.0f, 36, 40, 2), 2);
    EXPECT_EQ(LevelUtil::PictureExtension(intMax, 0, 10, 5.0f, intMax, intMax, 1), 1);
    EXPECT_EQ(LevelUtil::PictureExtension(0, intMin, 10, 5.0f, 36, 40, 1), 1);
}

// The level number is turn * 10 + levelIndex + 1, and one extra picture is due per five levels,
// rounded down. That extension is taken when it is at least 1 and 36 plus it is below spriteCount;
// otherwise current is kept. Level 100 asks for 20, and 36 + 20 = 56 is below 57 but not below 56.
struct ExtensionCase {
    int turn, levelIndex; // levelCount 10
    int spriteCount;
    int current;
    int expected;
};

class PictureExtensionTest : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(PictureExtensionTest, OneMorePictureEveryFiveLevels) {
    const ExtensionCase& c = GetParam();
    EXPECT_EQ(LevelUtil::PictureExtension(c.turn, c.levelIndex, 10, 5.0f, 36, c.spriteCount, c.current), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Levels, PictureExtensionTest,
                         ::testing::Values(ExtensionCase{0, 0, 60, 0, 0}, // level 1
                                           ExtensionCase{0, 3, 60, 2,
                                                         2}, // level 4: below the first step, the stored value stays
                                           ExtensionCase{0, 4, 60, 0, 1},   // level 5: 37 pictures
                                           ExtensionCase{0, 8, 60, 0, 1},   // level 9
                                           ExtensionCase{0, 9, 60, 1, 2},   // level 10: 38 pictures
                                           ExtensionCase{9, 9, 57, 19, 20}, // level 100 with 57 pictures: still grows
                                           ExtensionCase{9, 9, 56, 19, 19}, // one picture short: it stays
                                           ExtensionCase{1, 4, 40, 2, 3},   // level 15 with 40 pictures: 3
                                           ExtensionCase{1, 9, 40, 3, 3},   // level 20 with 40 pictures: stays 3
                                           ExtensionCase{5, 0, 40, 3, 3})); // level 51

TEST_F(LevelConfigTest, CalExtendStoresTheExtensionOfTheLevelAboutToBePlayed) {
    GameSetting* setting = AddSetting();
    LevelConfig* config = AddLevelConfig();
    SpriteAssets* sprites = root->AddComponent<SpriteAssets>();
    sprites->listSprites.assign(40, nullptr);
    const auto data = setting->LevelData();
    data->Turn().SetValue(1);
    // Turn 1 and index 4 make level 15, which asks for 3 extra pictures; 36 + 3 = 39 is below 40,
    // so 3 is stored.
    data->LevelIndex().SetValue(4);
    config->CalExtend();
    EXPECT_EQ(data->Extends().Value(), 3);
    // This counts the pictures beyond the base, 40 - 36, whatever extension the record holds.
    EXPECT_EQ(sprites->ExtendSprite(), 4);
}

} // namespace
