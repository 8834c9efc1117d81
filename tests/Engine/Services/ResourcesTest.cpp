/*
 * Checks how asset names turn into files under two roots and where those roots lie by default. The
 * fixture fills two temporary folders, installs them as the assets and generated roots, and keeps
 * a third outside as a target that names must not reach. Lookups, reads and listings then go
 * through the same static Resources calls. Because the roots are shared by the whole process,
 * TearDown has to give them up before the default-root tests can mean anything.
 */
#include "Engine/Base/Log.h"
#include "Engine/Services/Resources.h"

#include "Engine/Services/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace Engine;
using namespace EngineTests;
namespace fs = std::filesystem;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(assets.File("levels"));
        fs::create_directories(generated.File("sounds"));
        fs::create_directories(generated.File("levels"));
        WriteWholeFile(assets.File("levels/a.json"), "{\"level\": 1}");
        // The same name with different text in each root shows which root answered.
        WriteWholeFile(assets.File("both.txt"), "from assets");
        WriteWholeFile(assets.File("..odd name"), "dots in a name are fine");
        WriteWholeFile(generated.File("both.txt"), "from generated");
        // The explicit length keeps the two zero bytes; without it the string would end after
        // RIFF, at 4 bytes instead of 7.
        WriteWholeFile(generated.File("sounds/click.wav"), std::string("RIFF\0\0\xff", 7));
        WriteWholeFile(generated.File("levels/b.json"), "{}");
        WriteWholeFile(outside.File("secret"), "outside the roots");
        Resources::SetAssetsFolder(assets.Path());
        Resources::SetGeneratedFolder(generated.Path());
    }
    void TearDown() override {
        Resources::SetAssetsFolder("");
        Resources::SetGeneratedFolder("");
    }
    // Built before SetUp and destroyed after TearDown, so the roots do not point at deleted
    // folders while a test runs.
    TempFolder assets, generated, outside;
};

TEST_F(ResourcesTest, FindsFilesInTheAssetsThenTheGeneratedRoot) {
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"levels/a.json", "{\"level\": 1}"},
        {"both.txt", "from assets"}, // the assets root comes first
        {"levels/b.json", "{}"},
        {"..odd name", "dots in a name are fine"},
        {"./levels/a.json", "{\"level\": 1}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Resources::Exists(c.name));
        // The fallback text turns a missing file into a readable mismatch instead of a read from
        // an empty optional.
        EXPECT_EQ(Resources::ReadText(c.name).value_or("<none>"), c.text);
        EXPECT_TRUE(fs::exists(Resources::FullPath(c.name)));
    }
    const auto bytes = Resources::ReadBytes("sounds/click.wav");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 7u);
    // The last byte must come back as 255, so the element type has to be unsigned; a signed byte
    // would compare as -1.
    EXPECT_EQ((*bytes)[6], 0xff);
    EXPECT_EQ(Resources::FullPath("sounds/click.wav"), generated.File("sounds/click.wav"));
}

TEST_F(ResourcesTest, RefusesNamesThatLeaveTheRootsAndReportsMissingOnes) {
    // Only the last part of the outside folder's path is used, giving a name such as ../x/secret.
    // The second case drops the leading ../ with substr(3) and hides the same climb behind
    // levels/../../.
    const std::string climb = "../" + fs::path(outside.Path()).filename().string() + "/secret";
    struct Case {
        std::string name;
        // Part of the expected error, which tells a forbidden name from one that is well formed
        // but has no file.
        const char* logged;
    };
    const Case cases[] = {
        {climb, "refused"},
        {"levels/../../" + climb.substr(3), "refused"},
        {outside.File("secret"), "refused"}, // absolute
        {"levels/..", "refused"},
        {"", "refused"},
        {"levels\\a.json", "refused"},
        {"levels/none.json", "no asset"},
        {"levels", "no asset"}, // a folder is not an asset
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so an earlier case's message cannot satisfy this one.
        LogCapture log;
        EXPECT_FALSE(Resources::Exists(c.name));
        EXPECT_FALSE(Resources::ReadText(c.name));
        EXPECT_FALSE(Resources::ReadBytes(c.name));
        EXPECT_EQ(Resources::FullPath(c.name), "");
        EXPECT_TRUE(log.Contains(LogType::Error, c.logged));
    }
}

TEST_F(ResourcesTest, ListsMergeBothRoots) {
    EXPECT_EQ(Resources::List("levels"), (std::vector<std::string>{"levels/a.json", "levels/b.json"}));
    EXPECT_EQ(Resources::List("sounds/"), (std::vector<std::string>{"sounds/click.wav"}));
    // The file both.txt lies in both roots but is listed once, and the subfolders are left out.
    EXPECT_EQ(Resources::List(""), (std::vector<std::string>{"..odd name", "both.txt"}));
    EXPECT_TRUE(Resources::List("nothing-here").empty());
    EXPECT_TRUE(Resources::List("../x").empty());
}

TEST(ResourcesDefaults, RootsSitNextToTheExecutable) {
    const std::string exeFolder = Resources::executableFolder();
    EXPECT_TRUE(fs::exists(exeFolder + "/velk_tests_engine_services"));
    EXPECT_EQ(Resources::assetsFolder(), exeFolder + "/assets");
    EXPECT_EQ(Resources::generatedFolder(), exeFolder + "/generated-assets");
}

} // namespace

// A build folder keeps assets/ beside the executable; an installed bin/velk reads ../share/velk.
TEST(ResourcesDefaults, BuildFolderFirstThenTheInstalledLayout) {
    TempFolder root;
    const std::string bin = root.File("usr/bin");
    fs::create_directories(bin);
    // The assets folder does not exist yet, so the path returned here is a fallback and not a
    // folder that was found.
    EXPECT_EQ(Resources::DefaultAssetsFolder(bin), bin + "/assets") << "nothing installed: the build layout";

    // Creates the parent share/velk as well, so this one call sets up both installed roots.
    fs::create_directories(root.File("usr/share/velk/generated-assets"));
    // Comparing as paths forgives doubled separators but not dot-dot parts: usr/bin/../share/velk
    // would not be equal.
    EXPECT_EQ(fs::path(Resources::DefaultAssetsFolder(bin)), fs::path(root.File("usr/share/velk")));
    EXPECT_EQ(fs::path(Resources::DefaultGeneratedFolder(bin)), fs::path(root.File("usr/share/velk/generated-assets")));

    // The installed folders stay in place, so both layouts now exist and the order of preference
    // decides.
    fs::create_directories(bin + "/assets");
    fs::create_directories(bin + "/generated-assets");
    EXPECT_EQ(Resources::DefaultAssetsFolder(bin), bin + "/assets") << "a build folder wins over an installation";
    EXPECT_EQ(Resources::DefaultGeneratedFolder(bin), bin + "/generated-assets");
}
