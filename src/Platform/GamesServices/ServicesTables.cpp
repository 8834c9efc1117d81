/*
 * Keeps player profiles, best scores and achievement progress in three SQLite tables and repairs
 * tables that do not fit their description. Each operation that reads or writes records hands a
 * lambda to Impl::Run, which takes a connection from Impl::Db, calls the lambda with it and judges
 * the result code the lambda leaves. Db compares the tables with the list in Tables() whenever the
 * connection changes; Run asks for a deeper comparison when an operation fails in a way that
 * suggests damage, then tries once more. The connection last checked and the persistence flag live
 * in Impl and are refreshed by Db, so work on the tables has to go through it first.
 */
#include "Platform/GamesServices/ServicesTables.h"

#include "Engine/Base/Log.h"
#include "Engine/Services/KeyValueStore.h"

#include <sqlite3.h>

#include <cctype>
#include <functional>
#include <utility>

namespace GamesServices {
namespace {

// A column as the layer needs it. Key columns must be there from the start; every other column
// has a default, so a table written by an older layer gets it added in place.
struct ColumnDef {
    const char* name;
    // Written in upper case, because SameType raises only the type found in the database before
    // comparing.
    const char* type;
    int pk;                 // position in the primary key, 0 = not part of it
    // Also nullptr for login and value, which are outside the key but NOT NULL without a default:
    // SQLite cannot add such a column to existing rows, so a table lacking one is rebuilt instead.
    const char* addedAs;    // column definition for ALTER TABLE ADD COLUMN; nullptr for key columns
};

// The shape is given twice, as SQL in `create` and as data in `columns`, and both must change
// together. If they disagree, a freshly created table fails CheckTable on the next connection and
// is rebuilt, losing its rows.
struct TableDef {
    const char* name;
    const char* create;
    std::vector<ColumnDef> columns;
    // Run after the columns are in order, on every check, so each statement needs IF NOT EXISTS.
    std::vector<const char*> indexes;
};

const std::vector<TableDef>& Tables() {
    // Built on first use and kept for the whole run, so references and ColumnDef pointers into it
    // stay valid.
    static const std::vector<TableDef> tables = {
        {"gs_players",
         "CREATE TABLE gs_players(id TEXT NOT NULL PRIMARY KEY, login TEXT NOT NULL UNIQUE,"
         " display_name TEXT NOT NULL DEFAULT '', created REAL NOT NULL DEFAULT 0) STRICT",
         {{"id", "TEXT", 1, nullptr},
          {"login", "TEXT", 0, nullptr},
          {"display_name", "TEXT", 0, "display_name TEXT NOT NULL DEFAULT ''"},
          {"created", "REAL", 0, "created REAL NOT NULL DEFAULT 0"}},
         {}},
        {"gs_scores",
         "CREATE TABLE gs_scores(leaderboard TEXT NOT NULL, player TEXT NOT NULL, value INTEGER NOT NULL,"
         " reported REAL NOT NULL DEFAULT 0, PRIMARY KEY(leaderboard, player)) STRICT, WITHOUT ROWID",
         {{"leaderboard", "TEXT", 1, nullptr},
          {"player", "TEXT", 2, nullptr},
          {"value", "INTEGER", 0, nullptr},
          {"reported", "REAL", 0, "reported REAL NOT NULL DEFAULT 0"}},
         {"CREATE INDEX IF NOT EXISTS gs_scores_rank ON gs_scores(leaderboard, value DESC, reported, player)"}},
        {"gs_achievements",
         "CREATE TABLE gs_achievements(player TEXT NOT NULL, achievement TEXT NOT NULL,"
         " percent REAL NOT NULL DEFAULT 0, steps INTEGER NOT NULL DEFAULT 0, unlocked INTEGER NOT NULL DEFAULT 0,"
         " updated REAL NOT NULL DEFAULT 0, PRIMARY KEY(player, achievement)) STRICT, WITHOUT ROWID",
         {{"player", "TEXT", 1, nullptr},
          {"achievement", "TEXT", 2, nullptr},
          {"percent", "REAL", 0, "percent REAL NOT NULL DEFAULT 0"},
          {"steps", "INTEGER", 0, "steps INTEGER NOT NULL DEFAULT 0"},
          {"unlocked", "INTEGER", 0, "unlocked INTEGER NOT NULL DEFAULT 0"},
          {"updated", "REAL", 0, "updated REAL NOT NULL DEFAULT 0"}},
         {}},
    };
    return tables;
}

// SQLITE_ERROR counts because a missing table or column is reported with that general code when a
// statement is prepared. Codes such as SQLITE_BUSY or SQLITE_FULL do not count: checking the
// tables would not help them.
bool IsCorruption(int rc) {
    // Extended codes carry the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779
    // & 0xff gives 11, SQLITE_CORRUPT.
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB || rc == SQLITE_SCHEMA || rc == SQLITE_ERROR;
}

// Ignores case on the database's side only: "text" matches "TEXT", but `b` must already be upper
// case.
bool SameType(const std::string& a, const char* b) {
    std::string upper;
    for (char c : a) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper == b;
}

// One prepared statement, finalized on scope exit.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : _db(db) {
        // A failed prepare leaves _st null and the error in _rc; Bind and Step then do nothing, so
        // callers can chain calls and look at the code once at the end.
        _rc = db ? sqlite3_prepare_v2(db, sql, -1, &_st, nullptr) : SQLITE_MISUSE;
    }
    // Finalizing a null statement is a harmless no-op, so a failed prepare needs no special case.
    ~Statement() { sqlite3_finalize(_st); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // ROW and DONE are ordinary outcomes of a step, so a query that finds nothing is still ok.
    bool ok() const { return _rc == SQLITE_OK || _rc == SQLITE_ROW || _rc == SQLITE_DONE; }
    int rc() const { return _rc; }
    Statement& Bind(int i, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text at once; callers pass temporaries such as
        // "local:" + login, which are gone before the statement runs.
        if (_st) sqlite3_bind_text(_st, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // A plain int converts equally well to int64 and double, making the call ambiguous, so callers
    // cast int values to std::int64_t.
    Statement& Bind(int i, std::int64_t v) {
        if (_st) sqlite3_bind_int64(_st, i, v);
        return *this;
    }
    Statement& Bind(int i, double v) {
        if (_st) sqlite3_bind_double(_st, i, v);
        return *this;
    }
    // true while a row is current; the final code is kept in rc().
    bool Step() {
        if (!_st || !ok()) return false;
        _rc = sqlite3_step(_st);
        return _rc == SQLITE_ROW;
    }
    // For statements that return no rows: a single step carries them out completely.
    bool Run() {
        Step();
        return _rc == SQLITE_DONE || _rc == SQLITE_ROW;
    }
    // Valid only while a row is current. The byte count is taken after the text, as SQLite asks,
    // and keeps embedded zero bytes; NULL becomes an empty string.
    std::string Text(int col) const {
        const unsigned char* t = sqlite3_column_text(_st, col);
        return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(_st, col))) : "";
    }
    std::int64_t Int(int col) const { return sqlite3_column_int64(_st, col); }
    double Real(int col) const { return sqlite3_column_double(_st, col); }
    int Type(int col) const { return sqlite3_column_type(_st, col); }
    std::string Message() const { return _db ? sqlite3_errmsg(_db) : "no database"; }

private:
    sqlite3* _db;
    sqlite3_stmt* _st = nullptr;
    int _rc;
};

// Lists the key in key order, not column order, for log messages. For gs_scores, position 1 gives
// leaderboard, 2 adds player, and 3 matches nothing, which ends the loop; positions must therefore
// run from 1 without gaps.
std::string KeyColumns(const TableDef& t) {
    std::string out;
    for (int pos = 1;; ++pos) {
        bool any = false;
        for (const ColumnDef& c : t.columns)
            if (c.pk == pos) {
                out += (out.empty() ? "" : ", ") + std::string(c.name);
                any = true;
            }
        if (!any) return out;
    }
}

int Exec(sqlite3* db, const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }

} // namespace

struct ServicesTables::Impl {
    sqlite3* own = nullptr;          // our memory database when the store offers none
    sqlite3* checkedDb = nullptr;    // the connection the tables were last checked on
    std::uint64_t checkedSerial = 0; // and its serial (0 for our own)
    bool warnedMemory = false;
    // Set by each Db() call, so it means something only after one.
    bool persistent = false;

    ~Impl() {
        if (own) sqlite3_close_v2(own);
    }

    sqlite3* OwnMemory() {
        // SQLite usually hands back a handle even when opening fails, and it must still be closed.
        // Resetting `own` to nullptr lets the next call try again.
        if (!own && sqlite3_open_v2(":memory:", &own, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            Engine::Log::Error("Games services: cannot open a memory database; scores are not kept");
            sqlite3_close_v2(own);
            own = nullptr;
        }
        return own;
    }

    // The store's connection when there is one, else ours; checked once per connection.
    sqlite3* Db() {
        sqlite3* db = nullptr;
        std::uint64_t serial = 0;
        // Looked up on every call, so a store that gains, loses or replaces its connection is
        // noticed at the next operation.
        auto* store = dynamic_cast<Engine::SqliteStore*>(&Engine::KeyValueStore::Default());
        if (store && store->connection()) {
            db = store->connection();
            serial = store->connectionSerial();
            persistent = store->isPersistent();
        } else {
            if (!warnedMemory) {
                Engine::Log::Warning("Games services: the store has no database of its own; profiles and scores last "
                                     "for this run only");
                warnedMemory = true;
            }
            db = OwnMemory();
            persistent = false;
        }
        if (!db) return nullptr;
        // The serial is compared as well as the pointer, because a new connection may be allocated
        // at the address of a closed one.
        if (db != checkedDb || serial != checkedSerial) {
            // Noted whatever the check achieves: a table that could not be repaired is not tried
            // again on each call, only when Run meets damage or the connection changes.
            checkedDb = db;
            checkedSerial = serial;
            // The store checked every page when it opened this connection (and a memory one
            // is new): the tables' shapes are what is left to check.
            CheckTables(db, false);
        }
        return db;
    }

    // Creates, completes or rebuilds every table. With `deep`, the pages of each table are
    // checked too (after an operation met damage).
    void CheckTables(sqlite3* db, bool deep) {
        for (const TableDef& t : Tables()) CheckTable(db, t, deep);
    }

    // Goes from the coarsest question to the finest: does the name exist, is it a table, do
    // columns and key fit, and lastly are the indexes there. Columns in the database that `t` does
    // not list are left alone.
    void CheckTable(sqlite3* db, const TableDef& t, bool deep) {
        std::string kind;
        {
            // The block finalizes this query before anything below creates or drops a table; it
            // stops at its first row, and SQLite refuses DROP TABLE while a SELECT is pending.
            Statement q(db, "SELECT type FROM sqlite_schema WHERE name=?1");
            q.Bind(1, std::string(t.name));
            if (q.Step()) kind = q.Text(0);
            else if (!q.ok() || (q.rc() != SQLITE_DONE)) {
                // The kind is passed empty because nothing is known about what holds the name.
                Rebuild(db, t, "its schema cannot be read (" + q.Message() + ")", "");
                return;
            }
        }
        if (kind.empty()) {
            Create(db, t);
            return;
        }
        if (kind != "table") {
            Rebuild(db, t, "a " + kind + " has its name", kind);
            return;
        }

        struct Found {
            std::string type;
            int pk;
        };
        std::vector<std::pair<std::string, Found>> found;
        {
            // In table_info rows, column 1 is the name, 2 the declared type and 5 the 1-based
            // position in the primary key, 0 for columns outside it.
            Statement info(db, (std::string("PRAGMA table_info(") + t.name + ")").c_str());
            while (info.Step()) found.push_back({info.Text(1), Found{info.Text(2), static_cast<int>(info.Int(5))}});
            // Only DONE proves the list is complete; after an error, a column not yet read would
            // look missing.
            if (info.rc() != SQLITE_DONE) {
                Rebuild(db, t, "its columns cannot be read (" + info.Message() + ")", "table");
                return;
            }
        }
        // Collected first and added after the loop, so the table is not altered when a later
        // column forces a rebuild anyway.
        std::vector<const ColumnDef*> missing;
        for (const ColumnDef& c : t.columns) {
            const Found* f = nullptr;
            for (auto& [name, col] : found)
                if (name == c.name) f = &col;
            if (!f) {
                if (!c.addedAs) {
                    Rebuild(db, t, std::string("the column ") + c.name + " is missing", "table");
                    return;
                }
                missing.push_back(&c);
            } else if (!SameType(f->type, c.type)) {
                Rebuild(db, t, std::string("the column ") + c.name + " is " + (f->type.empty() ? "untyped" : f->type) +
                                   " instead of " + c.type, "table");
                return;
            } else if (f->pk != c.pk) {
                // Compares position, not just membership: a gs_scores keyed (player, leaderboard)
                // reports 2 for leaderboard where 1 is wanted.
                Rebuild(db, t, std::string("the key is not (") + KeyColumns(t) + ")", "table");
                return;
            }
        }
        for (const ColumnDef* c : missing) {
            if (Exec(db, std::string("ALTER TABLE ") + t.name + " ADD COLUMN " + c->addedAs) != SQLITE_OK) {
                Rebuild(db, t, std::string("the column ") + c->name + " cannot be added (" + sqlite3_errmsg(db) + ")", "table");
                return;
            }
            Engine::Log::Info(std::string("Games services: added the column ") + c->name + " to " + t.name);
        }
        if (deep) {
            Statement check(db, (std::string("PRAGMA quick_check(") + t.name + ")").c_str());
            std::string result = check.Step() ? check.Text(0) : check.Message();
            if (result != "ok") {
                Rebuild(db, t, "quick check: " + result, "table");
                return;
            }
        }
        // Comes after the missing columns are added, since an index may name one of them, as
        // gs_scores_rank does with `reported`.
        for (const char* index : t.indexes)
            if (Exec(db, index) != SQLITE_OK) {
                Rebuild(db, t, std::string("its index cannot be made (") + sqlite3_errmsg(db) + ")", "table");
                return;
            }
    }

    bool Create(sqlite3* db, const TableDef& t) {
        if (Exec(db, t.create) != SQLITE_OK) {
            Engine::Log::Error(std::string("Games services: cannot create the table ") + t.name + ": " + sqlite3_errmsg(db));
            return false;
        }
        for (const char* index : t.indexes) Exec(db, index);
        return true;
    }

    // Drops the damaged table (or, when even that fails, renames it aside) and makes it afresh.
    // Only this table's rows are lost; the rest of the database stays as it is.
    void Rebuild(sqlite3* db, const TableDef& t, const std::string& reason, const std::string& kind) {
        Engine::Log::Error(std::string("Games services: the table ") + t.name + " is damaged (" + reason +
                           "); rebuilding it");
        // DROP must name the right kind of object, or SQLite refuses it. IF EXISTS covers the
        // empty kind, where the table may not be there at all.
        std::string drop = kind == "view" ? "DROP VIEW " : kind == "index" ? "DROP INDEX " : kind == "trigger" ? "DROP TRIGGER " : "DROP TABLE IF EXISTS ";
        if (Exec(db, drop + t.name) != SQLITE_OK) {
            // The random number keeps the name from clashing with a table set aside earlier.
            std::string aside = std::string(t.name) + "_damaged_" + std::to_string(static_cast<long long>(RandomTag()));
            if (Exec(db, std::string("ALTER TABLE ") + t.name + " RENAME TO " + aside) != SQLITE_OK) {
                Engine::Log::Error(std::string("Games services: cannot remove the damaged table ") + t.name + " (" +
                                   sqlite3_errmsg(db) + ")");
                return;
            }
            Engine::Log::Error(std::string("Games services: the damaged table is kept as ") + aside);
        }
        Create(db, t);
    }

    static std::uint32_t RandomTag() {
        std::uint32_t v = 0;
        sqlite3_randomness(sizeof v, &v);
        return v;
    }

    // Runs an operation; when it meets damage, the tables are checked deeply and it runs once more.
    template <class F>
    auto Run(const char* what, F&& op) -> decltype(op(static_cast<sqlite3*>(nullptr), std::declval<int&>())) {
        using R = decltype(op(static_cast<sqlite3*>(nullptr), std::declval<int&>()));
        // `op` must put a failing code in `rc` and may leave it untouched on success. It can be
        // called twice, so it has to be repeatable; the writes here are, being upserts or plain
        // updates.
        sqlite3* db = Db();
        if (!db) return R{};
        int rc = SQLITE_OK;
        R result = op(db, rc);
        // DONE is what a lookup leaves when no row matches, so "not found" returns here without a
        // log entry or a retry.
        if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) return result;
        if (IsCorruption(rc)) {
            Engine::Log::Error(std::string("Games services: ") + what + " failed (" + sqlite3_errstr(rc) +
                               "); checking the tables");
            CheckTables(db, true);
            // Cleared because lookups that find a row return without writing `rc`; the old code
            // would make a good second run look failed.
            rc = SQLITE_OK;
            result = op(db, rc);
            if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) return result;
        }
        Engine::Log::Error(std::string("Games services: ") + what + " failed: " + sqlite3_errmsg(db));
        return R{};
    }
};

ServicesTables::ServicesTables() : _impl(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
ServicesTables::~ServicesTables() = default;

sqlite3* ServicesTables::Database() { return _impl->Db(); }

bool ServicesTables::IsPersistent() {
    // Called for its effect: it sets `persistent` for the connection now in use.
    _impl->Db();
    return _impl->persistent;
}

namespace {

// Relies on the column order id, login, display_name, which every query passed to it must select.
PlayerRecord ReadPlayer(const Statement& q) { return {q.Text(0), q.Text(1), q.Text(2)}; }

} // namespace

std::optional<PlayerRecord> ServicesTables::EnsurePlayer(const std::string& login, double utcNow) {
    return _impl->Run("making a profile", [&](sqlite3* db, int& rc) -> std::optional<PlayerRecord> {
        {
            // The conflict clause turns an existing login into a no-op, so its display name and
            // creation time survive. For a new login "ann" the row gets id "local:ann", and ?2
            // fills both login and display_name with "ann".
            Statement ins(db, "INSERT INTO gs_players(id, login, display_name, created) VALUES(?1, ?2, ?2, ?3)"
                              " ON CONFLICT DO NOTHING");
            ins.Bind(1, "local:" + login).Bind(2, login).Bind(3, utcNow);
            if (!ins.Run()) {
                rc = ins.rc();
                return std::nullopt;
            }
        }
        // Read back whether or not the insert added a row, and by login, since an existing
        // profile's id need not follow the pattern above.
        Statement q(db, "SELECT id, login, display_name FROM gs_players WHERE login=?1");
        q.Bind(1, login);
        if (q.Step()) return ReadPlayer(q);
        rc = q.rc();
        return std::nullopt;
    });
}

std::optional<PlayerRecord> ServicesTables::FindPlayer(const std::string& id) {
    return _impl->Run("reading a profile", [&](sqlite3* db, int& rc) -> std::optional<PlayerRecord> {
        Statement q(db, "SELECT id, login, display_name FROM gs_players WHERE id=?1");
        q.Bind(1, id);
        if (q.Step()) return ReadPlayer(q);
        rc = q.rc();
        return std::nullopt;
    });
}

std::vector<PlayerRecord> ServicesTables::AllPlayers() {
    return _impl->Run("reading the profiles", [&](sqlite3* db, int& rc) {
        std::vector<PlayerRecord> out;
        // The id breaks ties between equal creation times, so the order is the same on every call.
        Statement q(db, "SELECT id, login, display_name FROM gs_players ORDER BY created, id");
        while (q.Step()) out.push_back(ReadPlayer(q));
        // Checked after the loop, because Step returns false both at the end and on an error; with
        // an error code Run discards the partial list.
        rc = q.rc();
        return out;
    });
}

bool ServicesTables::SetDisplayName(const std::string& playerId, const std::string& name) {
    return _impl->Run("renaming a profile", [&](sqlite3* db, int& rc) {
        Statement up(db, "UPDATE gs_players SET display_name=?2 WHERE id=?1");
        up.Bind(1, playerId).Bind(2, name);
        bool ok = up.Run();
        rc = up.rc();
        // SQLite counts matched rows, not altered values: setting the same name again returns
        // true, while an unknown id changes 0 rows and returns false.
        return ok && sqlite3_changes(db) == 1;
    });
}

ScoreReport ServicesTables::ReportScore(const std::string& leaderboardId, const std::string& playerId, std::int64_t value,
                                        double utcNow) {
    ScoreReport r = _impl->Run("keeping a score", [&](sqlite3* db, int& rc) {
        // With 100 stored, reporting 100 fails the WHERE, changes 0 rows and gives NotBetter,
        // while 120 changes one and gives NewBest. Equal values must not update, or `reported`
        // would move and the player would lose their place among ties.
        Statement up(db, "INSERT INTO gs_scores(leaderboard, player, value, reported) VALUES(?1, ?2, ?3, ?4)"
                         " ON CONFLICT(leaderboard, player) DO UPDATE SET value=excluded.value, reported=excluded.reported"
                         " WHERE excluded.value > gs_scores.value");
        up.Bind(1, leaderboardId).Bind(2, playerId).Bind(3, value).Bind(4, utcNow);
        bool ok = up.Run();
        rc = up.rc();
        if (!ok) return ScoreReport::Failed;
        return sqlite3_changes(db) == 1 ? ScoreReport::NewBest : ScoreReport::NotBetter;
    });
    return r;
}

std::vector<ScoreRecord> ServicesTables::TopScores(const std::string& leaderboardId, int count) {
    // SQLite reads a negative LIMIT as no limit, so without this a negative count would return the
    // whole board.
    if (count <= 0) return {};
    return _impl->Run("reading the top scores", [&](sqlite3* db, int& rc) {
        std::vector<ScoreRecord> out;
        // The order matches gs_scores_rank, so SQLite can read the first rows from the index
        // without sorting. Each rank is the row's place in the result, and PlayerScore must break
        // ties the same way to agree with it.
        Statement q(db, "SELECT player, value FROM gs_scores WHERE leaderboard=?1"
                        " ORDER BY value DESC, reported, player LIMIT ?2");
        q.Bind(1, leaderboardId).Bind(2, static_cast<std::int64_t>(count));
        while (q.Step()) out.push_back({static_cast<int>(out.size()) + 1, q.Int(1), q.Text(0)});
        rc = q.rc();
        return out;
    });
}

std::optional<ScoreRecord> ServicesTables::PlayerScore(const std::string& leaderboardId, const std::string& playerId) {
    return _impl->Run("reading a score", [&](sqlite3* db, int& rc) -> std::optional<ScoreRecord> {
        // Two counts that each walk the rank index over a range, rather than one over the board.
        Statement q(db, "SELECT s.value,"
                        " (SELECT COUNT(*) FROM gs_scores o WHERE o.leaderboard=s.leaderboard AND o.value > s.value) +"
                        " (SELECT COUNT(*) FROM gs_scores o WHERE o.leaderboard=s.leaderboard AND o.value = s.value AND"
                        " (o.reported < s.reported OR (o.reported = s.reported AND o.player < s.player)))"
                        " FROM gs_scores s WHERE s.leaderboard=?1 AND s.player=?2");
        q.Bind(1, leaderboardId).Bind(2, playerId);
        // The query counts the entries ahead, so the rank is one more. With 50, 40 and 40 on the
        // board, the later 40 has one higher value and one earlier tie: 1 + 1 + 1 = 3.
        if (q.Step()) return ScoreRecord{static_cast<int>(q.Int(1)) + 1, q.Int(0), playerId};
        rc = q.rc();
        return std::nullopt;
    });
}

std::optional<AchievementRecord> ServicesTables::Achievement(const std::string& playerId, const std::string& achievementId) {
    return _impl->Run("reading an achievement", [&](sqlite3* db, int& rc) -> std::optional<AchievementRecord> {
        Statement q(db, "SELECT percent, steps, unlocked FROM gs_achievements WHERE player=?1 AND achievement=?2");
        q.Bind(1, playerId).Bind(2, achievementId);
        // The flag is stored as an integer, since STRICT tables have no boolean type; any non-zero
        // value reads as unlocked.
        if (q.Step()) return AchievementRecord{achievementId, q.Real(0), static_cast<int>(q.Int(1)), q.Int(2) != 0};
        rc = q.rc();
        return std::nullopt;
    });
}

// Replaces the stored progress as a whole, with no comparison as in ReportScore: a lower percent
// or a cleared `unlocked` overwrites what was there, so callers must pass the complete new state.
bool ServicesTables::WriteAchievement(const std::string& playerId, const AchievementRecord& a, double utcNow) {
    return _impl->Run("keeping an achievement", [&](sqlite3* db, int& rc) {
        Statement up(db, "INSERT INTO gs_achievements(player, achievement, percent, steps, unlocked, updated)"
                         " VALUES(?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT(player, achievement) DO UPDATE SET"
                         " percent=excluded.percent, steps=excluded.steps, unlocked=excluded.unlocked, updated=excluded.updated");
        up.Bind(1, playerId).Bind(2, a.id).Bind(3, a.percent).Bind(4, static_cast<std::int64_t>(a.steps))
            .Bind(5, static_cast<std::int64_t>(a.unlocked ? 1 : 0)).Bind(6, utcNow);
        bool ok = up.Run();
        rc = up.rc();
        return ok;
    });
}

} // namespace GamesServices
