// Damaged or missing data files: a clear line naming the fault, and a game that still starts.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "Engine/Base/Log.h"
#include "Engine/Screen/Fonts.h"
#include "Engine/Services/Resources.h"
#include "Game/Configs/GameTuning.h"
#include "Game/Configs/PictureSet.h"
#include "Game/Configs/SpriteAssets.h"
#include "Game/Grid/Entities/CellTheme.h"
#include "Game/Level/LevelFile.h"
#include "Support/World.h"

namespace {

// A file nested far deeper than any data file: the loaders refuse it with a clear error and never
// recurse through it (a copy or print of such a value overflows the stack).
TEST(DataFileNesting, EveryLoaderRefusesADeeplyNestedFile) {
    // The brackets balance, so the text is well-formed JSON and depth is the only thing wrong with
    // it. At 65000 levels it is far beyond the limit of 64 named in the message.
    const std::string deep = std::string(65000, '[') + std::string(65000, ']');
    // Each wrapper puts the deep value where its loader expects data: as a list entry for levels
    // and pictures, as a colour for a theme, and as a plain field for the tuning.
    const std::string inLevels = "{\"levels\": [" + deep + "]}";
    const std::string inPictures = "{\"pictures\": [" + deep + "]}";
    const std::string inThemes = "{\"themes\": [{\"face\": " + deep + "}]}";
    const std::string inTuning = "{\"maxTurn\": " + deep + "}";
    const std::string fragment = "nested more than 64 levels deep";

    const auto levels = LevelFile::Parse(inLevels, "levels.json");
    // Exactly one error means that the file is refused as a whole, with no further complaints
    // about its entries.
    ASSERT_EQ(levels.errors.size(), 1u);
    EXPECT_NE(levels.errors[0].find(fragment), std::string::npos) << levels.errors[0];
    EXPECT_TRUE(levels.levels.empty());

    const auto pictures = PictureSet::Parse(inPictures, "pictures.json");
    ASSERT_FALSE(pictures.errors.empty());
    EXPECT_NE(pictures.errors[0].find(fragment), std::string::npos) << pictures.errors[0];

    const auto themes = CellThemeStyle::Parse(inThemes, "themes.json");
    ASSERT_EQ(themes.errors.size(), 1u);
    EXPECT_NE(themes.errors[0].find(fragment), std::string::npos) << themes.errors[0];

    GameTuning tuning;
    const auto messages = tuning.Apply(inTuning, "tuning.json");
    ASSERT_EQ(messages.errors.size(), 1u);
    EXPECT_NE(messages.errors[0].find(fragment), std::string::npos) << messages.errors[0];
    // A refused file counts as not read, unlike a file with one bad field, which still applies its
    // other values.
    EXPECT_FALSE(messages.read);
}

// Values in messages are named, never copied whole: a field holding a big array gives a short line.
TEST(DataFileNesting, MessagesNeverCarryAWholeValue) {
    // Builds 5000 small arrays, about 40,000 characters in all. The nesting stays shallow, so the
    // depth limit doesn't step in and the ordinary field checks have to report the value.
    std::string big = "[";
    for (int i = 0; i < 5000; ++i) big += std::string(i ? "," : "") + "[1,2,3]";
    big += "]";
    // The big array stands once as a field of the first level and once in place of the second
    // level, which gives one error each.
    const auto levels = LevelFile::Parse("{\"levels\": [{\"columns\": " + big + "}, " + big + "]}", "levels.json");
    ASSERT_EQ(levels.errors.size(), 2u);
    GameTuning tuning;
    const auto tuned = tuning.Apply("{\"maxTurn\": " + big + ", \"bonusTime\": " + big + "}", "tuning.json");
    const auto themes = CellThemeStyle::Parse("{\"themes\": [{\"face\": " + big + "}]}", "themes.json");
    std::vector<std::string> lines = levels.errors;
    lines.insert(lines.end(), tuned.errors.begin(), tuned.errors.end());
    lines.insert(lines.end(), themes.errors.begin(), themes.errors.end());
    // Two lines from the levels, two from the tuning fields and one from the theme. The exact
    // count keeps the loop below from passing on too few messages.
    EXPECT_EQ(lines.size(), 5u);
    for (const auto& line : lines) {
        EXPECT_LT(line.size(), 200u) << line.substr(0, 200);
        // The message must still tell the reader what was found, by kind and size in place of the
        // content.
        EXPECT_NE(line.find("an array of 5000"), std::string::npos) << line.substr(0, 200);
    }
}

// A faulty file text and a piece of the message it must cause. Matching a piece leaves the rest of
// the wording free to change.
struct BadText {
    const char* text;
    const char* fragment;
};

class PictureSetErrorTest : public ::testing::TestWithParam<BadText> {};

// Only the first error is compared, since one faulty picture file may give several. The ASSERT
// stops the test before errors[0] is read from an empty list.
TEST_P(PictureSetErrorTest, NamesTheFault) {
    const auto result = PictureSet::Parse(GetParam().text, "pictures.json");
    ASSERT_FALSE(result.errors.empty());
    EXPECT_NE(result.errors[0].find(GetParam().fragment), std::string::npos) << result.errors[0];
}

// Entries are counted from 1 in the messages. In the third case the second picture has another
// name but the same emoji as the first, so it is the emoji that makes it a repeat, reported as
// entry 2 "b".
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureSetErrorTest,
    ::testing::Values(
        BadText{"nonsense", "pictures.json: expected a JSON object"},
        BadText{R"({"baseNumberSprites": 1, "pictures": [{"name": "a"}]})",
                "pictures entry 1: needs a non-empty \"emoji\""},
        BadText{R"({"baseNumberSprites": 1, "pictures": [{"emoji": "x"}, {"name": "b", "emoji": "x"}]})",
                "pictures entry 2 \"b\": repeats an earlier picture"},
        BadText{R"({"baseNumberSprites": 0, "pictures": [{"emoji": "x"}]})", "\"baseNumberSprites\" must be"},
        BadText{R"({"baseNumberSprites": 3, "pictures": [{"emoji": "x"}]})", "1 pictures are fewer than the 3"},
        BadText{R"({"pictures": [], "alternative": {}})", "\"alternative\" must be an array"}));

class CellThemeErrorTest : public ::testing::TestWithParam<BadText> {};

// Stricter than the picture test: each text has a single fault and must give a single error, and a
// theme with a bad colour is dropped whole instead of being kept half filled.
TEST_P(CellThemeErrorTest, NamesTheFault) {
    const auto result = CellThemeStyle::Parse(GetParam().text, "themes.json");
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_NE(result.errors[0].find(GetParam().fragment), std::string::npos) << result.errors[0];
    EXPECT_TRUE(result.styles.empty());
}

// The three colour cases spoil one field each and leave the others valid: "#FFF" has too few
// digits, "#00000G" has a digit that isn't hexadecimal, and the last leaves out the accent. The
// theme's name appears in the message when the file gives one.
INSTANTIATE_TEST_SUITE_P(
    Cases, CellThemeErrorTest,
    ::testing::Values(BadText{"{}", "themes.json: expected an object with a \"themes\" array"},
                      BadText{R"({"themes": [3]})", "theme 1: must be an object"},
                      BadText{R"({"themes": [{"name": "T", "face": "#FFF", "faceShade": "#000000", "edge": "#000000",
                                  "border": "#000000", "accent": "#000000"}]})",
                              "theme 1 \"T\": \"face\" must be a colour"},
                      BadText{R"({"themes": [{"face": "#FFFFFF", "faceShade": "#00000G", "edge": "#000000",
                                  "border": "#000000", "accent": "#000000"}]})",
                              "\"faceShade\" must be a colour"},
                      BadText{R"({"themes": [{"face": "#FFFFFF", "faceShade": "#000000", "edge": "#000000",
                                  "border": "#000000"}]})",
                              "\"accent\" must be a colour \"#RRGGBB\" or \"#RRGGBBAA\", not missing"}));

// Hexadecimal 80 is 128, so the green of "#FF8000" and the alpha of "#00000080" both become 128 /
// 255, about 0.502. Six digits mean full alpha, and lower-case digits are accepted too.
TEST(CellThemeTest, ColoursWithAndWithoutAlpha) {
    const auto result = CellThemeStyle::Parse(R"({"themes": [{"name": "A", "face": "#FF8000", "faceShade": "#00000080",
        "edge": "#000000", "border": "#000000", "accent": "#ffffff"}]})",
                                              "themes.json");
    ASSERT_EQ(result.styles.size(), 1u);
    const auto& s = result.styles[0];
    EXPECT_EQ(s.name, "A");
    EXPECT_FLOAT_EQ(s.face.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(s.face.a, 1.0f);
    EXPECT_FLOAT_EQ(s.faceShade.a, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(s.accent.r, 1.0f);
}

// A data folder of the test's own, with files it writes.
class DamagedDataTest : public Support::CleanTest {
protected:
    // The generated folder is set to a name that no test here creates, so generated files can't
    // stand in for the ones a test leaves out.
    void SetUp() override {
        ASSERT_FALSE(_folder.Path().empty());
        Engine::Resources::SetAssetsFolder(_folder.Path());
        Engine::Resources::SetGeneratedFolder(_folder.File("none"));
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // loader opens the file.
    void Write(const std::string& name, const std::string& text) { std::ofstream(_folder.File(name)) << text; }

    Support::TempFolder _folder;
};

// Tiles are matched in pairs, so 3 x 3 = 9 is refused while 4 x 2 = 8 is kept. The good level
// moves to index 0, though it was second in the file.
TEST_F(DamagedDataTest, BadLevelsAreLoggedAndSkipped) {
    Write("levels.json", R"({"levels": [{"name": "Odd", "columns": 3, "rows": 3}, {"columns": 4, "rows": 2}]})");
    Engine::LogCapture log;
    const auto levels = LevelFile::Load();
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0]->columns, 4);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "levels.json: level 1 \"Odd\": 9 tiles (3 x 3) is an odd count"));
}

// Each loader has its own way to go on: levels and pictures come back empty, the tuning reports
// false and keeps its defaults, and the themes fall back to one built-in style whose sprites are
// set.
TEST_F(DamagedDataTest, MissingFilesLeaveDefaultsAndAPlainTheme) {
    Engine::LogCapture log;
    EXPECT_TRUE(LevelFile::Load().empty());
    GameTuning tuning;
    EXPECT_FALSE(tuning.Load());
    EXPECT_EQ(tuning.maxTurn, 9);
    const auto themes = CellThemeStyle::LoadThemes();
    ASSERT_EQ(themes.size(), 1u);
    EXPECT_NE(themes[0].bg, nullptr);
    EXPECT_NE(themes[0].buttonSpriteState.disabledSprite, nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "themes.json: no usable tile theme"));
    EXPECT_TRUE(PictureSet::Load().pictures.empty());
}

// Fields are judged one by one: maxSwap takes its 4, while levelPerExt refuses 0 and stays at 5.
// Load still returns true, because the file itself was read.
TEST_F(DamagedDataTest, TuningFileWithAFaultKeepsTheRest) {
    Write("tuning.json", R"({"maxSwap": 4, "levelPerExt": 0})");
    Engine::LogCapture log;
    GameTuning tuning;
    EXPECT_TRUE(tuning.Load());
    EXPECT_EQ(tuning.maxSwap, 4);
    EXPECT_EQ(tuning.levelPerExt, 5.0f);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "tuning.json: \"levelPerExt\" must be at least 1"));
}

TEST(PictureSetTest, WithoutTheEmojiFontSixtyFourDistinctShapesStandIn) {
    Engine::Fonts::Reset();
    Engine::Fonts::SetFamily(Engine::FontKind::Emoji, "No Such Emoji Family");
    Engine::LogCapture log;
    std::vector<PictureSet::Picture> list(64);
    const auto sprites = PictureSet::Render(list);
    // Fonts are shared between tests. The reset comes before the checks, because a failing ASSERT
    // returns at once and would leave the missing family set.
    Engine::Fonts::Reset();
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "no emoji font"));
    ASSERT_EQ(sprites.size(), 64u);
    std::set<std::vector<Uint32>> looks;
    for (const auto& sprite : sprites) {
        SDL_Surface* surface = sprite->GetTexture()->surface();
        const auto* pixels = static_cast<const Uint32*>(surface->pixels);
        // Copies the pixels as one run, which needs 32-bit pixels and rows without padding. The
        // set drops equal pictures, so a size of 64 means that no two look alike.
        looks.insert(std::vector<Uint32>(pixels, pixels + surface->w * surface->h));
    }
    EXPECT_EQ(looks.size(), 64u);
}

TEST(SpriteAssetsDataTest, LoadsTheShippedPicturesAndThemes) {
    Engine::Resources::SetAssetsFolder(Support::AssetsFolder());
    SpriteAssets assets; // as plain data, outside any scene
    Engine::LogCapture log;
    assets.LoadFromResources();
    Engine::Resources::SetAssetsFolder("");
    EXPECT_EQ(assets.baseNumberSprites, 36);
    EXPECT_EQ(assets.listSprites.size(), 60u);
    // The sprites beyond the base set: 60 - 36 = 24. Adding pictures to the shipped file changes
    // this number and the list size together.
    EXPECT_EQ(assets.ExtendSprite(), 24);
    EXPECT_GE(assets.cellThemes.size(), 3u);
    // The message after << is built only when the check fails, so front() isn't called on an empty
    // list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
}

} // namespace
