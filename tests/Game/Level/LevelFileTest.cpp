/*
 * Feeds JSON text straight to LevelFile::Parse and checks the three lists it returns: levels,
 * errors and warnings. An error costs the level it names, or the whole file when the outer shape
 * is wrong, while a warning leaves the level in. The file name passed in serves only to label
 * messages, so nothing is read from disk.
 */
#include "Game/Level/LevelFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One text that yields no level, with a part of the message it must give.
struct BadFile {
    const char* text;
    const char* fragment; // expected in the one error line
};

class LevelFileErrorTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(LevelFileErrorTest, RejectsWithAClearMessage) {
    const auto result = LevelFile::Parse(GetParam().text, "levels.json");
    EXPECT_TRUE(result.levels.empty());
    // Exactly one error is required, and the check has to stop here because the next line reads
    // entry 0.
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_NE(result.errors[0].find(GetParam().fragment), std::string::npos) << result.errors[0];
}

// Each text breaks one rule, so its message cannot come from another: 14 x 11 is 154, over the
// limit but even. Entry 2 on a board 2 wide is x = 2 % 2 = 0, y = 2 / 2 = 1. A single entry for 4
// tiles is refused for its value, not for the short list.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelFileErrorTest,
    ::testing::Values(
        BadFile{"{\"levels\": [", "levels.json: not valid JSON"},
        BadFile{"[]", "expected an object with a \"levels\" array"},
        BadFile{"{\"levels\": {}}", "expected an object with a \"levels\" array"},
        BadFile{"{\"levels\": [{\"name\": \"Odd\", \"columns\": 5, \"rows\": 3}]}",
                "level 1 \"Odd\": 15 tiles (5 x 3) is an odd count"},
        BadFile{"{\"levels\": [{\"columns\": 14, \"rows\": 11}]}", "level 1: 154 tiles (14 x 11) is more than the 144"},
        BadFile{"{\"levels\": [{\"columns\": 1, \"rows\": 8}]}", "at least 2 columns and 2 rows"},
        BadFile{"{\"levels\": [{\"columns\": \"8\"}]}", "\"columns\" must be an integer"},
        BadFile{"{\"levels\": [{\"timeToPlay\": 0}]}", "times to play must be positive"},
        BadFile{"{\"levels\": [{\"name\": \"D\", \"columns\": 2, \"rows\": 2, \"movingDirection\": [0, 4, 16, 0]}]}",
                "level 1 \"D\": \"movingDirection\" entry 2 (x 0, y 1) is 16"},
        BadFile{"{\"levels\": [{\"columns\": 2, \"rows\": 2, \"movingDirection\": [-1]}]}", "entry 0 (x 0, y 0) is -1"},
        BadFile{"{\"levels\": [{\"columns\": 2, \"rows\": 2, \"movingDirection\": [1.5]}]}",
                "entry 0 (x 0, y 0) is 1.5"},
        BadFile{"{\"levels\": [{\"columns\": 2, \"rows\": 2, \"movingDirection\": [0, 0, 0, 0, 0]}]}",
                "has 5 entries for a board of 4 tiles"},
        BadFile{"{\"levels\": [{\"columns\": 2, \"rows\": 2, \"movingDirection\": 4}]}", "must be an array"},
        BadFile{"{\"levels\": [7]}", "level 1: must be an object"}));

// An empty object is a valid level: the default 16 x 9 gives 144 tiles, an even count exactly at
// the limit.
TEST(LevelFileTest, DefaultsFillMissingFields) {
    const auto result = LevelFile::Parse("{\"levels\": [{}]}", "levels.json");
    ASSERT_EQ(result.levels.size(), 1u);
    const Level& level = *result.levels[0];
    EXPECT_EQ(level.columns, 16);
    EXPECT_EQ(level.rows, 9);
    EXPECT_EQ(level.timeToPlay, 600);
    EXPECT_EQ(level.playInTimingMode, 480);
    EXPECT_TRUE(level.movingDirection.empty());
}

// B fails with 9 tiles, an odd count. Messages count levels from 1 in the file, so C is level 3
// although it ends up at index 1 of the result.
TEST(LevelFileTest, OnlyTheBadLevelIsSkippedAndNamedByPosition) {
    const auto result = LevelFile::Parse(R"({"levels": [
        {"name": "A", "columns": 4, "rows": 2, "movingDirection": [1, 2, 4, 8, 3, 6, 12, 15]},
        {"name": "B", "columns": 3, "rows": 3},
        {"name": "C", "columns": 6, "rows": 4, "colums": 6}]})",
                                         "levels.json");
    ASSERT_EQ(result.levels.size(), 2u);
    EXPECT_EQ(result.levels[0]->name, "A");
    // 15 is 1 + 2 + 4 + 8, all four directions at once, and the highest value an entry may have.
    EXPECT_EQ(result.levels[0]->movingDirection[7], static_cast<MovingDirection>(15));
    EXPECT_EQ(result.levels[1]->name, "C");
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_NE(result.errors[0].find("level 2 \"B\""), std::string::npos);
    // The misspelt field only warns, since C also has a proper "columns".
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_NE(result.warnings[0].find("level 3 \"C\": unknown field \"colums\""), std::string::npos);
}

} // namespace
