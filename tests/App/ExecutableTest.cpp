// The velk program itself, started as a user would: what the terminal shows and how it ends.
#include "Engine/Services/Database.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int code = -1;
    std::string output; // standard output and error together
};

// Runs velk with the given environment changes and arguments; the shell's timeout ends a run
// that would not stop on its own (exit code 124).
Outcome RunVelk(const std::string& env, const std::string& args) {
    std::string command = "env " + env + " timeout 20 '" VELK_EXECUTABLE "' " + args + " 2>&1";
    Outcome out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.output.append(buf, n);
    int status = ::pclose(pipe);
    out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

TEST(Executable, WithoutADisplayOrHeadlessItStopsAtOnceAndSaysWhatToDo) {
    Support::TempFolder data;
    Outcome o = RunVelk("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--data-dir '" + data.Path() + "'");
    EXPECT_EQ(o.code, 3) << o.output;
    EXPECT_NE(o.output.find("--headless"), std::string::npos) << o.output;
    EXPECT_NE(o.output.find("xvfb-run"), std::string::npos) << o.output;
    EXPECT_TRUE(fs::is_empty(data.Path())) << "it stopped before touching the data folder";
}

TEST(Executable, ANoWindowVideoDriverIsNoDisplayEither) {
    Support::TempFolder data;
    Outcome o = RunVelk("-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy", "--data-dir '" + data.Path() + "'");
    EXPECT_EQ(o.code, 3) << o.output;
    EXPECT_NE(o.output.find("'dummy'"), std::string::npos) << o.output;
}

TEST(Executable, OnlyOurOwnLineReportsAMissingSoundCard) {
    Support::TempFolder data;
    // The default audio driver: on a machine without a sound card ALSA is tried and fails.
    Outcome o = RunVelk("-u SDL_AUDIODRIVER SDL_VIDEODRIVER=offscreen",
                        "--headless --frames 3 --data-dir '" + data.Path() + "'");
    EXPECT_EQ(o.code, 0) << o.output;
    EXPECT_EQ(o.output.find("ALSA lib"), std::string::npos) << o.output;
}

TEST(Executable, AMissingAssetsFolderIsRefusedLikeAnyBadOption) {
    Support::TempFolder data;
    Outcome o = RunVelk("SDL_VIDEODRIVER=offscreen", "--headless --frames 3 --assets '" + data.File("no-such-folder") +
                                                         "' --data-dir '" + data.Path() + "'");
    EXPECT_EQ(o.code, 2) << o.output;
    EXPECT_NE(o.output.find("is not a folder"), std::string::npos) << o.output;
    EXPECT_NE(o.output.find("velk --help"), std::string::npos) << o.output;
}

// The whole store, key by key, as text: what a run must leave as it found it.
// The stored games and the player's choices; the desktop's own keys (the window, the how-to-play
// card) are left out, since a start may write them.
std::string StoreDump(const std::string& folder) {
    Engine::Database db(folder + "/store.db");
    Engine::SqlStatement q =
        db.Prepare("SELECT key, typeof(value), value FROM kv WHERE key NOT LIKE 'desktop.%' ORDER BY key");
    std::string out;
    while (q.Step()) out += q.Text(0) + "=" + q.Text(1) + ":" + q.Text(2) + "\n";
    return out;
}

int StoredBoards(const std::string& dump) {
    int boards = 0;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);)
        boards += line.rfind("__matrixSavedData", 0) == 0 && line.find(":-1,") != std::string::npos;
    return boards;
}

std::vector<std::string> LinesWith(const std::string& output, const std::string& part) {
    std::vector<std::string> found;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.find(part) != std::string::npos) found.push_back(line);
    return found;
}

using Damage = std::function<void(const std::string& path)>;

void WriteBig(const std::string& path, const std::string& head, const std::string& tail) {
    Support::WriteWholeFile(path, head + std::string(2u << 20, 'x') + tail);
}

struct DamageCase {
    const char* file;
    const char* how;
    Damage damage;
    const char* reason;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.file << " as " << c.how; }

std::vector<DamageCase> DamageCases() {
    namespace fs = std::filesystem;
    const Damage folder = [](const std::string& p) { fs::create_directory(p); };
    const Damage zero = [](const std::string& p) { fs::create_symlink("/dev/zero", p); };
    const Damage failsToRead = [](const std::string& p) { fs::create_symlink("/proc/self/mem", p); };
    auto text = [](std::string t) { return Damage([t](const std::string& p) { Support::WriteWholeFile(p, t); }); };
    const Damage bigJson = [](const std::string& p) { WriteBig(p, "{\"pad\": \"", "\"}"); };
    const Damage deep = [](const std::string& p) {
        Support::WriteWholeFile(p, std::string(500, '[') + std::string(500, ']'));
    };
    const Damage bigKey = [](const std::string& p) { WriteBig(p, "<RSAKeyValue>", "</RSAKeyValue>"); };
    return {
        {"ads.json", "a link to /dev/zero", zero, "not a regular file"},
        {"ads.json", "a folder", folder, "not a regular file"},
        {"ads.json", "2 MiB of valid JSON", bigJson, "too large"},
        {"ads.json", "not JSON", text("{\"fill\": "), "not valid JSON"},
        {"ads.json", "nested too deep", deep, "nested more than 64 levels deep"},
        {"ads.json", "a list", text("[0.5]"), "not a JSON object"},
        {"ads.json", "a member of the wrong kind", text("{\"fill\": \"all\"}"), "fill must be a number"},
        {"ads.json", "failing to read", failsToRead, "unreadable"},
        {"config-key.xml", "a folder", folder, "not a regular file"},
        {"config-key.xml", "a link to /dev/zero", zero, "not a regular file"},
        {"config-key.xml", "2 MiB", bigKey, "too large"},
        {"remote.json", "a folder", folder, "not a regular file"},
        {"remote.json", "a link to /dev/zero", zero, "not a regular file"},
        {"remote.json", "2 MiB of valid JSON", bigJson, "too large"},
        {"remote.json", "not JSON", text("{"), "not valid JSON"},
        {"remote.json", "a member of the wrong kind", text("{\"requestTimeoutSeconds\": \"ten\"}"),
         "requestTimeoutSeconds"},
        {"games-services.json", "a folder", folder, "not a regular file"},
        {"games-services.json", "a link to /dev/zero", zero, "not a regular file"},
        {"games-services.json", "2 MiB of valid JSON", bigJson, "too large"},
        {"games-services.json", "failing to read", failsToRead, "unreadable"},
        {"games-services.json", "not JSON", text("{"), "not valid JSON"},
        {"games-services.json", "a member of the wrong kind", text("{\"signIn\": 5}"), "string"},
        {"games-services.db", "pages overwritten", text(std::string("SQLite format 3") + '\0' + std::string(8192, 'z')),
         "damaged"},
    };
}

// A data folder with two stored games in progress (Classic and Timing), made by the game itself.
class StoredGamesFolder : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        base = new Support::TempFolder;
        for (const char* style : {"Classic", "Timing"})
            RunVelk("SDL_VIDEODRIVER=offscreen", std::string("--headless --autoplay --seed 3 --frames 900 --style ") +
                                                     style + " --data-dir '" + base->Path() + "'");
        std::filesystem::remove(base->File("velk.log"));
    }
    static void TearDownTestSuite() {
        delete base;
        base = nullptr;
    }
    static Support::TempFolder* base;
};

Support::TempFolder* StoredGamesFolder::base = nullptr;

class DamagedDataFolder : public StoredGamesFolder, public ::testing::WithParamInterface<DamageCase> {};

// Each file the game reads from its data folder, damaged as a disk, a player or a tool can leave
// it: the game starts, says once which file and why, falls back, and keeps the stored games.
TEST_P(DamagedDataFolder, TheFileIsNamedWithItsReasonAndTheStoredGamesStay) {
    namespace fs = std::filesystem;
    const DamageCase& c = GetParam();
    const std::string before = StoreDump(base->Path());
    ASSERT_EQ(StoredBoards(before), 2) << before;
    Support::TempFolder copy;
    fs::copy(base->Path(), copy.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::remove(copy.File(c.file));
    c.damage(copy.File(c.file));
    // Long enough for the games services to sign in and read their settings.
    Outcome o = RunVelk("SDL_VIDEODRIVER=offscreen", "--headless --frames 600 --data-dir '" + copy.Path() + "'");
    EXPECT_EQ(o.code, 0) << o.output;
    const std::vector<std::string> named = LinesWith(o.output, c.file);
    ASSERT_EQ(named.size(), 1u) << o.output;
    EXPECT_NE(named[0].find(c.reason), std::string::npos) << named[0];
    EXPECT_EQ(LinesWith(o.output, "failed to build").size(), 0u) << o.output;
    EXPECT_EQ(StoreDump(copy.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedDataFolder, ::testing::ValuesIn(DamageCases()),
                         [](const ::testing::TestParamInfo<DamageCase>& param) {
                             std::string name = std::string(param.param.file) + "_" + param.param.how;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// Two games on one folder must never run: a lock file that cannot be opened stops the game with
// a clear line, and the stored games stay as they are.
TEST_F(StoredGamesFolder, ALockFileThatCannotBeOpenedStopsTheGame) {
    const std::string before = StoreDump(base->Path());
    Support::TempFolder copy;
    std::filesystem::copy(base->Path(), copy.Path(), std::filesystem::copy_options::recursive);
    std::filesystem::remove(copy.File("velk.lock"));
    std::filesystem::create_directory(copy.File("velk.lock"));
    Outcome o = RunVelk("SDL_VIDEODRIVER=offscreen", "--headless --frames 90 --data-dir '" + copy.Path() + "'");
    EXPECT_NE(o.code, 0) << o.output;
    EXPECT_EQ(
        LinesWith(o.output, "velk: Cannot open the lock file " + copy.File("velk.lock") + ": Is a directory").size(),
        1u)
        << o.output;
    EXPECT_EQ(StoreDump(copy.Path()), before);
}

// The last score of a run is on the leaderboard after it ends: the report is kept when it is
// made, though its answer would have come after the game closed.
TEST(Executable, TheLastScoreOfARunIsOnTheLeaderboard) {
    Support::TempFolder data;
    Outcome o = RunVelk("SDL_VIDEODRIVER=offscreen",
                        "--headless --autoplay --levels 2 --style Classic --seed 5 --data-dir '" + data.Path() + "'");
    ASSERT_EQ(o.code, 0) << o.output;
    Engine::Database store(data.File("store.db"));
    Engine::SqlStatement best = store.Prepare("SELECT value FROM kv WHERE key='__bestScoreSavedData'");
    ASSERT_TRUE(best.Step());
    ASSERT_GT(best.Int(0), 0);
    Engine::Database services(data.File("games-services.db"));
    Engine::SqlStatement top =
        services.Prepare("SELECT MAX(value) FROM gs_scores WHERE leaderboard='leaderboard_classic'");
    ASSERT_TRUE(top.Step());
    EXPECT_EQ(top.Int(0), best.Int(0));
}

} // namespace
