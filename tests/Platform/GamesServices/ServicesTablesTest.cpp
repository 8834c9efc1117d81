// The games services' tables in the game's database: beside the key-value store, best scores
// kept, ranks, and damaged or older tables mended without touching anything else.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <map>
#include <string>

#include "Engine/Base/Log.h"
#include "Engine/Services/KeyValueStore.h"
#include "Engine/Services/TempFolder.h"
#include "Platform/GamesServices/ServicesTables.h"

using namespace GamesServices;

namespace {

// Each test starts on an empty folder of its own with the default store opened there, and makes
// its own ServicesTables. The static helpers go round that class to the SQLite connection it
// shares with the store, so a test can damage tables or count rows directly.
class ServicesTablesTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::KeyValueStore::UseFolderForDefault(folder.Path()); }
    // Clears the default store while the folder still exists: members such as folder are destroyed
    // only after TearDown has run.
    void TearDown() override { Engine::KeyValueStore::SetDefault(nullptr); }

    // The cast is unchecked, so Exec and Count may be used only while the default store is a
    // SqliteStore, not after MapStore has been put in its place. The connection is looked up on
    // every call, so after Reopen the helpers use the new one.
    static sqlite3* Db() { return static_cast<Engine::SqliteStore&>(Engine::KeyValueStore::Default()).connection(); }
    // A failed ASSERT returns from this helper only; the calling test goes on with the failure
    // recorded.
    static void Exec(const std::string& sql) {
        char* err = nullptr;
        ASSERT_EQ(sqlite3_exec(Db(), sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "") << " in " << sql;
    }
    // Gives -1 when the statement can't be prepared or yields no row, so a missing table (-1)
    // differs from an empty one (0).
    static int Count(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        int n = -1;
        if (sqlite3_prepare_v2(Db(), sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int(st, 0);
        // Also reached when prepare failed; SQLite accepts a null statement here and does nothing.
        sqlite3_finalize(st);
        return n;
    }
    // Reopens the store on the same folder, as a new launch would.
    void Reopen() { Engine::KeyValueStore::UseFolderForDefault(folder.Path()); }

    EngineTests::TempFolder folder;
};

TEST_F(ServicesTablesTest, LiveBesideTheStoreAndLastAcrossLaunches) {
    // Written before any games services table exists and read again after the reopen, to show that
    // making the tables leaves the store's own keys alone.
    Engine::KeyValueStore::Default().SetInt("__scoreSavedData", 42);
    {
        // The inner block ends this instance before the store is reopened, so the second instance
        // can know only what reached the database.
        ServicesTables tables;
        ASSERT_TRUE(tables.IsPersistent());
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
    // The rows run in order against one database, so each bestAfter depends on the rows above it.
    // For classic the best goes 500, stays at 500 for the lower 499 and for the equal 500, then
    // rises to 501 and to 5,000,000,000,000, which -1 leaves as it is.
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
    // Time moves on with each report, so the repeated 500 comes later than the first one and has
    // to lose as a tie.
    double t = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.board) + " " + std::to_string(c.value));
        EXPECT_EQ(tables.ReportScore(c.board, id, c.value, t++), c.expected);
        auto s = tables.PlayerScore(c.board, id);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->value, c.bestAfter);
    }
    // Read again after all the rows, to show that the last classic reports did not reach the
    // timing board.
    EXPECT_EQ(tables.PlayerScore("classic", id)->value, 5'000'000'000'000LL);
    EXPECT_EQ(tables.PlayerScore("timing", id)->value, 100);
}

TEST_F(ServicesTablesTest, RanksGoByScoreThenByWhoGotThereFirst) {
    ServicesTables tables;
    std::map<std::string, std::string> ids;
    for (const char* login : {"a", "b", "c", "d", "e", "f"}) ids[login] = tables.EnsurePlayer(login, 0)->id;
    tables.ReportScore("board", ids["a"], 300, 10);
    tables.ReportScore("board", ids["b"], 900, 11);
    // This call comes after a's, but its time of 5 is before a's 10. The tie is settled by the
    // time passed in, not by the order of the calls.
    tables.ReportScore("board", ids["c"], 300, 5); // same score as a, reached earlier
    tables.ReportScore("board", ids["d"], 100, 12);
    tables.ReportScore("board", ids["e"], 700, 13);
    tables.ReportScore("board", ids["f"], 50, 14);
    // A far higher score on another board, which must not lift f from the last place on this one.
    tables.ReportScore("other", ids["f"], 99999, 15);

    // Expected order: b 900, e 700, c 300 at time 5, a 300 at time 10, d 100. With 50, f is sixth
    // and falls outside the limit of five.
    auto top = tables.TopScores("board", 5);
    ASSERT_EQ(top.size(), 5u);
    const char* order[] = {"b", "e", "c", "a", "d"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(top[i].rank, i + 1);
        EXPECT_EQ(top[i].playerId, ids[order[i]]) << "rank " << i + 1;
    }
    // A player's rank is counted over the whole board, so f gets 6 although the top five leave it
    // out.
    EXPECT_EQ(tables.PlayerScore("board", ids["f"])->rank, 6);
    EXPECT_EQ(tables.PlayerScore("board", ids["a"])->rank, 4);
    // A player without a score gives an empty result, and an unknown board or a limit of 0 gives
    // an empty list, none of them an error.
    EXPECT_FALSE(tables.PlayerScore("board", "nobody"));
    EXPECT_TRUE(tables.TopScores("empty", 5).empty());
    EXPECT_TRUE(tables.TopScores("board", 0).empty());
}

TEST_F(ServicesTablesTest, NamesAreKeptAsGiven) {
    ServicesTables tables;
    // The name holds a quote with SQL after it, two kinds of format placeholder and a four-byte
    // UTF-8 character. It comes back unchanged only if it is handled as data and is never read as
    // part of a statement or a format.
    std::string odd = "Robert'); DROP TABLE gs_scores;-- {0} %s \xF0\x9F\x98\x80";
    auto p = tables.EnsurePlayer(odd, 0);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->login, odd);
    EXPECT_EQ(p->displayName, odd);
    EXPECT_TRUE(tables.SetDisplayName(p->id, "Zoë \"the\" Best"));
    EXPECT_EQ(tables.FindPlayer(p->id)->displayName, "Zoë \"the\" Best");
    // Renaming an id that has no player answers false.
    EXPECT_FALSE(tables.SetDisplayName("local:nobody", "x"));
    EXPECT_EQ(tables.ReportScore("board", p->id, 1, 0), ScoreReport::NewBest);
}

// A table that is not what the layer needs is rebuilt; the store's keys and the other tables stay.
TEST_F(ServicesTablesTest, ADamagedTableIsLoggedAndRebuiltAlone) {
    // Each damage statement puts something called gs_scores in place that the layer can't use:
    // wrong types, missing columns, another key, or a view.
    struct Case {
        const char* name;
        const char* damage;
    } cases[] = {
        {"wrong column type", "CREATE TABLE gs_scores(leaderboard TEXT, player TEXT, value TEXT, reported REAL,"
                              " PRIMARY KEY(leaderboard, player))"},
        {"key column missing", "CREATE TABLE gs_scores(leaderboard TEXT, value INTEGER)"},
        {"something else entirely", "CREATE TABLE gs_scores(x)"},
        {"a view in its place", "CREATE VIEW gs_scores AS SELECT 1 AS x"},
        {"key differs", "CREATE TABLE gs_scores(leaderboard TEXT PRIMARY KEY, player TEXT, value INTEGER, reported REAL)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, so the keys, the scores and the players left by the previous
        // case are removed first.
        Engine::KeyValueStore::Default().DeleteAll();
        // SQLite refuses DROP TABLE for a view, so the kind of object is looked up before the
        // statement is chosen.
        Exec(Count("SELECT COUNT(*) FROM sqlite_schema WHERE name='gs_scores' AND type='view'") ? "DROP VIEW gs_scores"
                                                                                                : "DROP TABLE IF EXISTS gs_scores");
        Exec("DROP TABLE IF EXISTS gs_players");
        // Has to follow DeleteAll, which would remove it. It stands for the store's data that the
        // rebuild must keep.
        Engine::KeyValueStore::Default().SetString("LastStylePlayed", "Timing");
        {
            // Besides adding the player, this instance leaves a proper gs_scores behind, which the
            // plain DROP TABLE below needs in order to succeed.
            ServicesTables tables; // players made before the damage
            tables.EnsurePlayer("ada", 0);
        }
        Exec("DROP TABLE gs_scores");
        Exec(c.damage);
        Reopen();
        // Capturing starts before the tables object is made, so the message is seen whether it
        // comes from the constructor or from the first operation.
        Engine::LogCapture log;
        ServicesTables tables;
        std::string id = tables.EnsurePlayer("ada", 0)->id;
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Games services: the table gs_scores is damaged"));
        EXPECT_EQ(tables.ReportScore("board", id, 10, 1), ScoreReport::NewBest);
        EXPECT_EQ(tables.TopScores("board", 5).size(), 1u);
        EXPECT_EQ(Engine::KeyValueStore::Default().GetString("LastStylePlayed", ""), "Timing");
        // One player means that the row from before the damage is still there and that
        // EnsurePlayer found it again.
        EXPECT_EQ(tables.AllPlayers().size(), 1u);
        EXPECT_FALSE(log.Contains("gs_players is damaged"));
    }
}

// A table written by an older layer, without a column added since, gets the column; rows stay.
TEST_F(ServicesTablesTest, AnOlderTableGetsTheNewColumnsAndKeepsItsRows) {
    // Created before the first ServicesTables, so the layer finds it already in place. It has the
    // key and percent, but not the steps and unlocked that are read below.
    Exec("CREATE TABLE gs_achievements(player TEXT NOT NULL, achievement TEXT NOT NULL, percent REAL NOT NULL DEFAULT 0,"
         " PRIMARY KEY(player, achievement)) STRICT, WITHOUT ROWID");
    Exec("INSERT INTO gs_achievements VALUES('local:ada', 'champion', 40)");
    Engine::LogCapture log;
    ServicesTables tables;
    auto a = tables.Achievement("local:ada", "champion");
    ASSERT_TRUE(a);
    EXPECT_DOUBLE_EQ(a->percent, 40);
    // Rows from before the change read as 0 steps and not unlocked.
    EXPECT_EQ(a->steps, 0);
    EXPECT_FALSE(a->unlocked);
    EXPECT_TRUE(log.Contains("Games services: added the column steps to gs_achievements"));
    // A missing column of this kind counts as age, not damage. A missing key column, as in the
    // damage cases above, leads to a rebuild instead.
    EXPECT_FALSE(log.Contains("damaged"));
    EXPECT_TRUE(tables.WriteAchievement("local:ada", {"champion", 100, 3, true}, 5));
    EXPECT_TRUE(tables.Achievement("local:ada", "champion")->unlocked);
}

// A table that goes away while the game runs is made again at the next operation.
TEST_F(ServicesTablesTest, ATableLostDuringTheRunIsMadeAgain) {
    ServicesTables tables;
    std::string id = tables.EnsurePlayer("ada", 0)->id;
    // Dropped through the shared connection while tables is alive and has already worked with it,
    // so the loss has to be noticed by the next operation itself.
    Exec("DROP TABLE gs_scores");
    Engine::LogCapture log;
    EXPECT_EQ(tables.ReportScore("board", id, 10, 1), ScoreReport::NewBest);
    EXPECT_EQ(tables.PlayerScore("board", id)->value, 10);
}

// A replaced store (a fresh database) gets the tables too.
TEST_F(ServicesTablesTest, FollowsTheStoreToAFreshDatabase) {
    ServicesTables tables;
    std::string id = tables.EnsurePlayer("ada", 0)->id;
    tables.ReportScore("board", id, 10, 1);
    EngineTests::TempFolder other;
    // The tables object stays while the default store changes under it, so it must not hold on to
    // the old connection or to what it knew of the old tables.
    Engine::KeyValueStore::UseFolderForDefault(other.Path());
    // This read is the first operation on the new database: it finds no scores rather than failing
    // or showing the 10 from the old one.
    EXPECT_TRUE(tables.TopScores("board", 5).empty());
    // A 3 is a new best although the old database held 10, because bests belong to the database.
    // The player is ensured again since the new one has none.
    EXPECT_EQ(tables.ReportScore("board", tables.EnsurePlayer("ada", 0)->id, 3, 1), ScoreReport::NewBest);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM gs_scores"), 1);
}

// A store without a database of its own (the browser's, a test double): the records live in
// memory for the run, said once in the log.
class MapStore final : public Engine::KeyValueStore {
public:
    // Getters hand back the caller's default and writes report success without keeping anything,
    // so a record that can be read back later was not held by this store.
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
    // Takes the place of the SQLite store from SetUp, and must come before the tables object meets
    // its first store.
    Engine::KeyValueStore::SetDefault(std::make_unique<MapStore>());
    Engine::LogCapture log;
    ServicesTables tables;
    std::string id = tables.EnsurePlayer("ada", 0)->id;
    EXPECT_EQ(tables.ReportScore("board", id, 10, 1), ScoreReport::NewBest);
    EXPECT_EQ(tables.ReportScore("board", id, 5, 1), ScoreReport::NotBetter);
    EXPECT_EQ(tables.TopScores("board", 5).size(), 1u);
    EXPECT_FALSE(tables.IsPersistent());
    int warnings = 0;
    // Each matching line adds 1, as the comparison converts to 0 or 1. After several operations
    // the sum must still be 1, so the warning is not repeated per call.
    for (auto& l : log.lines()) warnings += l.text.find("no database of its own") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

} // namespace
