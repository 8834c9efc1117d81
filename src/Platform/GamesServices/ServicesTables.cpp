/*
 * Keeps player profiles, best scores and achievement progress in three SQLite tables, in a
 * database file beside the game's default store. The record methods hand a lambda to Impl::Run,
 * which gets the open database from Db(), runs the lambda and reads the status it leaves behind.
 * The first use, and any use after the store has moved, opens the file, compares each table with
 * the definitions in Tables(), mends what differs and then brings over records from the store's
 * own file. When a lambda meets damage, the tables are checked again with their pages and the
 * lambda runs once more, so lambdas have to be repeatable.
 */
#include "Platform/GamesServices/ServicesTables.h"

#include "Engine/Base/Clock.h"
#include "Engine/Base/Log.h"
#include "Engine/Services/Database.h"

#include <cctype>
#include <filesystem>
#include <functional>
#include <utility>

namespace Platform::GamesServices {
namespace {

// A column as the layer needs it. Key columns must be there from the start; every other column
// has a default, so a table written by an older layer gets it added in place.
struct ColumnDef {
    const char* name;
    const char* type;
    int pk;              // position in the primary key, 0 = not part of it
    // Null also marks columns outside the key that have no sensible default: login and value. A
    // table lacking such a column is rebuilt instead of extended, and none of its rows can be
    // carried over.
    const char* addedAs; // column definition for ALTER TABLE ADD COLUMN; nullptr for key columns
};

// The create text and the column list describe the same table twice and must agree in names,
// types, key positions and NOT NULL. If they differ, a freshly made table fails CheckTable at the
// next opening and is rebuilt each time.
struct TableDef {
    const char* name;
    const char* create;
    std::vector<ColumnDef> columns;
    struct Index {
        const char* name;
        const char* create;
    };
    // Held apart from the table's create text because they are run at every check as well, so
    // their SQL needs IF NOT EXISTS.
    std::vector<Index> indexes;
};

const std::vector<TableDef>& Tables() {
    // Static, so that pointers to its entries stay valid: CheckTable keeps pointers to columns and
    // MoveFromStore keeps pointers to tables. The index on gs_scores has the same column order as
    // the ORDER BY in TopScores; change both together, and the tie rule in PlayerScore with them.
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
         {{"gs_scores_rank",
           "CREATE INDEX IF NOT EXISTS gs_scores_rank ON gs_scores(leaderboard, value DESC, reported, player)"}}},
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

// Only the first argument is raised to upper case, so the second must be upper case already.
// "Integer" matches "INTEGER", but "INT" does not and leads to a rebuild.
bool SameType(const std::string& a, const char* b) {
    std::string upper;
    for (char c : a) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper == b;
}

using Engine::SqlStatement;
using Engine::SqlStatus;

// Lists the key in key order, not column order, and stops at the first position no column holds,
// so positions must run from 1 without gaps. For gs_scores, 1 gives leaderboard, 2 gives player, 3
// finds nothing, and the result is "leaderboard, player".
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

// The condition a stored value meets to be taken into a STRICT column of this type.
std::string ValidValue(const ColumnDef& c) {
    const std::string kind = std::string("typeof(") + c.name + ")";
    // A REAL column in a STRICT table takes integers and converts them, so both kinds pass. NULL
    // has the type 'null' and fails every one of these conditions, which keeps empty values out of
    // the NOT NULL columns.
    if (std::string(c.type) == "REAL") return kind + " IN ('real', 'integer')";
    return kind + " = '" + (std::string(c.type) == "INTEGER" ? "integer" : "text") + "'";
}

std::string Plural(long long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

struct ServicesTables::Impl {
    std::unique_ptr<Engine::Database> db;
    std::string storeFile; // the store file the database was opened beside ("" = memory)
    bool warnedMemory = false;

    // The database beside the default store's file, opened (and checked) again when the store
    // moves to another file.
    Engine::Database* Db() {
        const std::string store = Engine::Database::DefaultStoreFile();
        // A failed opening is remembered too: while the store's path stays the same, later calls
        // return null without trying again. The test on db makes the very first call open even
        // though storeFile starts out equal to an empty path.
        if (db && store == storeFile) return db->isOpen() ? db.get() : nullptr;
        storeFile = store;
        if (store.empty()) {
            if (!warnedMemory) {
                Engine::Log::Warning("Games services: the store keeps no database file; profiles and scores last "
                                     "for this run only");
                warnedMemory = true;
            }
            db = std::make_unique<Engine::Database>("");
        } else {
            // Assigning here destroys the previous Database, so a pointer handed out by an earlier
            // Db() call must not be used after the store has moved.
            db = std::make_unique<Engine::Database>(
                (std::filesystem::path(store).parent_path() / ServicesTables::FileName).string());
        }
        if (!db->isOpen()) return nullptr;
        // Opening checked every page: the tables' shapes are what is left to check.
        CheckTables(false);
        // Has to follow CheckTables, because the older rows are inserted into main's tables, which
        // must exist in their proper shape by then.
        if (!store.empty()) MoveFromStore(store);
        return db.get();
    }

    // The schema name is an identifier and cannot be bound, so it is spliced in quoted; the table
    // name is bound. Only real tables count here, not views or indexes of that name.
    bool Exists(const char* name, const char* schema = "main") {
        SqlStatement q =
            db->Prepare(std::string("SELECT 1 FROM \"") + schema + "\".sqlite_schema WHERE type='table' AND name=?1");
        q.Bind(1, std::string(name));
        return q.Step();
    }

    // Creates, completes or rebuilds every table. With `deep`, the pages of each table are
    // checked too (after an operation met damage).
    void CheckTables(bool deep) {
        // A missing table is news unless none is there yet (a new database).
        bool fresh = !deep;
        for (const TableDef& t : Tables())
            if (Exists(t.name)) fresh = false;
        for (const TableDef& t : Tables()) CheckTable(t, deep, fresh);
    }

    // Goes from the cheap tests to the costly ones: the kind of object, its columns, strictness,
    // added columns, pages, indexes. Each failure ends in Rebuild and a return, since Rebuild
    // replaces the whole table and what was read about the old one no longer holds.
    void CheckTable(const TableDef& t, bool deep, bool fresh) {
        std::string kind;
        {
            // Asks for any kind of object, because in SQLite a view or an index with this name
            // would also stand in the way of CREATE TABLE.
            SqlStatement q = db->Prepare("SELECT type FROM sqlite_schema WHERE name=?1");
            q.Bind(1, std::string(t.name));
            if (q.Step())
                kind = q.Text(0);
            else if (!q.ok()) {
                Rebuild(t, "its schema cannot be read (" + q.message() + ")", "");
                return;
            }
        }
        if (kind.empty()) {
            if (Create(t) && !fresh)
                Engine::Log::Warning(std::string("Games services: the table ") + t.name +
                                     " was missing; made it afresh");
            return;
        }
        if (kind != "table") {
            Rebuild(t, "a " + kind + " has its name", kind);
            return;
        }

        struct Found {
            std::string type;
            bool notNull;
            int pk;
        };
        std::vector<std::pair<std::string, Found>> found;
        {
            SqlStatement info = db->Prepare("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?1, 'main')");
            info.Bind(1, std::string(t.name));
            while (info.Step())
                found.push_back({info.Text(0), Found{info.Text(1), info.Int(2) != 0, static_cast<int>(info.Int(3))}});
            if (!info.ok()) {
                Rebuild(t, "its columns cannot be read (" + info.message() + ")", "table");
                return;
            }
        }
        // Missing columns are only noted in this loop and added once every other column has
        // passed, so a table that must be rebuilt anyway is not altered first. Columns the
        // definition does not know are ignored here, but a rebuild does not carry them over.
        std::vector<const ColumnDef*> missing;
        for (const ColumnDef& c : t.columns) {
            const Found* f = nullptr;
            for (auto& [name, col] : found)
                if (name == c.name) f = &col;
            if (!f) {
                if (!c.addedAs) {
                    Rebuild(t, std::string("the column ") + c.name + " is missing", "table");
                    return;
                }
                missing.push_back(&c);
            } else if (!SameType(f->type, c.type)) {
                Rebuild(t,
                        std::string("the column ") + c.name + " is " + (f->type.empty() ? "untyped" : f->type) +
                            " instead of " + c.type,
                        "table");
                return;
            } else if (f->pk != c.pk) {
                // Positions are compared, not just membership: gs_scores keyed by (player,
                // leaderboard) reports 2 for leaderboard where 1 is expected, and is rebuilt.
                Rebuild(t, std::string("the key is not (") + KeyColumns(t) + ")", "table");
                return;
            } else if (!f->notNull) {
                // The readers further down take values without testing for NULL, so a column that
                // permits it is not accepted.
                Rebuild(t, std::string("the column ") + c.name + " may be empty", "table");
                return;
            }
        }
        bool loose = false;
        {
            SqlStatement strict = db->Prepare("SELECT \"strict\" FROM pragma_table_list(?1) WHERE schema='main'");
            strict.Bind(1, std::string(t.name));
            loose = strict.Step() && strict.Int(0) == 0;
        }
        if (loose) {
            Rebuild(t, "it is not STRICT, so any kind of value passes", "table");
            return;
        }
        // SQLite adds a NOT NULL column to an existing table only with a default that is not NULL,
        // which is why each addedAs text carries one. Existing rows then read as that default.
        for (const ColumnDef* c : missing) {
            if (db->Exec(std::string("ALTER TABLE ") + t.name + " ADD COLUMN " + c->addedAs) != SqlStatus::Ok) {
                Rebuild(t, std::string("the column ") + c->name + " cannot be added (" + db->message() + ")", "table");
                return;
            }
            Engine::Log::Info(std::string("Games services: added the column ") + c->name + " to " + t.name);
        }
        if (deep) {
            SqlStatement check = db->Prepare(std::string("PRAGMA quick_check(") + t.name + ")");
            // A sound table gives the single row "ok". Otherwise the first problem found, or the
            // error that stopped the check, becomes the reason in the log.
            std::string result = check.Step() ? check.Text(0) : check.message();
            if (result != "ok") {
                Rebuild(t, "quick check: " + result, "table");
                return;
            }
        }
        // Does nothing for an index that exists already. Making a missing one reads the whole
        // table, so a failure here is treated as a fault of the table.
        for (const auto& index : t.indexes)
            if (db->Exec(index.create) != SqlStatus::Ok) {
                Rebuild(t, std::string("its index cannot be made (") + db->message() + ")", "table");
                return;
            }
    }

    bool Create(const TableDef& t) {
        if (db->Exec(t.create) != SqlStatus::Ok) {
            Engine::Log::Error(std::string("Games services: cannot create the table ") + t.name + ": " + db->message());
            return false;
        }
        // A failed index does not fail the creation: queries give the same results without it,
        // only slower, and the next CheckTable tries again.
        for (const auto& index : t.indexes) db->Exec(index.create);
        return true;
    }

    // Copies the rows of schema.source whose values fit t (every column of t that the source has,
    // each of its kind and not empty; key columns must be there) into main's t; rows whose key is
    // there already stay as they are. Nothing when the source cannot be read.
    struct Copied {
        long long kept = 0;
        long long total = 0;
    };
    // Opens no transaction itself; Rebuild calls it inside a savepoint and MoveFromStore inside
    // BEGIN, so a failed copy can be undone by them. An empty optional means the source could not
    // be read or the insert failed, while a result with kept at 0 is a success that found nothing
    // usable.
    std::optional<Copied> CopyValidRows(const TableDef& t, const std::string& schema, const std::string& source) {
        std::vector<std::string> present;
        {
            SqlStatement info = db->Prepare("SELECT name FROM pragma_table_info(?1, ?2)");
            info.Bind(1, source).Bind(2, schema);
            while (info.Step()) present.push_back(info.Text(0));
            if (!info.ok()) return std::nullopt;
        }
        const std::string from = "\"" + schema + "\".\"" + source + "\"";
        Copied copied;
        {
            SqlStatement count = db->Prepare("SELECT COUNT(*) FROM " + from);
            if (!count.Step()) return std::nullopt;
            // Counts all rows, valid or not, so the log can tell how many were left behind.
            copied.total = count.Int(0);
        }
        std::string columns, where;
        for (const ColumnDef& c : t.columns) {
            bool there = false;
            for (const std::string& name : present) there = there || name == c.name;
            if (!there) {
                // Still returns a result, not a failure, so Rebuild goes on and replaces the
                // table, reporting 0 rows kept.
                if (!c.addedAs) return copied; // no key, no row worth keeping
                continue;
            }
            columns += (columns.empty() ? "" : ", ") + std::string(c.name);
            where += (where.empty() ? "" : " AND ") + ValidValue(c);
        }
        // The same column list stands on both sides, so the column order of the old table does not
        // matter, and columns left out get their defaults. OR IGNORE passes over rows that clash
        // with a key or with the unique login already present.
        if (db->Exec(std::string("INSERT OR IGNORE INTO main.") + t.name + "(" + columns + ") SELECT " + columns +
                     " FROM " + from + " WHERE " + where) != SqlStatus::Ok)
            return std::nullopt;
        // Ignored rows are not counted: of 5 source rows with 1 invalid and 1 whose key is there
        // already, kept is 3 and total is 5.
        copied.kept = db->changes();
        return copied;
    }

    // Makes the table afresh, keeping the rows of the old one that fit (when it is a table whose
    // rows can still be read). Only this table changes; the rest of the database stays as it is.
    void Rebuild(const TableDef& t, const std::string& reason, const std::string& kind) {
        const std::string prefix =
            std::string("Games services: the table ") + t.name + " is damaged (" + reason + "); ";
        if (kind == "table") {
            const std::string aside = std::string(t.name) + "_rebuilt";
            bool done = db->Exec("SAVEPOINT rebuild") == SqlStatus::Ok;
            std::optional<Copied> copied;
            if (done) {
                // Index names are unique across the schema and an index follows its table through
                // a rename. The old ones are dropped here and made anew last, once the rows are in
                // and the old table is gone, so IF NOT EXISTS cannot mistake an old index for the
                // new one.
                for (const auto& index : t.indexes) db->Exec(std::string("DROP INDEX IF EXISTS ") + index.name);
                // The steps are joined with && so that the first failure stops the rest; an empty
                // result from CopyValidRows counts as one. Clearing the name aside beforehand
                // keeps the rename from failing on a leftover table. Since copied is set within
                // this chain, it holds a value whenever done stays true.
                done = db->Exec("DROP TABLE IF EXISTS " + aside) == SqlStatus::Ok &&
                       db->Exec(std::string("ALTER TABLE ") + t.name + " RENAME TO " + aside) == SqlStatus::Ok &&
                       db->Exec(t.create) == SqlStatus::Ok && (copied = CopyValidRows(t, "main", aside)) &&
                       db->Exec("DROP TABLE " + aside) == SqlStatus::Ok;
                for (const auto& index : t.indexes) done = done && db->Exec(index.create) == SqlStatus::Ok;
                if (done) done = db->Exec("RELEASE rebuild") == SqlStatus::Ok;
                if (!done) {
                    // ROLLBACK TO undoes the changes but leaves the savepoint open, so RELEASE
                    // must follow; otherwise the transaction it began would stay open under
                    // everything done later.
                    db->Exec("ROLLBACK TO rebuild");
                    db->Exec("RELEASE rebuild");
                }
            }
            if (done) {
                Engine::Log::Error(prefix + "rebuilt it keeping " + std::to_string(copied->kept) + " of " +
                                   Plural(copied->total, "row", "rows"));
                return;
            }
        }
        Engine::Log::Error(prefix + "rebuilding it empty");
        // SQLite refuses to drop a view or an index with DROP TABLE, so the statement follows the
        // kind. With an unknown kind, IF EXISTS lets the drop succeed even when nothing is there.
        std::string drop = kind == "view"      ? "DROP VIEW "
                           : kind == "index"   ? "DROP INDEX "
                           : kind == "trigger" ? "DROP TRIGGER "
                                               : "DROP TABLE IF EXISTS ";
        if (db->Exec(drop + t.name) != SqlStatus::Ok) {
            // A table that cannot be dropped is moved out of the way instead, to free its name.
            // The time in thousandths sets the name apart from tables put aside earlier: a clock
            // value of 12.5 gives the ending 12500.
            std::string aside = std::string(t.name) + "_damaged_" +
                                std::to_string(static_cast<long long>(Engine::Clock::UtcNow() * 1000));
            if (db->Exec(std::string("ALTER TABLE ") + t.name + " RENAME TO " + aside) != SqlStatus::Ok) {
                Engine::Log::Error(std::string("Games services: cannot remove the damaged table ") + t.name + " (" +
                                   db->message() + ")");
                return;
            }
            Engine::Log::Error(std::string("Games services: the damaged table is kept as ") + aside);
        }
        Create(t);
    }

    // Tables an older game kept in the store's own file: their valid rows are copied here and
    // committed first, and only then dropped there, so a kill between the two leaves both (the
    // next start copies nothing twice and drops them).
    void MoveFromStore(const std::string& store) {
        std::vector<const TableDef*> old;
        // Attached under the name "store", so that both files can be reached in one statement:
        // main is the new database, store the older file.
        if (db->Attach(store, "store") != SqlStatus::Ok) {
            Engine::Log::Error("Games services: cannot look into " + store + " for older records (" + db->message() +
                               ")");
            return;
        }
        for (const TableDef& t : Tables())
            if (Exists(t.name, "store")) old.push_back(&t);
        if (!old.empty()) {
            long long kept = 0, total = 0;
            bool copiedAll = db->Exec("BEGIN IMMEDIATE") == SqlStatus::Ok;
            // All or nothing: once one table fails, the others are skipped and the rollback below
            // takes back those already copied. The old tables are then left whole for another try.
            for (const TableDef* t : old) {
                std::optional<Copied> c = copiedAll ? CopyValidRows(*t, "store", t->name) : std::nullopt;
                copiedAll = copiedAll && c;
                if (c) kept += c->kept, total += c->total;
            }
            copiedAll = copiedAll && db->Exec("COMMIT") == SqlStatus::Ok;
            if (!copiedAll) {
                Engine::Log::Error("Games services: cannot copy the older records out of " + store + " (" +
                                   db->message() + "); they stay there for the next start");
                db->Exec("ROLLBACK");
            } else {
                // A second transaction, begun only after the copies are committed. Rows that did
                // not pass the copy's conditions go away with the old tables. A failed drop loses
                // nothing, since the next opening finds the keys present and ignores those rows.
                bool dropped = db->Exec("BEGIN IMMEDIATE") == SqlStatus::Ok;
                for (const TableDef* t : old)
                    dropped = dropped && db->Exec(std::string("DROP TABLE store.") + t->name) == SqlStatus::Ok;
                dropped = dropped && db->Exec("COMMIT") == SqlStatus::Ok;
                if (!dropped) db->Exec("ROLLBACK");
                Engine::Log::Info("Games services: moved " + Plural(kept, "record", "records") + " of " +
                                  std::to_string(total) + " from " + store + " to " + db->filePath() +
                                  (dropped ? "" : " (the old tables stay there: " + db->message() + ")"));
            }
        }
        // SQLite cannot detach a database inside a transaction, so each path above has to end its
        // own with COMMIT or ROLLBACK before this point.
        db->Detach("store");
    }

    // Runs an operation; when it meets damage, the tables are checked deeply and it runs once more.
    template <class F>
    auto Run(const char* what, F&& op) -> decltype(op(std::declval<Engine::Database&>(), std::declval<SqlStatus&>())) {
        using R = decltype(op(std::declval<Engine::Database&>(), std::declval<SqlStatus&>()));
        // Without an open database the operation never runs and the caller gets an empty value:
        // false, an empty list or an empty optional, depending on the operation.
        Engine::Database* d = Db();
        if (!d) return R{};
        SqlStatus status = SqlStatus::Ok;
        // The operation reports trouble only through status; its return value alone is not
        // examined. A lambda that forgets to pass on its statement's status would have a failure
        // taken for a valid answer.
        R result = op(*d, status);
        if (status == SqlStatus::Ok) return result;
        if (status == SqlStatus::Damaged) {
            Engine::Log::Error(std::string("Games services: ") + what + " failed (" + d->message() +
                               "); checking the tables");
            // Works on the same Database object, so d stays valid. The repeated operation may find
            // fewer rows than before, as a rebuild keeps only those that could be read and fit.
            // There is one retry; if that fails too, the error is logged and the empty value
            // returned.
            CheckTables(true);
            status = SqlStatus::Ok;
            result = op(*d, status);
            if (status == SqlStatus::Ok) return result;
        }
        Engine::Log::Error(std::string("Games services: ") + what + " failed: " + d->message());
        return R{};
    }
};

// Opens nothing yet; the database is opened by the first call that needs it.
ServicesTables::ServicesTables() : _impl(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, as the unique_ptr needs that to delete it.
ServicesTables::~ServicesTables() = default;

// The object stays the owner, and the pointer may be null. It should be fetched anew for each use,
// since a moved store replaces the database.
Engine::Database* ServicesTables::Database() { return _impl->Db(); }

bool ServicesTables::isPersistent() {
    Engine::Database* d = _impl->Db();
    return d && d->isPersistent();
}

namespace {

// Relies on the order id, login, display_name in the SELECT; the queries that use it all list
// these three columns that way.
PlayerRecord ReadPlayer(const SqlStatement& q) { return {q.Text(0), q.Text(1), q.Text(2)}; }

} // namespace

// Inserts first and reads afterwards, so new and known players take the same path. Login "ann"
// gets the id "local:ann" and the display name "ann"; if the profile exists, the insert does
// nothing and a name chosen later, as well as the creation time, is kept.
std::optional<PlayerRecord> ServicesTables::EnsurePlayer(const std::string& login, double utcNow) {
    return _impl->Run("making a profile", [&](Engine::Database& db, SqlStatus& rc) -> std::optional<PlayerRecord> {
        {
            SqlStatement ins =
                db.Prepare("INSERT INTO gs_players(id, login, display_name, created) VALUES(?1, ?2, ?2, ?3)"
                           " ON CONFLICT DO NOTHING");
            ins.Bind(1, "local:" + login).Bind(2, login).Bind(3, utcNow);
            if (!ins.Run()) {
                rc = ins.status();
                return std::nullopt;
            }
        }
        SqlStatement q = db.Prepare("SELECT id, login, display_name FROM gs_players WHERE login=?1");
        q.Bind(1, login);
        if (q.Step()) return ReadPlayer(q);
        rc = q.status();
        return std::nullopt;
    });
}

std::optional<PlayerRecord> ServicesTables::FindPlayer(const std::string& id) {
    return _impl->Run("reading a profile", [&](Engine::Database& db, SqlStatus& rc) -> std::optional<PlayerRecord> {
        SqlStatement q = db.Prepare("SELECT id, login, display_name FROM gs_players WHERE id=?1");
        q.Bind(1, id);
        if (q.Step()) return ReadPlayer(q);
        // Passing the status on lets Run tell an id that does not exist, which is a normal empty
        // answer, from a read that failed.
        rc = q.status();
        return std::nullopt;
    });
}

std::vector<PlayerRecord> ServicesTables::AllPlayers() {
    return _impl->Run("reading the profiles", [&](Engine::Database& db, SqlStatus& rc) {
        // Built inside the lambda, so a retry starts with an empty list and rows read before a
        // failure are not returned twice.
        std::vector<PlayerRecord> out;
        SqlStatement q = db.Prepare("SELECT id, login, display_name FROM gs_players ORDER BY created, id");
        while (q.Step()) out.push_back(ReadPlayer(q));
        rc = q.status();
        return out;
    });
}

bool ServicesTables::SetDisplayName(const std::string& playerId, const std::string& name) {
    return _impl->Run("renaming a profile", [&](Engine::Database& db, SqlStatus& rc) {
        SqlStatement up = db.Prepare("UPDATE gs_players SET display_name=?2 WHERE id=?1");
        up.Bind(1, playerId).Bind(2, name);
        bool ok = up.Run();
        rc = up.status();
        // False without a logged error when no profile has this id. Setting the name it already
        // has still counts as a change in SQLite and returns true.
        return ok && db.changes() == 1;
    });
}

ScoreReport ServicesTables::ReportScore(const std::string& leaderboardId, const std::string& playerId,
                                        std::int64_t value, double utcNow) {
    ScoreReport r = _impl->Run("keeping a score", [&](Engine::Database& db, SqlStatus& rc) {
        // One row per player and leaderboard, replaced only by a strictly higher value. With 500
        // stored at time 10, another 500 at time 20 changes no row and gives NotBetter, so the
        // earlier time and its place among ties stay; 600 at time 20 replaces both and gives
        // NewBest. A first score is also NewBest.
        SqlStatement up = db.Prepare(
            "INSERT INTO gs_scores(leaderboard, player, value, reported) VALUES(?1, ?2, ?3, ?4)"
            " ON CONFLICT(leaderboard, player) DO UPDATE SET value=excluded.value, reported=excluded.reported"
            " WHERE excluded.value > gs_scores.value");
        up.Bind(1, leaderboardId).Bind(2, playerId).Bind(3, value).Bind(4, utcNow);
        bool ok = up.Run();
        rc = up.status();
        if (!ok) return ScoreReport::Failed;
        return db.changes() == 1 ? ScoreReport::NewBest : ScoreReport::NotBetter;
    });
    return r;
}

std::vector<ScoreRecord> ServicesTables::TopScores(const std::string& leaderboardId, int count) {
    // Needed because SQLite takes a negative LIMIT as no limit at all, which would return the
    // whole board.
    if (count <= 0) return {};
    return _impl->Run("reading the top scores", [&](Engine::Database& db, SqlStatus& rc) {
        std::vector<ScoreRecord> out;
        SqlStatement q = db.Prepare("SELECT player, value FROM gs_scores WHERE leaderboard=?1"
                                    " ORDER BY value DESC, reported, player LIMIT ?2");
        // The rank is the position in the sorted list, taken from the size before the row is
        // added, so tied players get different ranks: the earlier report comes first, then the
        // smaller player id.
        q.Bind(1, leaderboardId).Bind(2, static_cast<std::int64_t>(count));
        while (q.Step()) out.push_back({static_cast<int>(out.size()) + 1, q.Int(1), q.Text(0)});
        rc = q.status();
        return out;
    });
}

std::optional<ScoreRecord> ServicesTables::PlayerScore(const std::string& leaderboardId, const std::string& playerId) {
    return _impl->Run("reading a score", [&](Engine::Database& db, SqlStatus& rc) -> std::optional<ScoreRecord> {
        // Two counts that each walk the rank index over a range, rather than one over the board.
        SqlStatement q =
            db.Prepare("SELECT s.value,"
                       " (SELECT COUNT(*) FROM gs_scores o WHERE o.leaderboard=s.leaderboard AND o.value > s.value) +"
                       " (SELECT COUNT(*) FROM gs_scores o WHERE o.leaderboard=s.leaderboard AND o.value = s.value AND"
                       " (o.reported < s.reported OR (o.reported = s.reported AND o.player < s.player)))"
                       " FROM gs_scores s WHERE s.leaderboard=?1 AND s.player=?2");
        q.Bind(1, leaderboardId).Bind(2, playerId);
        // The rank is one more than the number of rows ahead, by the same order as in TopScores.
        // With A at 900, B at 700 from time 1 and C at 700 from time 3, C has one higher value and
        // one earlier tie ahead, so its rank is 3.
        if (q.Step()) return ScoreRecord{static_cast<int>(q.Int(1)) + 1, q.Int(0), playerId};
        rc = q.status();
        return std::nullopt;
    });
}

std::optional<AchievementRecord> ServicesTables::Achievement(const std::string& playerId,
                                                             const std::string& achievementId) {
    return _impl->Run(
        "reading an achievement", [&](Engine::Database& db, SqlStatus& rc) -> std::optional<AchievementRecord> {
            SqlStatement q =
                db.Prepare("SELECT percent, steps, unlocked FROM gs_achievements WHERE player=?1 AND achievement=?2");
            q.Bind(1, playerId).Bind(2, achievementId);
            // The id comes from the argument, as the query does not select it. An achievement with
            // no row yet gives an empty optional, not a record at 0 percent.
            if (q.Step()) return AchievementRecord{achievementId, q.Real(0), static_cast<int>(q.Int(1)), q.Int(2) != 0};
            rc = q.status();
            return std::nullopt;
        });
}

bool ServicesTables::WriteAchievement(const std::string& playerId, const AchievementRecord& a, double utcNow) {
    return _impl->Run("keeping an achievement", [&](Engine::Database& db, SqlStatus& rc) {
        // Unlike ReportScore, this overwrites without comparing: a lower percent or a cleared
        // unlocked flag replaces what was stored. A caller that wants progress only to grow must
        // merge with the record from Achievement first.
        SqlStatement up = db.Prepare(
            "INSERT INTO gs_achievements(player, achievement, percent, steps, unlocked, updated)"
            " VALUES(?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT(player, achievement) DO UPDATE SET"
            " percent=excluded.percent, steps=excluded.steps, unlocked=excluded.unlocked, updated=excluded.updated");
        up.Bind(1, playerId)
            .Bind(2, a.id)
            .Bind(3, a.percent)
            .Bind(4, static_cast<std::int64_t>(a.steps))
            .Bind(5, static_cast<std::int64_t>(a.unlocked ? 1 : 0))
            .Bind(6, utcNow);
        bool ok = up.Run();
        rc = up.status();
        return ok;
    });
}

} // namespace Platform::GamesServices
