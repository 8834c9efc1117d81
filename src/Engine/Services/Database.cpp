/*
 * Wraps a SQLite connection and its prepared statements. Constructing a Database runs Impl::Open,
 * which tries the file, renames a damaged one aside and tries once more, and otherwise falls back
 * to memory with path emptied, which is how isPersistent tells the two apart. Each SqlStatement
 * keeps the result code of its last prepare or step, and StatusOf reduces such codes to the three
 * outcomes callers see.
 */
#include "Engine/Services/Database.h"

#include "Engine/Base/Clock.h"
#include "Engine/Base/Log.h"
#include "Engine/Services/KeyValueStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace Engine {
namespace {

// Extended codes carry the primary code in their low byte, so the mask lets one case cover a whole
// family: 779 (a corrupt index) & 0xff is 11, SQLITE_CORRUPT. SQLITE_ERROR is the answer to a
// missing table and also to malformed SQL, so both read as Damaged.
SqlStatus StatusOf(int rc) {
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return SqlStatus::Ok;
    switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_SCHEMA:
    case SQLITE_ERROR: return SqlStatus::Damaged;
    default: return SqlStatus::Failed;
    }
}

// Local time to the second, zero-padded so that names sort by time. Two calls within one second
// give the same text, which is why MoveAside can add a number.
std::string Timestamp() {
    char stamp[32];
    CalendarDate d = Clock::LocalDate();
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", d.year, d.month, d.day, d.hour, d.minute, d.second);
    return stamp;
}

} // namespace

// ---- SqlStatement ----

SqlStatement::SqlStatement(sqlite3* db, const std::string& sql) : _db(db) {
    // Without a connection the statement stays null with SQLITE_MISUSE: the binds do nothing, Step
    // returns false and the status is Failed, so callers need no check of their own first.
    _rc = db ? sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &_st, nullptr) : SQLITE_MISUSE;
}

SqlStatement::SqlStatement(SqlStatement&& other) noexcept : _db(other._db), _st(other._st), _rc(other._rc) {
    // Leaves a single owner to finalize the statement; finalizing null does nothing.
    other._st = nullptr;
}

SqlStatement::~SqlStatement() { sqlite3_finalize(_st); }

SqlStatement& SqlStatement::Bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so a temporary string may be passed. The
    // explicit length saves a scan for the terminator.
    if (_st) sqlite3_bind_text(_st, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

SqlStatement& SqlStatement::Bind(int index, std::int64_t value) {
    if (_st) sqlite3_bind_int64(_st, index, value);
    return *this;
}

SqlStatement& SqlStatement::Bind(int index, double value) {
    if (_st) sqlite3_bind_double(_st, index, value);
    return *this;
}

bool SqlStatement::Step() {
    // An error sticks: once a step has failed, later calls return false without touching the
    // statement. SQLITE_DONE counts as Ok here, so a Step after the end would run the statement
    // again; stop at the first false.
    if (!_st || StatusOf(_rc) != SqlStatus::Ok) return false;
    _rc = sqlite3_step(_st);
    return _rc == SQLITE_ROW;
}

bool SqlStatement::Run() {
    // Rows are discarded. The loop ends on completion or on an error, and only the code left in
    // _rc tells which.
    while (Step()) {}
    return _rc == SQLITE_DONE;
}

SqlStatus SqlStatement::status() const { return StatusOf(_rc); }

std::string SqlStatement::message() const {
    if (!_db) return "no database";
    // The connection's message belongs to its most recent call, so read it before running anything
    // else there. A misuse at prepare is described from the code itself instead.
    return _rc == SQLITE_MISUSE && !_st ? sqlite3_errstr(_rc) : sqlite3_errmsg(_db);
}

std::string SqlStatement::Text(int column) const {
    const unsigned char* t = sqlite3_column_text(_st, column);
    // The text is fetched before its length because fetching may convert the value to UTF-8, and
    // the byte count must be that of the converted form. NULL gives an empty string; Type tells it
    // from real empty text.
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(_st, column)))
             : "";
}

std::int64_t SqlStatement::Int(int column) const { return sqlite3_column_int64(_st, column); }
double SqlStatement::Real(int column) const { return sqlite3_column_double(_st, column); }

SqlType SqlStatement::Type(int column) const {
    // Ask for the type before reading the column in another form, since SQLite leaves the type
    // undefined after a conversion.
    switch (sqlite3_column_type(_st, column)) {
    case SQLITE_INTEGER: return SqlType::Integer;
    case SQLITE_FLOAT: return SqlType::Real;
    case SQLITE_TEXT: return SqlType::Text;
    case SQLITE_BLOB: return SqlType::Blob;
    default: return SqlType::Null;
    }
}

// ---- Database ----

struct Database::Impl {
    std::string path; // "" in memory
    std::string movedAside;
    sqlite3* db = nullptr;

    ~Impl() { Close(); }

    void Close() {
        // With statements still unfinalized, close_v2 defers the real close until the last one is
        // finalized, so a SqlStatement may be destroyed after its Database.
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    std::string Message() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    // Opens the file and checks it; on failure the connection is closed and why says what failed.
    int TryOpen(const std::string& file, std::string& why) {
        Close();
        int rc = sqlite3_open_v2(file.empty() ? ":memory:" : file.c_str(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        // The reason is built by the caller while the connection is still open, as Close takes
        // SQLite's message with it. The result is never SQLITE_OK, so Open cannot mistake a
        // failure for success.
        auto fail = [&](int code, std::string reason) {
            why = std::move(reason);
            Close();
            return code == SQLITE_OK ? SQLITE_CORRUPT : code;
        };
        if (rc != SQLITE_OK) return fail(rc, Message());
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        // SQLite may open a write-protected file read-only and still report success, so this has
        // to be asked separately.
        if (!file.empty() && sqlite3_db_readonly(db, "main") == 1)
            return fail(SQLITE_READONLY, "the file cannot be written");
        if (!file.empty()) {
            sqlite3_stmt* st = nullptr;
            std::string mode;
            rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &st, nullptr);
            if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
                const unsigned char* t = sqlite3_column_text(st, 0);
                mode = t ? reinterpret_cast<const char*>(t) : "";
                rc = SQLITE_OK;
            }
            sqlite3_finalize(st);
            if (rc != SQLITE_OK) return fail(rc, Message());
            if (mode != "wal") return fail(SQLITE_CANTOPEN, "write-ahead log refused (journal mode " + mode + ")");
        }
        if ((rc = Exec("PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc, Message());
        sqlite3_stmt* check = nullptr;
        std::string answer;
        // Only the first row is read: it is "ok" for a sound file, otherwise the first problem
        // found.
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
        if (rc == SQLITE_OK && (rc = sqlite3_step(check)) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(check, 0);
            answer = t ? reinterpret_cast<const char*>(t) : "";
            rc = SQLITE_OK;
        }
        sqlite3_finalize(check);
        if (rc != SQLITE_OK) return fail(rc, Message());
        if (answer != "ok") {
            for (char& c : answer)
                if (c == '\n') c = ' ';
            return fail(SQLITE_CORRUPT, "quick check: " + answer);
        }
        return SQLITE_OK;
    }

    // The file and its log renamed aside, the log first so a fresh file never starts beside it.
    bool MoveAside() {
        std::error_code ec;
        std::string target = path + ".damaged-" + Timestamp();
        // Tries -2, -3 and so on until neither the name nor its -wal is taken, so an earlier
        // damaged copy is not overwritten or paired with a foreign log.
        for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n)
            target = path + ".damaged-" + Timestamp() + "-" + std::to_string(n);
        for (const char* side : {"-wal", "-shm"}) {
            std::error_code sec;
            if (fs::exists(path + side, sec)) fs::rename(path + side, target + side, sec);
            if (sec) {
                Log::Error("Database: cannot move " + path + side + " aside: " + sec.message());
                return false;
            }
        }
        fs::rename(path, target, ec);
        if (ec) {
            Log::Error("Database: cannot move the damaged file " + path + " aside: " + ec.message());
            return false;
        }
        movedAside = target;
        return true;
    }

    void Open() {
        std::string why;
        if (!path.empty()) {
            std::error_code ec;
            // The result is not examined here; if the folder is missing, TryOpen fails and its
            // reason is logged.
            fs::create_directories(fs::path(path).parent_path(), ec);
            const int rc = TryOpen(path, why);
            if (rc == SQLITE_OK) return;
            const bool there = fs::exists(path, ec) || fs::is_symlink(path, ec);
            const int primary = rc & 0xff;
            // Only real damage moves the file. One that is locked, read-only or refuses the
            // write-ahead log stays where it is, because its records may be intact.
            if (there && (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)) {
                const std::string damage = why;
                if (MoveAside()) {
                    Log::Error("Database: " + path + " is damaged (" + damage + "); kept as " + movedAside +
                               ", starting afresh");
                    if (TryOpen(path, why) == SQLITE_OK) return;
                } else {
                    Log::Error("Database: " + path + " is damaged (" + damage + ") and cannot be moved aside");
                }
            }
            Log::Error("Database: cannot open " + path + " (" + why + "); this run keeps its records in memory only");
            // Must be emptied before the memory fallback, or isPersistent and filePath would still
            // point to the file.
            path.clear();
        }
        if (TryOpen("", why) != SQLITE_OK) Log::Error("Database: cannot even open a memory database: " + why);
    }
};

Database::Database(const std::string& filePath) : _impl(std::make_unique<Impl>()) {
    _impl->path = filePath;
    _impl->Open();
}

// Defined here because unique_ptr needs the complete Impl to delete it.
Database::~Database() = default;

SqlStatement Database::Prepare(const std::string& sql) { return SqlStatement(_impl->db, sql); }

SqlStatus Database::Exec(const std::string& sql) {
    if (!_impl->db) return SqlStatus::Failed;
    return StatusOf(_impl->Exec(sql.c_str()));
}

std::string Database::message() const { return _impl->Message(); }
int Database::changes() const { return _impl->db ? sqlite3_changes(_impl->db) : 0; }
bool Database::isOpen() const { return _impl->db != nullptr; }
bool Database::isPersistent() const { return _impl->db && !_impl->path.empty(); }
const std::string& Database::filePath() const { return _impl->path; }
const std::string& Database::movedAsidePath() const { return _impl->movedAside; }

SqlStatus Database::Attach(const std::string& filePath, const std::string& alias) {
    SqlStatement st = Prepare("ATTACH DATABASE ?1 AS \"" + alias + "\"");
    st.Bind(1, filePath);
    st.Run();
    return st.status();
}

SqlStatus Database::Detach(const std::string& alias) { return Exec("DETACH DATABASE \"" + alias + "\""); }

std::string Database::DefaultStoreFile() {
    // A default store of another kind, or one not kept on disk, yields the empty string.
    auto* store = dynamic_cast<SqliteStore*>(&KeyValueStore::Default());
    return store && store->isPersistent() ? store->filePath() : std::string();
}

} // namespace Engine
