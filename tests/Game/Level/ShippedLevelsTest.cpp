// Checks on the level list the game ships with.
#include "Game/Configs/GameTuning.h"
#include "Game/Level/LevelFile.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using Support::ReadAsset;

namespace {

class ShippedLevelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto result = LevelFile::Parse(ReadAsset(LevelFile::DefaultName), LevelFile::DefaultName);
        ASSERT_TRUE(result.errors.empty()) << result.errors.front();
        ASSERT_TRUE(result.warnings.empty()) << result.warnings.front();
        levels = result.levels;
        ASSERT_TRUE(tuning.Apply(ReadAsset(GameTuning::DefaultName), GameTuning::DefaultName).read);
    }

    static std::vector<int> Directions(const Level& level) {
        std::vector<int> list;
        for (MovingDirection d : level.movingDirection) list.push_back(static_cast<int>(d));
        return list;
    }

    std::vector<std::shared_ptr<const Level>> levels;
    GameTuning tuning;
};

TEST_F(ShippedLevelsTest, TenLevelsOfRisingSizeWithTheirOwnPatterns) {
    ASSERT_EQ(levels.size(), 10u);
    // The dialog's level counter then reads "05/100" at level index 4.
    EXPECT_EQ(levels.size() * static_cast<std::size_t>(tuning.maxTurn + 1), 100u);
    // The first level does not slide.
    const std::vector<int> directions = Directions(*levels.front());
    EXPECT_TRUE(std::all_of(directions.begin(), directions.end(), [](int d) { return d == 0; }));
    std::set<std::vector<int>> patterns;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const Level& level = *levels[i];
        SCOPED_TRACE(level.name);
        // Every tile takes its direction from the level, none at all included, so that no pooled
        // tile keeps the direction an earlier board gave it.
        EXPECT_EQ(level.movingDirection.size(), static_cast<std::size_t>(level.columns * level.rows));
        EXPECT_TRUE(patterns.insert(Directions(level)).second) << "pattern repeats an earlier level";
        if (i > 0) {
            EXPECT_GE(level.columns * level.rows, levels[i - 1]->columns * levels[i - 1]->rows);
        }
    }
    EXPECT_GT(levels.back()->columns * levels.back()->rows, levels.front()->columns * levels.front()->rows);
}

TEST_F(ShippedLevelsTest, TimeLeftAtTheLastTurnIsPlayable) {
    const float cut = static_cast<float>(tuning.maxTurn) * tuning.lessTimePerTurn;
    for (const auto& level : levels) {
        SCOPED_TRACE(level->name);
        EXPECT_GE(static_cast<float>(level->timeToPlay) - cut, 60.0f);
        EXPECT_GE(static_cast<float>(level->playInTimingMode) - cut, 45.0f);
    }
}

TEST_F(ShippedLevelsTest, TilesStayLargeOnTheDefaultWindowInBothOrientations) {
    // The board's share of a 1280 x 720 window, with room for a tall top bar and a banner strip.
    const int chromeHeight = 120 + 50 + 2 * 10;
    const int chromeWidth = 2 * 10;
    for (const auto& level : levels) {
        SCOPED_TRACE(level->name);
        const int landscape = std::min((1280 - chromeWidth) / level->columns, (720 - chromeHeight) / level->rows);
        const int portrait = std::min((720 - chromeWidth) / level->rows, (1280 - chromeHeight) / level->columns);
        EXPECT_GE(landscape, 40);
        EXPECT_GE(portrait, 40);
    }
}

} // namespace
