/*
 * Checks how named assets are found under two roots and how files of the data folder are read. The
 * fixture points the process-wide roots at temporary folders, and the asset tests then look names
 * up, read them and list them. The data file tests use no roots: they pass full paths to
 * ReadTextFile and ReadJsonFile and compare the problem and reason that come back.
 */
#include "Engine/Services/Resources.h"
#include "Engine/Base/Log.h"

#include "Support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Engine;
using namespace Support;
namespace fs = std::filesystem;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(assets.File("levels"));
        fs::create_directories(generated.File("sounds"));
        fs::create_directories(generated.File("levels"));
        WriteWholeFile(assets.File("levels/a.json"), "{\"level\": 1}");
        WriteWholeFile(assets.File("both.txt"), "from assets");
        WriteWholeFile(assets.File("..odd name"), "dots in a name are fine");
        WriteWholeFile(generated.File("both.txt"), "from generated");
        // The explicit length keeps the two NULs and the last byte; taken as a plain C string the
        // text would end after "RIFF".
        WriteWholeFile(generated.File("sounds/click.wav"), std::string("RIFF\0\0\xff", 7));
        WriteWholeFile(generated.File("levels/b.json"), "{}");
        WriteWholeFile(outside.File("secret"), "outside the roots");
        Resources::SetAssetsFolder(assets.Path());
        Resources::SetGeneratedFolder(generated.Path());
    }
    void TearDown() override {
        // The roots are shared by the whole process, so they are reset here; ResourcesDefaults
        // expects them next to the executable again.
        Resources::SetAssetsFolder("");
        Resources::SetGeneratedFolder("");
    }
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
        EXPECT_EQ(Resources::ReadText(c.name).value_or("<none>"), c.text);
        EXPECT_TRUE(fs::exists(Resources::FullPath(c.name)));
    }
    const auto bytes = Resources::ReadBytes("sounds/click.wav");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 7u);
    // Holds for unsigned bytes; as a signed char the same byte would be -1.
    EXPECT_EQ((*bytes)[6], 0xff);
    EXPECT_EQ(Resources::FullPath("sounds/click.wav"), generated.File("sounds/click.wav"));
}

TEST_F(ResourcesTest, RefusesNamesThatLeaveTheRootsAndReportsMissingOnes) {
    // Aims at a file that really exists in the outside folder, so the name has to be refused for
    // where it leads and not for being missing.
    const std::string climb = "../" + fs::path(outside.Path()).filename().string() + "/secret";
    struct Case {
        std::string name;
        const char* logged;
    };
    // substr(3) drops the leading "../", so the second name goes down into levels before it climbs
    // out. "levels/.." would end at the root itself and is refused as well, while "..odd name" in
    // the test above is fine: what counts is a whole ".." part, not two dots.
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
        // A new capture per case, so a message from the case before cannot satisfy this one.
        LogCapture log;
        EXPECT_FALSE(Resources::Exists(c.name));
        EXPECT_FALSE(Resources::ReadText(c.name));
        EXPECT_FALSE(Resources::ReadBytes(c.name));
        EXPECT_EQ(Resources::FullPath(c.name), "");
        EXPECT_TRUE(log.Contains(LogType::Error, c.logged));
    }
}

TEST_F(ResourcesTest, ListsMergeBothRoots) {
    // The names come back with their folder, ready to be passed to ReadText, and merged: a.json is
    // from the assets root and b.json from the generated one.
    EXPECT_EQ(Resources::List("levels"), (std::vector<std::string>{"levels/a.json", "levels/b.json"}));
    // The trailing slash is not doubled in the result.
    EXPECT_EQ(Resources::List("sounds/"), (std::vector<std::string>{"sounds/click.wav"}));
    // An empty name lists the top of the roots: both.txt once although both have it, and no
    // folders.
    EXPECT_EQ(Resources::List(""), (std::vector<std::string>{"..odd name", "both.txt"}));
    EXPECT_TRUE(Resources::List("nothing-here").empty());
    EXPECT_TRUE(Resources::List("../x").empty());
}

TEST(ResourcesDefaults, RootsSitNextToTheExecutable) {
    const std::string exeFolder = Resources::executableFolder();
    // Holds as long as the test program is built under this name.
    EXPECT_TRUE(fs::exists(exeFolder + "/velk_tests_engine_services"));
    EXPECT_EQ(Resources::assetsFolder(), exeFolder + "/assets");
    EXPECT_EQ(Resources::generatedFolder(), exeFolder + "/generated-assets");
}

// A file of the data folder is read only when it is a regular file of a sane size, whatever a
// player or a damaged disk left there; each refusal has its reason.
TEST(DataFiles, OnlyRegularFilesOfASaneSizeAreReadAndEachRefusalSaysWhy) {
    TempFolder dir;
    WriteWholeFile(dir.File("plain.json"), "{\"a\": 1}");
    // The limit itself is still accepted and one byte more is refused: 1,048,576 against
    // 1,048,577.
    WriteWholeFile(dir.File("at-limit"), std::string(DataFileLimit, 'x'));
    WriteWholeFile(dir.File("over-limit"), std::string(DataFileLimit + 1, 'x'));
    fs::create_directory(dir.File("folder"));
    fs::create_symlink(dir.File("plain.json"), dir.File("link-to-plain"));
    // A device without an end that reports a size of 0, so a size check alone would let it
    // through.
    fs::create_symlink("/dev/zero", dir.File("link-to-zero"));
    fs::create_symlink(dir.File("nowhere"), dir.File("dangling"));
    // Linux shows this as a regular file of size 0, so it passes the checks on type and size and
    // fails at the read itself, where address 0 is not mapped.
    fs::create_symlink("/proc/self/mem", dir.File("fails-to-read"));
    ::mkfifo(dir.File("pipe").c_str(), 0600);
    WriteWholeFile(dir.File("not-json"), "{\"a\": ");
    // Well-formed JSON, so its depth of 100 is the sole reason to refuse it.
    WriteWholeFile(dir.File("deep"), std::string(100, '[') + std::string(100, ']'));
    struct Case {
        const char* name;
        FileProblem problem;
        const char* reason;
    } cases[] = {
        {"plain.json", FileProblem::None, ""},
        {"at-limit", FileProblem::None, ""},
        {"link-to-plain", FileProblem::None, ""},
        {"missing", FileProblem::Missing, "missing"},
        {"dangling", FileProblem::Missing, "missing"},
        {"folder", FileProblem::NotRegular, "not a regular file"},
        {"link-to-zero", FileProblem::NotRegular, "not a regular file"},
        {"pipe", FileProblem::NotRegular, "not a regular file"}, // and no wait for a writer
        {"over-limit", FileProblem::TooLarge, "too large (1048577 bytes; at most 1048576)"},
        {"fails-to-read", FileProblem::Unreadable, "unreadable ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileReadError error;
        // Opening a pipe to read normally waits for a writer; here that would hang the test, as
        // there is none.
        std::optional<std::string> text = ReadTextFile(dir.File(c.name), &error);
        EXPECT_EQ(text.has_value(), c.problem == FileProblem::None);
        EXPECT_EQ(error.problem, c.problem);
        // Looks for a part of the reason, because the text after "unreadable (" is left open. For
        // the files that are read the expected part is empty and matches anything.
        EXPECT_NE(error.reason.find(c.reason), std::string::npos) << error.reason;
    }
    EXPECT_EQ(*ReadTextFile(dir.File("link-to-plain")), "{\"a\": 1}");
    FileReadError small;
    // The file is 8 bytes long, so a limit of 4 given by the caller refuses what the default limit
    // accepts.
    EXPECT_FALSE(ReadTextFile(dir.File("plain.json"), &small, 4));
    EXPECT_EQ(small.problem, FileProblem::TooLarge);

    FileReadError json;
    EXPECT_EQ((*ReadJsonFile(dir.File("plain.json"), &json))["a"], 1);
    EXPECT_FALSE(ReadJsonFile(dir.File("not-json"), &json));
    EXPECT_EQ(json.problem, FileProblem::NotJson);
    EXPECT_EQ(json.reason, "not valid JSON");
    EXPECT_FALSE(ReadJsonFile(dir.File("deep"), &json));
    EXPECT_EQ(json.reason, "nested more than 64 levels deep");
    // Trouble with the file itself comes through the JSON reader unchanged, and replaces the
    // NotJson left in the same error object.
    EXPECT_FALSE(ReadJsonFile(dir.File("link-to-zero"), &json));
    EXPECT_EQ(json.problem, FileProblem::NotRegular);
}

TEST(DataFiles, AFileWithoutReadPermissionIsUnreadable) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads whatever the permissions say";
    TempFolder dir;
    WriteWholeFile(dir.File("locked"), "{}");
    // The file can still be deleted afterwards, since that takes rights on the folder and not on
    // the file.
    fs::permissions(dir.File("locked"), fs::perms::none);
    FileReadError error;
    EXPECT_FALSE(ReadTextFile(dir.File("locked"), &error));
    EXPECT_EQ(error.problem, FileProblem::Unreadable);
    EXPECT_EQ(error.reason, "unreadable (Permission denied)");
}

} // namespace
