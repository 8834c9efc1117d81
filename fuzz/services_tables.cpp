// The games services' tables as a damaged, edited or older file can hold them: tables of any of
// several shapes (right, loose, older, wrong, missing, something else in their place), in their
// own file or in the store's (an older game's), with rows of every SQLite type, then read and
// written through the layer. Nothing may crash, and what the layer answers must hold together:
// ranks in order, a report it took is there afterwards.
#include "FuzzSupport.h"

#include "Engine/Services/KeyValueStore.h"
#include "Platform/GamesServices/ServicesTables.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// One form a table can take. columns is the number of placeholders Build writes for each row, so
// it must equal the column count in create; 0 (a view, or no table) means Build inserts no rows
// there.
struct Shape {
    const char* create; // nullptr: no table
    int columns;
};

// Build uses one index for names, shapes and its column counts, so the three tables must stay in
// the same order here and in shapes.
const char* const names[] = {"gs_players", "gs_scores", "gs_achievements"};

// For each table, the shapes a file may hold.
const std::vector<Shape> shapes[] = {
    {
        {"CREATE TABLE gs_players(id TEXT NOT NULL PRIMARY KEY, login TEXT NOT NULL UNIQUE, display_name TEXT NOT NULL"
         " DEFAULT '', created REAL NOT NULL DEFAULT 0) STRICT",
         4},
        {"CREATE TABLE gs_players(id TEXT PRIMARY KEY, login TEXT UNIQUE, display_name TEXT, created REAL)", 4},
        {"CREATE TABLE gs_players(id TEXT NOT NULL PRIMARY KEY, login TEXT NOT NULL UNIQUE) STRICT", 2},
        {"CREATE TABLE gs_players(id, login, display_name, created)", 4},
        {"CREATE VIEW gs_players AS SELECT 1 AS id", 0},
        {nullptr, 0},
    },
    {
        {"CREATE TABLE gs_scores(leaderboard TEXT NOT NULL, player TEXT NOT NULL, value INTEGER NOT NULL, reported REAL"
         " NOT NULL DEFAULT 0, PRIMARY KEY(leaderboard, player)) STRICT, WITHOUT ROWID",
         4},
        {"CREATE TABLE gs_scores(leaderboard TEXT NOT NULL, player TEXT NOT NULL, value INTEGER NOT NULL, reported REAL"
         " NOT NULL DEFAULT 0, PRIMARY KEY(leaderboard, player)) WITHOUT ROWID",
         4},
        {"CREATE TABLE gs_scores(leaderboard TEXT, player TEXT, value INTEGER, reported REAL, PRIMARY KEY(leaderboard,"
         " player))",
         4},
        {"CREATE TABLE gs_scores(leaderboard TEXT NOT NULL, player TEXT NOT NULL, value INTEGER NOT NULL,"
         " PRIMARY KEY(leaderboard, player)) STRICT",
         3},
        {"CREATE TABLE gs_scores(leaderboard TEXT, player TEXT, value TEXT, reported REAL)", 4},
        {"CREATE TABLE gs_scores(x)", 1},
        {nullptr, 0},
    },
    {
        {"CREATE TABLE gs_achievements(player TEXT NOT NULL, achievement TEXT NOT NULL, percent REAL NOT NULL DEFAULT "
         "0,"
         " steps INTEGER NOT NULL DEFAULT 0, unlocked INTEGER NOT NULL DEFAULT 0, updated REAL NOT NULL DEFAULT 0,"
         " PRIMARY KEY(player, achievement)) STRICT, WITHOUT ROWID",
         6},
        {"CREATE TABLE gs_achievements(player TEXT NOT NULL, achievement TEXT NOT NULL, percent REAL NOT NULL DEFAULT "
         "0,"
         " PRIMARY KEY(player, achievement)) STRICT, WITHOUT ROWID",
         3},
        {"CREATE TABLE gs_achievements(player, achievement, percent, steps, unlocked, updated)", 6},
        {nullptr, 0},
    },
};

// Set once at initialization, before Build joins file names to it.
std::string folder;

// Reads the input from the front, answering zeros once it runs out.
struct Reader {
    // Borrowed from the fuzzer for one run and never written to. at only moves forward, so each
    // byte is used once, and the same input rebuilds the same tables.
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    bool more() const { return at < size; }
    std::uint8_t Byte() { return at < size ? data[at++] : 0; }
    // The first byte read becomes the highest one. An input that ends after 01 gives
    // 0x0100000000000000, because the missing seven bytes read as 0.
    std::uint64_t Bits() {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v = v << 8 | Byte();
        return v;
    }
};

// Values that meet the rows a player's game writes, so lookups find them.
const char* const words[] = {
    "local:ada", "local:bo", "ada", "bo", "leaderboard_classic", "leaderboard_timing", "achievement_good_job", ""};

// Binds one value of a type picked by the next byte. Cases 3 and 4 share a branch, so bytes from
// the input come up twice as often as any other kind. Once the input has run out, the type byte
// reads 0 and the value is the integer 0.
void BindValue(sqlite3_stmt* st, int index, Reader& in) {
    switch (in.Byte() % 6) {
    case 0: sqlite3_bind_int64(st, index, static_cast<sqlite3_int64>(in.Bits())); break;
    case 1: {
        const std::uint64_t bits = in.Bits();
        double real;
        // Copying the bits rather than converting the number lets infinities, denormals and NaN
        // through. SQLite binds a NaN as NULL.
        std::memcpy(&real, &bits, sizeof real);
        sqlite3_bind_double(st, index, real);
        break;
    }
    // SQLITE_STATIC makes SQLite keep the pointer without copying, which holds because the words
    // are literals.
    case 2: sqlite3_bind_text(st, index, words[in.Byte() % 8], -1, SQLITE_STATIC); break;
    case 3:
    case 4: {
        const std::size_t n = std::min<std::size_t>(in.Byte() % 32, in.size - in.at);
        const char* text = reinterpret_cast<const char*>(in.data + in.at);
        in.at += n;
        // An empty value gets a valid pointer of its own, since a null pointer would bind NULL
        // instead of an empty text.
        if (n == 0) text = "";
        sqlite3_bind_text(st, index, text, static_cast<int>(n), SQLITE_TRANSIENT);
        // A second bind to the same index replaces the first, so an odd byte stores the same bytes
        // as a blob instead of a text.
        if (in.Byte() & 1) sqlite3_bind_blob(st, index, text, static_cast<int>(n), SQLITE_TRANSIENT);
        break;
    }
    default: sqlite3_bind_null(st, index); break;
    }
}

// Returns a handle with a transaction open and none of the three tables present. Build must commit
// before closing it, or SQLite rolls the rows back.
sqlite3* Open(const std::string& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) __builtin_trap();
    // The journal mode has to be set before BEGIN, as SQLite does not switch to or from WAL inside
    // a transaction.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr);
    for (const char* name : names) {
        // An earlier input may have left the name as a view or as a table. SQLite refuses to drop
        // one with the other's statement, so both are tried and the result of the one that does
        // not fit is ignored.
        sqlite3_exec(db, (std::string("DROP VIEW IF EXISTS ") + name).c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(db, (std::string("DROP TABLE IF EXISTS ") + name).c_str(), nullptr, nullptr, nullptr);
    }
    return db;
}

// The tables in the services' own file, or (an older game's) in the store's; the other file
// holds none of them.
void Build(Reader& in) {
    const bool inStore = in.Byte() & 1;
    // Opened in both cases, because opening is also what clears the tables an earlier input put
    // into the store.
    sqlite3* store = Open(folder + "/" + Engine::SqliteStore::FileName);
    sqlite3* db = inStore ? store : Open(folder + "/" + Platform::GamesServices::ServicesTables::FileName);
    int columns[3] = {};
    for (int t = 0; t < 3; ++t) {
        const Shape& shape = shapes[t][in.Byte() % shapes[t].size()];
        if (shape.create) sqlite3_exec(db, shape.create, nullptr, nullptr, nullptr);
        columns[t] = shape.columns;
    }
    // Each pass takes at least one byte, and the cap of 64 bounds the work for a long input. A
    // pass that picks a table without columns still counts.
    for (int rows = 0; in.more() && rows < 64; ++rows) {
        const int t = in.Byte() % 3;
        if (columns[t] == 0) continue;
        // OR IGNORE passes over rows that break a uniqueness or NOT NULL rule, and the step's
        // result is not looked at, so one refused row does not end the build.
        std::string sql = std::string("INSERT OR IGNORE INTO ") + names[t] + " VALUES(";
        // Three columns give "VALUES(?, ?, ?"; the closing bracket is added at the prepare.
        for (int c = 0; c < columns[t]; ++c) sql += c ? ", ?" : "?";
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, (sql + ")").c_str(), -1, &st, nullptr) == SQLITE_OK) {
            for (int c = 1; c <= columns[t]; ++c) BindValue(st, c, in);
            sqlite3_step(st);
        }
        // A failed prepare leaves st null, which sqlite3_finalize accepts as a no-op.
        sqlite3_finalize(st);
    }
    // With inStore set, db and store are the same handle: the second COMMIT finds no transaction
    // and does nothing, and the loop closes neither, leaving a single close for after it.
    // Otherwise the loop commits and closes two separate handles.
    for (sqlite3* each : {db, store}) {
        sqlite3_exec(each, "COMMIT", nullptr, nullptr, nullptr);
        if (each != store || !inStore) sqlite3_close(each);
    }
    if (inStore) sqlite3_close(store);
}

// Ranks must run 1, 2, 3 without gaps or shared places, even for equal values, and values may not
// rise down the list. Each row must also agree with a lookup of the same player, so the two ways
// of reading a score cannot drift apart.
void CheckBoard(Platform::GamesServices::ServicesTables& tables, const char* board) {
    const auto top = tables.TopScores(board, 8);
    for (std::size_t i = 0; i < top.size(); ++i) {
        if (top[i].rank != static_cast<int>(i) + 1) __builtin_trap();
        if (i > 0 && top[i].value > top[i - 1].value) __builtin_trap();
        const auto own = tables.PlayerScore(board, top[i].playerId);
        if (!own || own->value != top[i].value) __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Quiet();
    folder = FuzzSupport::ScratchFolder();
    // This store stays open across inputs, while Build edits its file through a handle of its own.
    Engine::KeyValueStore::SetDefault(
        std::make_unique<Engine::SqliteStore>(folder, Engine::SqliteStoreOptions{Engine::StoreDurability::Normal}));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The log and shared-memory files go together with the database, since a log left behind does
    // not belong to the new file.
    for (const char* side : {"", "-wal", "-shm"})
        ::unlink((folder + "/" + Platform::GamesServices::ServicesTables::FileName + side).c_str());
    // Written before Build takes its write transaction on the store, and read again at the end of
    // the run.
    Engine::KeyValueStore::Default().SetInt("LastStylePlayed", 1);
    Reader in{data, size};
    // Build has committed and closed its handles by the time the layer below opens the tables.
    Build(in);
    {
        // Lives in a block of its own, so the layer is destroyed before the stored game is
        // checked.
        Platform::GamesServices::ServicesTables tables;
        (void)tables.AllPlayers();
        (void)tables.FindPlayer("local:ada");
        CheckBoard(tables, "leaderboard_classic");
        CheckBoard(tables, "leaderboard_timing");
        (void)tables.Achievement("local:ada", "achievement_good_job");
        if (auto me = tables.EnsurePlayer("ada", 3)) {
            // The built rows may already hold a better score for this player, say 5000, so the
            // check asks for at least 1000 and not for exactly 1000.
            const auto report = tables.ReportScore("leaderboard_classic", me->id, 1000, 4);
            const auto after = tables.PlayerScore("leaderboard_classic", me->id);
            if (report != Platform::GamesServices::ScoreReport::Failed && (!after || after->value < 1000))
                __builtin_trap();
            tables.WriteAchievement(me->id, {"achievement_good_job", 50, 1, false}, 5);
            tables.SetDisplayName(me->id, "Ada");
        }
        // The board is checked again because the report may have added a row or moved one.
        CheckBoard(tables, "leaderboard_classic");
    }
    // The stored games are never the layer's to touch.
    if (Engine::KeyValueStore::Default().GetInt("LastStylePlayed", 0) != 1) __builtin_trap();
    return 0;
}
