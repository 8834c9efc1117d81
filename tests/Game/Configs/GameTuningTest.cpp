/*
 * Feeds JSON text to GameTuning::Apply and checks both the tuning it leaves behind and the
 * messages it returns. Well-formed members replace the current values, a bad one leaves its value
 * alone and adds an error, and an unknown one merely adds a warning. The shipped text is compared
 * with the BoardConfig constants, so the two have to be changed together. Rejected inputs run
 * through one parameterised test, which takes a freshly built tuning as its reference.
 */
#include "Game/Configs/GameTuning.h"

#include <gtest/gtest.h>

#include "Game/Core/Common/BoardConfig.h"
#include "Support/TempFolder.h"

using ZGame::Velk::Core::Config::BoardConfig;

using Support::ReadAsset;

namespace {

TEST(GameTuningTest, ShippedFileHoldsTheBoardDefaults) {
    GameTuning tuning;
    // Start from other values so that every member must come from the file.
    tuning.maxTurn = tuning.maxSwap = tuning.maxRemind = tuning.scoreSize = -1;
    tuning.timeToRemind = tuning.scorePerSecond = tuning.scorePerEat = tuning.lessTimePerTurn = tuning.levelPerExt = -1;
    tuning.MaxMusicVolume = tuning.MaxSoundVolume = -1;
    tuning.bonusTime.clear();
    tuning.waitTimeToNextBonus.clear();

    const auto messages = tuning.Apply(ReadAsset("tuning.json"), "tuning.json");
    EXPECT_TRUE(messages.read);
    EXPECT_TRUE(messages.errors.empty());
    EXPECT_TRUE(messages.warnings.empty());
    EXPECT_EQ(tuning.maxTurn, BoardConfig::MaxTurn);
    EXPECT_EQ(tuning.maxSwap, BoardConfig::MaxSwap);
    EXPECT_EQ(tuning.maxRemind, BoardConfig::MaxRemind);
    EXPECT_EQ(tuning.timeToRemind, BoardConfig::TimeToRemind);
    EXPECT_EQ(tuning.scoreSize, BoardConfig::ScoreSize);
    EXPECT_EQ(tuning.scorePerSecond, BoardConfig::ScorePerSecond);
    EXPECT_EQ(tuning.scorePerEat, BoardConfig::ScorePerEat);
    EXPECT_EQ(tuning.lessTimePerTurn, BoardConfig::LessTimePerTurn);
    EXPECT_EQ(tuning.levelPerExt, BoardConfig::LevelPerExt);
    EXPECT_EQ(tuning.bonusTime, std::vector<int>(BoardConfig::BonusTime.begin(), BoardConfig::BonusTime.end()));
    EXPECT_EQ(tuning.waitTimeToNextBonus,
              std::vector<float>(BoardConfig::WaitTimeToNextBonus.begin(), BoardConfig::WaitTimeToNextBonus.end()));
    // The volumes are compared with literals, so changing them in tuning.json means changing these
    // two numbers as well.
    EXPECT_FLOAT_EQ(tuning.MaxMusicVolume, 0.8f);
    EXPECT_FLOAT_EQ(tuning.MaxSoundVolume, 0.9f);
}

// One rejected input: text is the JSON handed to Apply, and fragment is a piece of the single
// error it must produce, so the rest of the wording may change freely.
struct BadEntry {
    const char* text;
    const char* fragment;
};

class GameTuningErrorTest : public ::testing::TestWithParam<BadEntry> {};

TEST_P(GameTuningErrorTest, KeepsTheValueAndSaysWhy) {
    GameTuning tuning;
    const GameTuning before;
    const auto messages = tuning.Apply(GetParam().text, "tuning.json");
    // Fatal on a mismatch, because the next line reads errors[0].
    ASSERT_EQ(messages.errors.size(), 1u);
    EXPECT_NE(messages.errors[0].find(GetParam().fragment), std::string::npos) << messages.errors[0];
    EXPECT_EQ(tuning.maxTurn, before.maxTurn);
    EXPECT_EQ(tuning.levelPerExt, before.levelPerExt);
    EXPECT_EQ(tuning.bonusTime, before.bonusTime);
    EXPECT_EQ(tuning.waitTimeToNextBonus, before.waitTimeToNextBonus);
    EXPECT_EQ(tuning.MaxMusicVolume, before.MaxMusicVolume);
}

// One bad element rejects a whole list: in [9, 0] the 9 is fine, yet the 0 makes the entry an
// error. 1e300 is far above 1 but is refused with the message for the lower bound, so that message
// also stands for a number far too large.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameTuningErrorTest,
    ::testing::Values(BadEntry{"[1, 2]", "tuning.json: expected a JSON object"},
                      BadEntry{"{\"maxTurn\": \"9\"}", "\"maxTurn\" must be a whole number"},
                      BadEntry{"{\"maxTurn\": -1}", "\"maxTurn\" must be at least 0"},
                      BadEntry{"{\"levelPerExt\": 0}", "\"levelPerExt\" must be at least 1"},
                      BadEntry{"{\"bonusTime\": []}", "\"bonusTime\" must be a non-empty list"},
                      BadEntry{"{\"waitTimeToNextBonus\": [9, 0]}", "\"waitTimeToNextBonus\" must be a non-empty list"},
                      BadEntry{"{\"MaxMusicVolume\": 1.5}", "\"MaxMusicVolume\" must be at least 0 and at most 1"},
                      // Above 0 as a double but 0 as the float it is kept in.
                      BadEntry{"{\"timeToRemind\": 1e-50}", "\"timeToRemind\" must be above 0"},
                      BadEntry{"{\"waitTimeToNextBonus\": [9, 1e-50]}",
                               "\"waitTimeToNextBonus\" must be a non-empty list"},
                      BadEntry{"{\"levelPerExt\": 1e300}", "\"levelPerExt\" must be at least 1"}));

TEST(GameTuningTest, TheSmallestPositiveFloatIsAboveZero) {
    GameTuning tuning;
    // Both numbers are below the smallest normal float, about 1.2e-38, but above the smallest
    // subnormal one, about 1.4e-45, so they stay positive when stored as float.
    const auto messages = tuning.Apply("{\"timeToRemind\": 1e-40, \"waitTimeToNextBonus\": [1e-44]}", "tuning.json");
    // The streamed text is evaluated only when the expectation fails, and then errors has an
    // element, so errors[0] is not read from an empty list.
    EXPECT_TRUE(messages.errors.empty()) << messages.errors[0];
    EXPECT_GT(tuning.timeToRemind, 0.0f);
    EXPECT_GT(tuning.waitTimeToNextBonus.at(0), 0.0f);
}

TEST(GameTuningTest, UnknownMembersAreWarnedAboutAndGoodOnesApply) {
    GameTuning tuning;
    // The misspelt member must not be taken for maxTurn, which ends as 3 and not 4, nor keep
    // bonusTime from being replaced by the one-element list.
    const auto messages = tuning.Apply("{\"maxTurn\": 3, \"maxTrun\": 4, \"bonusTime\": [5]}", "tuning.json");
    EXPECT_TRUE(messages.errors.empty());
    ASSERT_EQ(messages.warnings.size(), 1u);
    EXPECT_NE(messages.warnings[0].find("\"maxTrun\""), std::string::npos);
    EXPECT_EQ(tuning.maxTurn, 3);
    EXPECT_EQ(tuning.bonusTime, std::vector<int>{5});
}

} // namespace
