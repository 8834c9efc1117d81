// The games services' tables in their own database beside the key-value store: best scores kept,
// ranks, damaged, loose or older tables mended without touching anything else, and the tables an
// older game kept in the store's file moved over.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "Engine/Base/Log.h"
#include "Engine/Services/Database.h"
#include "Engine/Services/KeyValueStore.h"
#include "Platform/GamesServices/ServicesTables.h"
#include "Support/World.h"

using namespace Platform::GamesServices;

namespace {

// The fixture adds a connection of the test's own to the store's folder, apart from the one
// ServicesTables holds, so a test can damage tables behind the layer's back and count rows without
// going through it. Tests reset that connection where the file should be free for the next launch.
class ServicesTablesTest : public Support::StoreTest {
protected:
    void TearDown() override {
        // The connection closes before the base tear-down resets the process state, and so while
        // the folder with its file still exists.
        raw.reset();
        Support::StoreTest::TearDown();
    }

    // A connection of the test's own to the services' file (or another database file).
    Engine::Database& Db(const std::string& file = ServicesTables::FileName) {
        // One connection is held at a time: asking for another file closes the current one and
        // opens the new, so a reference got earlier is dead after such a switch. The first call
        // opens the file, and a call after raw.reset() opens it afresh.
        if (!raw || raw->filePath() != folder.File(file)) raw = std::make_unique<Engine::Database>(folder.File(file));
        return *raw;
    }
    void Exec(const std::string& sql, const std::string& file = ServicesTables::FileName) {
        // ASSERT returns from this helper alone. The test that called it goes on, marked as
        // failed, with SQLite's message and the statement in the output.
        ASSERT_EQ(Db(file).Exec(sql), Engine::SqlStatus::Ok) << Db(file).message() << " in " << sql;
    }
    int Count(const std::string& sql, const std::string& file = ServicesTables::FileName) {
        Engine::SqlStatement q = Db(file).Prepare(sql);
        // A query that yields no row gives -1, so a failed count cannot pass for a true 0.
        return q.Step() ? static_cast<int>(q.Int(0)) : -1;
    }
    static int Lines(const Engine::LogCapture& log, const std::string& part) {
        int n = 0;
        // Counts lines, not occurrences: a line that holds the text twice still adds 1.
        for (auto& l : log.lines()) n += l.text.find(part) != std::string::npos;
        return n;
    }
    // Reopens the store on the same folder, as a new launch would.
    void Reopen() { UseDataFolder(folder.Path()); }

    // Null until Db is first called, and again after a reset.
    std::unique_ptr<Engine::Database> raw;
};

TEST_F(ServicesTablesTest, LiveBesideTheStoreAndLastAcrossLaunches) {
    // A key of the store's own, read back after the relaunch to show that the two databases keep
    // their values side by side.
    Engine::KeyValueStore::Default().SetInt("__scoreSavedData", 42);
    {
        // The block ends the first launch: this object is destroyed before Reopen replaces the
        // store, so what the second one reads must come from the file.
        ServicesTables tables;
        ASSERT_TRUE(tables.isPersistent());
        EXPECT_EQ(tables.Database()->filePath(), folder.File(ServicesTables::FileName));
        auto p = tables.EnsurePlayer("ada", 1000);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->displayName, "ada");
        EXPECT_EQ(tables.ReportScore("board", p->id, 1200, 1001), ScoreReport::NewBest);
        EXPECT_TRUE(tables.WriteAchievement(p->id, {"ach", 50, 2, false}, 1002));
    }
    Reopen();
    ServicesTables tables;
    EXPECT_EQ(Engine::KeyValueStore::Default().GetInt("__scoreSavedData", 0), 42);
    auto p = tables.EnsurePlayer("ada", 2000); // the same profile, not a second one
    ASSERT_TRUE(p);
    // The second EnsurePlayer came with another time, 2000 instead of 1000, and still found the
    // profile by its login.
    EXPECT_EQ(tables.AllPlayers().size(), 1u);
    auto top = tables.TopScores("board", 5);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].value, 1200);
    EXPECT_EQ(top[0].playerId, p->id);
    auto a = tables.Achievement(p->id, "ach");
    ASSERT_TRUE(a);
    EXPECT_DOUBLE_EQ(a->percent, 50);
    EXPECT_EQ(a->steps, 2);
}

TEST_F(ServicesTablesTest, AReportKeepsTheBestPerLeaderboard) {
    ServicesTables tables;
    std::string id = tables.EnsurePlayer("ada", 0)->id;
    // The rows run in order on one database, so bestAfter builds on the rows above: 500 is set,
    // 499 and an equal 500 leave it, 501 raises it. The large value does not fit in 32 bits, and
    // the -1 after it would win if the latest report counted instead of the best.
    struct Case {
        const char* board;
        std::int64_t value;
        ScoreReport expected;
        std::int64_t bestAfter;
    } cases[] = {
        {"classic", 500, ScoreReport::NewBest, 500},
        {"classic", 499, ScoreReport::NotBetter, 500},
        {"classic", 500, ScoreReport::NotBetter, 500},
        {"timing", 100, ScoreReport::NewBest, 100}, // another board keeps its own best
        {"classic", 501, ScoreReport::NewBest, 501},
        {"classic", 5'000'000'000'000LL, ScoreReport::NewBest, 5'000'000'000'000LL}, // 64-bit values
        {"classic", -1, ScoreReport::NotBetter, 5'000'000'000'000LL},
    };
    // The time grows by one with each report, so a refused report is always later than the best it
    // failed to beat.
    double t = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.board) + " " + std::to_string(c.value));
        EXPECT_EQ(tables.ReportScore(c.board, id, c.value, t++), c.expected);
        auto s = tables.PlayerScore(c.board, id);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->value, c.bestAfter);
    }
    // Both boards are read once more after the last row, to show that the later classic reports
    // left the 100 of timing alone.
    EXPECT_EQ(tables.PlayerScore("classic", id)->value, 5'000'000'000'000LL);
    EXPECT_EQ(tables.PlayerScore("timing", id)->value, 100);
}

TEST_F(ServicesTablesTest, RanksGoByScoreThenByWhoGotThereFirst) {
    ServicesTables tables;
    std::map<std::string, std::string> ids;
    for (const char* login : {"a", "b", "c", "d", "e", "f"}) ids[login] = tables.EnsurePlayer(login, 0)->id;
    tables.ReportScore("board", ids["a"], 300, 10);
    tables.ReportScore("board", ids["b"], 900, 11);
    tables.ReportScore("board", ids["c"], 300, 5); // same score as a, reached earlier
    tables.ReportScore("board", ids["d"], 100, 12);
    tables.ReportScore("board", ids["e"], 700, 13);
    tables.ReportScore("board", ids["f"], 50, 14);
    // This score would put f first if boards were mixed, but on "board" f has only 50.
    tables.ReportScore("other", ids["f"], 99999, 15);

    auto top = tables.TopScores("board", 5);
    ASSERT_EQ(top.size(), 5u);
    // By value the order is b 900, e 700, then the two with 300, then d 100. Between those two, c
    // reported at time 5 and a at time 10, so c is third and a fourth. The 50 of f falls outside
    // the limit of 5.
    const char* order[] = {"b", "e", "c", "a", "d"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(top[i].rank, i + 1);
        EXPECT_EQ(top[i].playerId, ids[order[i]]) << "rank " << i + 1;
    }
    // A player's rank counts the whole board and not just a top list: f is sixth though
    // TopScores(5) left it out.
    EXPECT_EQ(tables.PlayerScore("board", ids["f"])->rank, 6);
    EXPECT_EQ(tables.PlayerScore("board", ids["a"])->rank, 4);
    EXPECT_FALSE(tables.PlayerScore("board", "nobody"));
    EXPECT_TRUE(tables.TopScores("empty", 5).empty());
    // A limit of 0 gives an empty list even though the board has scores.
    EXPECT_TRUE(tables.TopScores("board", 0).empty());
}

TEST_F(ServicesTablesTest, NamesAreKeptAsGiven) {
    ServicesTables tables;
    // The login holds a quote that would end an SQL string, a statement to drop a table, two kinds
    // of format placeholder and a character of four UTF-8 bytes. It must come back byte for byte,
    // which works only if it is treated as a value and not as part of a statement or format.
    std::string odd = "Robert'); DROP TABLE gs_scores;-- {0} %s \xF0\x9F\x98\x80";
    auto p = tables.EnsurePlayer(odd, 0);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->login, odd);
    EXPECT_EQ(p->displayName, odd);
    EXPECT_TRUE(tables.SetDisplayName(p->id, "Zoë \"the\" Best"));
    EXPECT_EQ(tables.FindPlayer(p->id)->displayName, "Zoë \"the\" Best");
    // Renaming an id that no player has gives false.
    EXPECT_FALSE(tables.SetDisplayName("local:nobody", "x"));
    // The id made from the odd login also has to work as the player key of a score.
    EXPECT_EQ(tables.ReportScore("board", p->id, 1, 0), ScoreReport::NewBest);
}

// A table that is not what the layer needs is rebuilt; the store's keys and the other tables stay.
TEST_F(ServicesTablesTest, ADamagedTableIsLoggedAndRebuiltAlone) {
    // Each damage statement puts something else under the name gs_scores: a value column of type
    // TEXT, missing columns, a view, or a primary key on the leaderboard alone, which would leave
    // room for one player per board.
    struct Case {
        const char* name;
        const char* damage;
    } cases[] = {
        {"wrong column type", "CREATE TABLE gs_scores(leaderboard TEXT, player TEXT, value TEXT, reported REAL,"
                              " PRIMARY KEY(leaderboard, player))"},
        {"key column missing", "CREATE TABLE gs_scores(leaderboard TEXT, value INTEGER)"},
        {"something else entirely", "CREATE TABLE gs_scores(x)"},
        {"a view in its place", "CREATE VIEW gs_scores AS SELECT 1 AS x"},
        {"key differs",
         "CREATE TABLE gs_scores(leaderboard TEXT PRIMARY KEY, player TEXT, value INTEGER, reported REAL)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rounds share one folder, so each starts by clearing the store's keys, the scores and
        // the players of the round before.
        Engine::KeyValueStore::Default().DeleteAll();
        // SQLite refuses DROP TABLE on a view, even with IF EXISTS, so the statement is chosen by
        // what stands under the name. In the first round nothing does, the count is 0 and the
        // table form does no harm.
        Exec(Count("SELECT COUNT(*) FROM sqlite_schema WHERE name='gs_scores' AND type='view'")
                 ? "DROP VIEW gs_scores"
                 : "DROP TABLE IF EXISTS gs_scores");
        Exec("DROP TABLE IF EXISTS gs_players");
        Engine::KeyValueStore::Default().SetString("LastStylePlayed", "Timing");
        {
            ServicesTables tables; // players made before the damage
            tables.EnsurePlayer("ada", 0);
        }
        // The block above made all the tables, so a plain DROP finds gs_scores and frees its name
        // for the damaged one.
        Exec("DROP TABLE gs_scores");
        Exec(c.damage);
        Reopen();
        // The capture starts before the tables are opened, so it holds the lines of the repair.
        Engine::LogCapture log;
        ServicesTables tables;
        std::string id = tables.EnsurePlayer("ada", 0)->id;
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Games services: the table gs_scores is damaged"));
        EXPECT_EQ(tables.ReportScore("board", id, 10, 1), ScoreReport::NewBest);
        EXPECT_EQ(tables.TopScores("board", 5).size(), 1u);
        EXPECT_EQ(Engine::KeyValueStore::Default().GetString("LastStylePlayed", ""), "Timing");
        // The player made before the damage is still the only one: EnsurePlayer found it again,
        // and the next check shows that the repair never judged its table damaged.
        EXPECT_EQ(tables.AllPlayers().size(), 1u);
        EXPECT_FALSE(log.Contains("gs_players is damaged"));
    }
}

// A table written by an older layer, without a column added since, gets the column; rows stay.
TEST_F(ServicesTablesTest, AnOlderTableGetsTheNewColumnsAndKeepsItsRows) {
    // This table is STRICT and has the right key, so only columns are missing. That is the
    // difference from the damaged tables above: it is extended in place, and the log must not call
    // it damaged.
    Exec(
        "CREATE TABLE gs_achievements(player TEXT NOT NULL, achievement TEXT NOT NULL, percent REAL NOT NULL DEFAULT 0,"
        " PRIMARY KEY(player, achievement)) STRICT, WITHOUT ROWID");
    Exec("INSERT INTO gs_achievements VALUES('local:ada', 'champion', 40)");
    Engine::LogCapture log;
    ServicesTables tables;
    auto a = tables.Achievement("local:ada", "champion");
    ASSERT_TRUE(a);
    EXPECT_DOUBLE_EQ(a->percent, 40);
    // The old row has no values for the added columns and reads as 0 steps and not unlocked.
    EXPECT_EQ(a->steps, 0);
    EXPECT_FALSE(a->unlocked);
    EXPECT_TRUE(log.Contains("Games services: added the column steps to gs_achievements"));
    EXPECT_FALSE(log.Contains("damaged"));
    // Writing to the same row fills the added columns too, which shows they take values and do not
    // just read as defaults.
    EXPECT_TRUE(tables.WriteAchievement("local:ada", {"champion", 100, 3, true}, 5));
    EXPECT_TRUE(tables.Achievement("local:ada", "champion")->unlocked);
}

// A table that goes away while the game runs is made again at the next operation.
TEST_F(ServicesTablesTest, ATableLostDuringTheRunIsMadeAgain) {
    ServicesTables tables;
    std::string id = tables.EnsurePlayer("ada", 0)->id;
    // The drop goes through the test's own connection while the layer has its database open, so
    // the layer learns of it only when it next uses the table.
    Exec("DROP TABLE gs_scores");
    Engine::LogCapture log;
    EXPECT_EQ(tables.ReportScore("board", id, 10, 1), ScoreReport::NewBest);
    EXPECT_EQ(tables.PlayerScore("board", id)->value, 10);
    // Two operations followed the drop, but the table was made again at the first, so the line
    // appears once.
    EXPECT_EQ(Lines(log, "Games services: the table gs_scores was missing; made it afresh"), 1);
}

// One table gone between two launches (the others there) is said at start, like any repair; a new
// database makes its tables without a word.
TEST_F(ServicesTablesTest, ATableDroppedBetweenLaunchesIsMadeAgainWithALine) {
    {
        // First launch on a new database: the tables do not exist yet either, but that must not be
        // reported as a loss.
        Engine::LogCapture log;
        ServicesTables tables;
        tables.EnsurePlayer("ada", 0);
        EXPECT_EQ(Lines(log, "was missing"), 0);
    }
    Exec("DROP TABLE gs_achievements");
    // The test's connection closes before the next start. The store itself stays open here; a new
    // ServicesTables stands for the launch.
    raw.reset();
    Engine::LogCapture log;
    ServicesTables tables;
    EXPECT_EQ(tables.AllPlayers().size(), 1u);
    EXPECT_EQ(Lines(log, "Games services: the table gs_achievements was missing; made it afresh"), 1);
    // The line above is also the only one from the games services, so the tables that were still
    // there passed in silence.
    EXPECT_EQ(Lines(log, "Games services:"), 1);
}

// A table that takes any kind of value, or none, is rebuilt as it should be, keeping the rows that
// fit: a text score would rank first, read as 0 and block every later best.
TEST_F(ServicesTablesTest, ALooseTableIsRebuiltKeepingItsValidRows) {
    // Each table departs from the right form in one point, and why is the reason the log has to
    // give for it.
    struct Case {
        const char* name;
        const char* table;
        const char* why;
    } cases[] = {
        {"not STRICT",
         "CREATE TABLE gs_scores(leaderboard TEXT NOT NULL, player TEXT NOT NULL, value INTEGER NOT NULL,"
         " reported REAL NOT NULL DEFAULT 0, PRIMARY KEY(leaderboard, player)) WITHOUT ROWID",
         "not STRICT"},
        {"a column may be empty",
         "CREATE TABLE gs_scores(leaderboard TEXT NOT NULL, player TEXT NOT NULL, value INTEGER,"
         " reported REAL NOT NULL DEFAULT 0, PRIMARY KEY(leaderboard, player)) STRICT, WITHOUT ROWID",
         "value may be empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec("DROP TABLE IF EXISTS gs_scores");
        Exec(c.table);
        Exec("INSERT INTO gs_scores VALUES('board', 'local:good', 500, 1)");
        Exec("INSERT INTO gs_scores VALUES('board', 'local:old', 300, 0)");
        // The bad rows depend on what the table lets in. Without STRICT, SQLite stores 'lots' and
        // a blob in an INTEGER column as they are. The second table is STRICT and would refuse
        // both, but its value column takes NULL. That makes 4 rows in the first case and 3 in the
        // second, 2 of them valid in each.
        if (std::string(c.name) == "not STRICT") {
            Exec("INSERT INTO gs_scores VALUES('board', 'local:text', 'lots', 2)");
            Exec("INSERT INTO gs_scores VALUES('board', 'local:blob', x'00ff', 2)");
        } else {
            Exec("INSERT INTO gs_scores VALUES('board', 'local:empty', NULL, 2)");
        }
        raw.reset();
        Reopen();
        Engine::LogCapture log;
        ServicesTables tables;
        auto top = tables.TopScores("board", 5);
        // Only good and old come through, with their scores of 500 and 300 in order.
        ASSERT_EQ(top.size(), 2u);
        EXPECT_EQ(top[0].playerId, "local:good");
        EXPECT_EQ(top[1].value, 300);
        EXPECT_EQ(Lines(log, "Games services: the table gs_scores is damaged"), 1);
        EXPECT_TRUE(log.Contains(c.why));
        EXPECT_TRUE(log.Contains("keeping 2 of 4 rows") || log.Contains("keeping 2 of 3 rows"));
        EXPECT_EQ(tables.ReportScore("board", "local:new", 400, 3), ScoreReport::NewBest);
        // The new 400 lands between the kept 500 and 300, so it ranks second.
        EXPECT_EQ(tables.PlayerScore("board", "local:new")->rank, 2);
        // Rebuilt as it should be: the next launch finds nothing to mend.
        Reopen();
        Engine::LogCapture again;
        ServicesTables next;
        EXPECT_EQ(next.TopScores("board", 5).size(), 3u);
        EXPECT_FALSE(again.Contains("damaged"));
    }
}

// The tables an older game kept in the store's own file move to the services' file on first use:
// valid rows copied, then the old tables dropped; the stored games stay where they are.
TEST_F(ServicesTablesTest, TablesInTheStoresFileMoveToTheirOwn) {
    const std::string store = Engine::SqliteStore::FileName;
    Engine::KeyValueStore::Default().SetString("LastStylePlayed", "Timing");
    // Through the store's file name, Exec builds the old layout right beside the stored games.
    Exec("CREATE TABLE gs_players(id TEXT NOT NULL PRIMARY KEY, login TEXT NOT NULL UNIQUE,"
         " display_name TEXT NOT NULL DEFAULT '', created REAL NOT NULL DEFAULT 0) STRICT",
         store);
    // This table is not STRICT, so the text 'junk' below can get in as a score. It is the row that
    // the move must leave behind.
    Exec("CREATE TABLE gs_scores(leaderboard TEXT NOT NULL, player TEXT NOT NULL, value INTEGER NOT NULL,"
         " reported REAL NOT NULL DEFAULT 0, PRIMARY KEY(leaderboard, player)) WITHOUT ROWID",
         store);
    Exec("INSERT INTO gs_players VALUES('local:ada', 'ada', 'Ada', 1), ('local:bo', 'bo', 'Bo', 2)", store);
    Exec("INSERT INTO gs_scores VALUES('classic', 'local:ada', 1200, 1), ('classic', 'local:bo', 'junk', 2)", store);
    // The test's connection to the store's file is closed before the first launch has to drop
    // tables in it.
    raw.reset();

    // The second launch starts from what the first one left: the services' file already has the
    // rows, and an old gs_scores with the same row is put back into the store's file.
    struct Launch {
        const char* name;
        bool interrupted; // the copy committed, the old tables not yet dropped (a kill between)
    } launches[] = {{"first start", false}, {"after a kill between copy and drop", true}};
    for (const Launch& l : launches) {
        SCOPED_TRACE(l.name);
        if (l.interrupted) {
            Exec("CREATE TABLE gs_scores(leaderboard TEXT NOT NULL, player TEXT NOT NULL, value INTEGER NOT NULL,"
                 " reported REAL NOT NULL DEFAULT 0, PRIMARY KEY(leaderboard, player)) STRICT, WITHOUT ROWID",
                 store);
            Exec("INSERT INTO gs_scores VALUES('classic', 'local:ada', 1200, 1)", store);
            raw.reset();
        }
        Reopen();
        Engine::LogCapture log;
        ServicesTables tables;
        EXPECT_EQ(tables.AllPlayers().size(), 2u);
        auto top = tables.TopScores("classic", 5);
        // One score in both rounds: in the first the junk row is left out, in the second the row
        // that is already there is not doubled.
        ASSERT_EQ(top.size(), 1u);
        EXPECT_EQ(top[0].value, 1200);
        EXPECT_EQ(tables.FindPlayer("local:bo")->displayName, "Bo");
        // One line for each launch, although the first moves two tables.
        EXPECT_EQ(Lines(log, "Games services: moved"), 1);
        // No table of theirs is left in the store's file, so there is nothing for a later start to
        // move.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM sqlite_schema WHERE name LIKE 'gs_%'", store), 0);
        EXPECT_EQ(Engine::KeyValueStore::Default().GetString("LastStylePlayed", ""), "Timing");
        raw.reset();
    }
    // Moved once: a later start has nothing to move.
    Reopen();
    Engine::LogCapture log;
    ServicesTables tables;
    EXPECT_EQ(tables.AllPlayers().size(), 2u);
    EXPECT_FALSE(log.Contains("moved"));
}

// Damage in the services' file is mended there: the store with the stored games is not moved
// aside and keeps every value.
TEST_F(ServicesTablesTest, DamageInTheirFileCostsNoStoredGame) {
    Engine::KeyValueStore::Default().SetString("ClassicEasy.board", "stored board");
    {
        ServicesTables tables;
        std::string id = tables.EnsurePlayer("ada", 0)->id;
        // One transaction around the 2000 reports spares a commit for each.
        tables.Database()->Exec("BEGIN");
        // Every report goes to a board of its own, since one board would keep a single row for
        // this player and the file would stay small.
        for (int i = 0; i < 2000; ++i) tables.ReportScore("board" + std::to_string(i), id, i, i);
        tables.Database()->Exec("COMMIT");
    }
    Engine::KeyValueStore::SetDefault(nullptr); // the services' file closes with the tables
    const std::string file = folder.File(ServicesTables::FileName);
    // The junk below covers bytes 8192 to 12287. A file larger than 16384 bytes makes sure that
    // this overwrites stored pages and does not just lengthen the file.
    ASSERT_GT(std::filesystem::file_size(file), 4u * 4096);
    {
        // Opening for both reading and writing keeps the content; for writing alone it would be
        // cut to nothing.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        // The start of the file, with SQLite's header, stays whole, so the file still looks like a
        // database and the damage shows only when its pages are checked.
        f.seekp(2 * 4096);
        const std::string junk(4096, '\x5a');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    Reopen();
    Engine::LogCapture log;
    ServicesTables tables;
    EXPECT_TRUE(tables.isPersistent());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "is damaged")) << "the services' file was checked";
    // The damaged file was set aside and a fresh one begun, which is why the players are gone and
    // the next score is a first one.
    EXPECT_FALSE(tables.Database()->movedAsidePath().empty());
    EXPECT_TRUE(tables.AllPlayers().empty());
    EXPECT_EQ(tables.ReportScore("board", tables.EnsurePlayer("ada", 0)->id, 3, 1), ScoreReport::NewBest);
    // The cast is unchecked and holds because Reopen has just installed a SqliteStore as the
    // default.
    auto& store = static_cast<Engine::SqliteStore&>(Engine::KeyValueStore::Default());
    EXPECT_TRUE(store.movedAsidePath().empty());
    EXPECT_EQ(store.GetString("ClassicEasy.board", ""), "stored board");
}

// A replaced store (a fresh database) gets the tables too.
TEST_F(ServicesTablesTest, FollowsTheStoreToAFreshDatabase) {
    ServicesTables tables;
    std::string id = tables.EnsurePlayer("ada", 0)->id;
    tables.ReportScore("board", id, 10, 1);
    Support::TempFolder other;
    // The store is replaced while tables lives on. The same object must notice at its next call
    // and work on the new folder's database.
    Engine::KeyValueStore::UseFolderForDefault(other.Path());
    EXPECT_TRUE(tables.TopScores("board", 5).empty());
    EXPECT_EQ(tables.ReportScore("board", tables.EnsurePlayer("ada", 0)->id, 3, 1), ScoreReport::NewBest);
    EXPECT_EQ(tables.Database()->filePath(), other.File(ServicesTables::FileName));
    // A separate connection reads the new file directly. It finds 1 row, the score of 3, so the
    // earlier 10 was not carried over.
    Engine::Database there(other.File(ServicesTables::FileName));
    Engine::SqlStatement q = there.Prepare("SELECT COUNT(*) FROM gs_scores");
    ASSERT_TRUE(q.Step());
    EXPECT_EQ(q.Int(0), 1);
}

// A store without a database of its own (the browser's, a test double): the records live in
// memory for the run, said once in the log.
class MapStore final : public Engine::KeyValueStore {
public:
    // Nothing is kept here: reads give back the caller's default, writes report success, and
    // HasKey and KindOf agree that no key exists.
    int GetInt(const std::string&, int d) const override { return d; }
    std::int64_t GetInt64(const std::string&, std::int64_t d) const override { return d; }
    float GetFloat(const std::string&, float d) const override { return d; }
    std::string GetString(const std::string&, const std::string& d) const override { return d; }
    bool SetInt(const std::string&, std::int64_t) override { return true; }
    bool SetFloat(const std::string&, float) override { return true; }
    bool SetString(const std::string&, const std::string&) override { return true; }
    bool HasKey(const std::string&) const override { return false; }
    Engine::StoreValueKind KindOf(const std::string&) const override { return Engine::StoreValueKind::None; }
    bool DeleteKey(const std::string&) override { return true; }
    bool DeleteAll() override { return true; }
    bool Flush() override { return true; }
    bool Checkpoint() override { return true; }
};

TEST_F(ServicesTablesTest, WithoutADatabaseTheRecordsLastForTheRun) {
    Engine::KeyValueStore::SetDefault(std::make_unique<MapStore>());
    Engine::LogCapture log;
    ServicesTables tables;
    std::string id = tables.EnsurePlayer("ada", 0)->id;
    EXPECT_EQ(tables.ReportScore("board", id, 10, 1), ScoreReport::NewBest);
    // The second report is compared with the first, so the records do last within the run even
    // with no file behind them.
    EXPECT_EQ(tables.ReportScore("board", id, 5, 1), ScoreReport::NotBetter);
    EXPECT_EQ(tables.TopScores("board", 5).size(), 1u);
    EXPECT_FALSE(tables.isPersistent());
    int warnings = 0;
    for (auto& l : log.lines()) warnings += l.text.find("keeps no database file") != std::string::npos;
    // Several operations ran, but the warning comes once and not with each of them.
    EXPECT_EQ(warnings, 1);
}

} // namespace
