/*
 * Checks where the game keeps its data and how the services start on that folder. The first two
 * tests drive the folder choice alone: the default taken from the environment, a chosen path, and
 * creation on disk. The last one starts the services on a temp folder, looks for the effect of
 * each option, and forks a child to try a second start while the first still holds the folder.
 * Environment and data folder belong to the whole process, so the tests save or redirect them.
 */
#include "Engine/Services/DataFolder.h"
#include "Engine/Base/Log.h"
#include "Engine/Services/KeyValueStore.h"
#include "Engine/Services/Random.h"
#include "Engine/Services/Resources.h"
#include "Engine/Services/Services.h"

#include "Support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

using namespace Engine;
using namespace Support;
namespace fs = std::filesystem;

namespace {

// Points HOME and XDG_DATA_HOME at a temp folder for the test, so nothing real is touched.
class EnvGuard {
public:
    // Only remembers the value; the test sets the new one. The text is copied because a later
    // setenv may invalidate the pointer from getenv.
    explicit EnvGuard(const char* name) : _name(name) {
        if (const char* v = std::getenv(name)) _old = v;
    }
    ~EnvGuard() {
        if (_old)
            ::setenv(_name, _old->c_str(), 1);
        else
            ::unsetenv(_name);
    }

private:
    // Kept as a pointer, so the name must outlive the guard; the tests pass literals.
    const char* _name;
    // Empty means the variable was not set, so it is removed again and not set to an empty text.
    std::optional<std::string> _old;
};

TEST(DataFolder, DefaultFollowsXdgThenHome) {
    EnvGuard home("HOME"), xdg("XDG_DATA_HOME");
    TempFolder t;
    ::setenv("HOME", t.Path().c_str(), 1);
    struct Case {
        const char* xdg;
        std::string expected;
    };
    const Case cases[] = {
        {nullptr, t.Path() + "/.local/share/velk"},
        {"/srv/data", "/srv/data/velk"},
        {"relative/ignored", t.Path() + "/.local/share/velk"},
        {"", t.Path() + "/.local/share/velk"},
    };
    for (const Case& c : cases) {
        if (c.xdg)
            ::setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(DataFolder::defaultPath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
        // With no folder chosen, path() follows the environment anew on each pass.
        EXPECT_EQ(DataFolder::path(), c.expected);
    }
    DataFolder::SetPath(t.File("chosen"));
    EXPECT_EQ(DataFolder::path(), t.File("chosen"));
    EXPECT_EQ(DataFolder::FilePath("velk.log"), t.File("chosen/velk.log"));
    DataFolder::SetPath("");
    EXPECT_EQ(DataFolder::path(), t.Path() + "/.local/share/velk");
}

TEST(DataFolder, EnsureCreatesNestedFoldersAndReportsFailure) {
    TempFolder t;
    DataFolder::SetPath(t.File("a/b/c"));
    EXPECT_TRUE(DataFolder::Ensure());
    EXPECT_TRUE(fs::is_directory(t.File("a/b/c")));
    // A plain file stands where a parent folder is needed, so creation fails whatever the user's
    // rights.
    WriteWholeFile(t.File("file"), "x");
    DataFolder::SetPath(t.File("file/sub"));
    LogCapture log;
    EXPECT_FALSE(DataFolder::Ensure());
    EXPECT_TRUE(log.Contains(LogType::Error, "cannot be created"));
    DataFolder::SetPath("");
}

TEST(Services, StartUsesTheFolderAndRefusesASecondGame) {
    TempFolder t;
    ServicesOptions options;
    options.dataDir = t.File("data");
    options.assetsDir = t.File("assets");
    options.seed = 77;
    std::string error;
    ASSERT_TRUE(StartServices(options, &error)) << error;
    Log::Info("a line for the file");
    EXPECT_EQ(Random::seed(), 77u);
    EXPECT_EQ(Resources::assetsFolder(), t.File("assets"));
    EXPECT_TRUE(KeyValueStore::Default().SetInt("started", 1));
    EXPECT_TRUE(fs::exists(t.File("data/store.db")));
    EXPECT_NE(ReadWholeFile(t.File("data/velk.log")).find("a line for the file"), std::string::npos);

    // The second start comes from another process, as a second game would; the child inherits the
    // options.
    const pid_t child = fork();
    if (child == 0) {
        Log::SetStderr(false);
        Log::SetFile("");
        std::string why;
        // _exit skips the child's copy of the test runner's cleanup. Code 1 means refused for the
        // expected reason, 0 started, 2 failed otherwise.
        const bool started = StartServices(options, &why);
        ::_exit(started ? 0 : (why.find("Another game") != std::string::npos ? 1 : 2));
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);

    StopServices();
    Resources::SetAssetsFolder("");
    DataFolder::SetPath("");
    // Reopened after the stop, so the value must come from disk.
    SqliteStore reopened(t.File("data"));
    EXPECT_EQ(reopened.GetInt("started", 0), 1);
}

} // namespace
