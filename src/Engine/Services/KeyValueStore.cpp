#include "Engine/Services/KeyValueStore.h"
#include "Engine/Base/ProcessState.h"

#include "Engine/Base/Clock.h"
#include "Engine/Base/Log.h"
#include "Engine/Services/DataFolder.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <sqlite3.h>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace Engine {
namespace {

std::string Timestamp() {
    char stamp[32];
    CalendarDate d = Clock::LocalDate();
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", d.year, d.month, d.day, d.hour, d.minute, d.second);
    return stamp;
}

// Tells an unusable file from a passing condition such as SQLITE_BUSY, which must not get a good
// database moved aside. Masking to the low byte folds extended codes into their primary one:
// SQLITE_IOERR_READ is 266, and 266 & 0xff is 10, SQLITE_IOERR.
bool IsDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT || rc == SQLITE_CANTOPEN || rc == SQLITE_READONLY ||
           rc == SQLITE_IOERR || rc == SQLITE_PERM;
}

} // namespace

struct SqliteStore::Impl {
    std::string path; // "" in memory
    SqliteStoreOptions options;
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* clear = nullptr;
    std::string movedAside;
    int walPages = 0;
    bool warnedWalLimit = false;
    int batchDepth = 0;
    std::uint64_t batchesBegun = 0;
    std::function<void()> onCommit;

    ~Impl() { Close(); }

    // A transaction of ours is open (a batch began it and SQLite has not rolled it back).
    bool InTransaction() const { return db && sqlite3_get_autocommit(db) == 0; }

    void Close() {
        if (batchDepth > 0) {
            Log::Warning("Store: closing with a batch open; committing it");
            batchDepth = 1;
            EndBatch();
        }
        batchDepth = 0;
        for (sqlite3_stmt** s : {&get, &set, &del, &clear}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db) {
            sqlite3_close_v2(db);
            db = nullptr;
        }
        walPages = 0;
    }

    std::string Message() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    static int WalHook(void* self, sqlite3*, const char*, int pages) {
        Impl* impl = static_cast<Impl*>(self);
        impl->walPages = pages;
        if (impl->onCommit) impl->onCommit();
        return SQLITE_OK;
    }

    int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    // Runs a pragma that answers one text row.
    int PragmaText(const char* sql, std::string& out) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) {
                const unsigned char* t = sqlite3_column_text(st, 0);
                out = t ? reinterpret_cast<const char*>(t) : "";
                rc = SQLITE_OK;
            } else if (rc == SQLITE_DONE) {
                out.clear();
                rc = SQLITE_OK;
            }
        }
        sqlite3_finalize(st);
        return rc;
    }

    // Opens `file` ("" = memory) and checks it. On failure returns the SQLite code and a reason;
    // the connection is closed then.
    int TryOpen(const std::string& file, std::string& reason) {
        Close();
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        int rc = sqlite3_open_v2(file.empty() ? ":memory:" : file.c_str(), &db, flags, nullptr);
        auto fail = [&](int code, std::string why) {
            reason = std::move(why);
            Close();
            return code == SQLITE_OK ? SQLITE_CORRUPT : code;
        };
        if (rc != SQLITE_OK) return fail(rc, Message());
        sqlite3_extended_result_codes(db, 1);
        // Until the checks pass, closing must not copy the log into a file found damaged.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(db, options.busyTimeoutMs);
        if (!file.empty() && sqlite3_db_readonly(db, "main") == 1)
            return fail(SQLITE_READONLY, "the file cannot be written");

        std::string mode;
        rc = PragmaText("PRAGMA journal_mode=WAL", mode);
        if (rc != SQLITE_OK) return fail(rc, Message());
        if (!file.empty() && mode != "wal")
            return fail(SQLITE_CANTOPEN, "write-ahead log refused (journal mode " + mode + ")");
        const char* sync =
            options.durability == StoreDurability::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
        if ((rc = Exec(sync)) != SQLITE_OK) return fail(rc, Message());
        // Checkpoints happen when the application says so, never inside a write.
        if ((rc = Exec("PRAGMA wal_autocheckpoint=0")) != SQLITE_OK) return fail(rc, Message());

        std::string check;
        rc = PragmaText("PRAGMA quick_check", check);
        if (rc != SQLITE_OK) return fail(rc, Message());
        if (check != "ok") return fail(SQLITE_CORRUPT, "quick check: " + check);

        // Untyped value column: each value keeps the kind it was written with.
        rc = Exec("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
        if (rc != SQLITE_OK) return fail(rc, Message());
        struct {
            sqlite3_stmt** st;
            const char* sql;
        } statements[] = {
            {&get, "SELECT value FROM kv WHERE key=?1"},
            {&set, "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value=excluded.value"},
            {&del, "DELETE FROM kv WHERE key=?1"},
            {&clear, "DELETE FROM kv"},
        };
        for (auto& s : statements) {
            rc = sqlite3_prepare_v3(db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.st, nullptr);
            if (rc != SQLITE_OK) return fail(rc, Message());
        }
        sqlite3_wal_hook(db, &Impl::WalHook, this);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return SQLITE_OK;
    }

    // A main file that cannot be a database, checked before SQLite touches it: on opening such
    // a file SQLite may apply its leftover write-ahead log to it and delete the log, or delete
    // the log outright (an empty main file), so the log would never reach the moved-aside copy.
    bool LooksDamaged(std::string& reason) const {
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) return false; // missing, or for SQLite to refuse
        const auto size = fs::file_size(path, ec);
        if (ec) return false;
        if (size == 0) {
            // Empty is a new store, unless a log is left that belongs to a lost main file.
            const auto walSize = fs::file_size(path + "-wal", ec);
            if (ec || walSize == 0) return false;
            reason = "the main file is empty but its write-ahead log is not";
            return true;
        }
        static const char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                        'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
        char head[100] = {};
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) return false;
        const size_t got = std::fread(head, 1, sizeof head, f);
        std::fclose(f);
        if (got < sizeof head || std::memcmp(head, kMagic, sizeof kMagic) != 0) {
            reason = "file is not a database";
            return true;
        }
        return false;
    }

    // Renames the file and its log aside; never deletes them. The log and the shared-memory
    // file go first: a fresh store must never start next to the old log.
    bool MoveAside() {
        std::error_code ec;
        std::string target = path + ".damaged-" + Timestamp();
        for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec) || fs::exists(target + "-shm", ec);
             ++n)
            target = path + ".damaged-" + Timestamp() + "-" + std::to_string(n);
        std::vector<const char*> moved;
        auto undo = [&] {
            for (const char* side : moved) {
                std::error_code uec;
                fs::rename(target + side, path + side, uec);
            }
        };
        for (const char* side : {"-wal", "-shm"}) {
            std::error_code sec;
            if (!fs::exists(path + side, sec)) continue;
            fs::rename(path + side, target + side, sec);
            if (sec) {
                Log::Error("Store: cannot move " + path + side + " aside: " + sec.message());
                undo();
                return false;
            }
            moved.push_back(side);
        }
        fs::rename(path, target, ec);
        if (ec) {
            Log::Error("Store: cannot move the damaged file " + path + " aside: " + ec.message());
            undo();
            return false;
        }
        movedAside = target;
        return true;
    }

    // Tries in order the file as it is, a fresh file once a damaged one is out of the way, and
    // memory. It returns at the first success, and a failed TryOpen leaves its reason for the log.
    void Open() {
        std::error_code ec;
        fs::create_directories(fs::path(path).parent_path(), ec);
        std::string reason;
        // Damage seen before opening, or that opening runs into: the file is moved aside once.
        bool damaged = LooksDamaged(reason);
        if (!damaged) {
            const int rc = TryOpen(path, reason);
            if (rc == SQLITE_OK) return;
            // With no file there is nothing to move: a folder that could not be created also ends
            // in SQLITE_CANTOPEN and goes straight to memory. is_symlink catches a link whose
            // target is gone, for which exists() is false.
            damaged = IsDamage(rc) && (fs::exists(path, ec) || fs::is_symlink(path, ec));
        }
        if (damaged) {
            Log::Error("Store: the database " + path + " is damaged or unreadable (" + reason + "); moving it aside");
            if (MoveAside()) {
                Log::Error("Store: the old file is kept as " + movedAside + "; starting a fresh store");
                if (TryOpen(path, reason) == SQLITE_OK) return;
            }
        }
        Log::Error("Store: cannot open " + path + " (" + reason + "); this run keeps values in memory only");
        // An empty path marks the memory store for isPersistent, Flush and CheckpointNow.
        path.clear();
        if (TryOpen("", reason) != SQLITE_OK) Log::Error("Store: cannot even open a memory store: " + reason);
    }

    // Steps a prepared write; true when it committed (inside a batch: when it joined the batch).
    bool Write(sqlite3_stmt* st, const std::string& what) {
        if (!db || !st) return false;
        const bool inBatch = InTransaction();
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (rc != SQLITE_DONE) {
            Log::Error("Store: " + what + " failed: " + Message());
            // Some failures (a full disk, an I/O error) make SQLite roll the whole transaction back.
            if (inBatch && !InTransaction())
                Log::Error("Store: the open batch was rolled back with it; its earlier writes are lost");
            return false;
        }
        if (!InTransaction()) LimitLog();
        return true;
    }

    // The safety net for an application that never checkpoints: after a commit, never in one.
    void LimitLog() {
        if (walPages > options.walPageLimit) {
            if (!warnedWalLimit) {
                Log::Warning("Store: the write-ahead log passed " + std::to_string(options.walPageLimit) +
                             " pages without an idle checkpoint; checkpointing during a write");
                warnedWalLimit = true;
            }
            CheckpointNow();
        }
    }

    bool BeginBatch() {
        if (!db) return false;
        // Counted even when the transaction cannot start, so the matching commits still pair up;
        // the writes are then each their own commit, as outside a batch.
        if (batchDepth++ > 0) return InTransaction();
        ++batchesBegun;
        if (Exec("BEGIN IMMEDIATE") != SQLITE_OK) {
            Log::Error("Store: cannot begin a batch (" + Message() + "); its writes are committed one by one");
            return false;
        }
        return true;
    }

    bool CommitBatch() {
        if (batchDepth == 0) return false;
        if (--batchDepth > 0) return true;
        return EndBatch();
    }

    // Commits the outermost batch, if SQLite still has it open.
    bool EndBatch() {
        batchDepth = 0;
        if (!InTransaction()) return true;
        if (Exec("COMMIT") != SQLITE_OK) {
            Log::Error("Store: committing a batch failed (" + Message() + "); its writes are lost");
            Exec("ROLLBACK");
            return false;
        }
        LimitLog();
        return true;
    }

    bool CheckpointNow() {
        if (!db || path.empty()) return db != nullptr;
        if (InTransaction()) return true; // the next idle moment will do it
        int logPages = 0, done = 0;
        const int rc = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &logPages, &done);
        if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
            Log::Error("Store: checkpoint failed: " + Message());
            return false;
        }
        walPages = logPages > done ? logPages - done : 0;
        return true;
    }

    // Binds the key and steps the read; the caller reads column 0 while the row is current.
    template <class F> auto Read(const std::string& key, F&& onRow) const {
        using R = decltype(onRow(static_cast<sqlite3_stmt*>(nullptr)));
        R result{};
        if (!db || !get) return result;
        sqlite3_bind_text(get, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(get);
        if (rc == SQLITE_ROW)
            result = onRow(get);
        else if (rc != SQLITE_DONE)
            Log::Error("Store: reading \"" + key + "\" failed: " + Message());
        sqlite3_reset(get);
        sqlite3_clear_bindings(get);
        return result;
    }

    StoreValueKind Kind(const std::string& key) const {
        return Read(key, [](sqlite3_stmt* st) {
            switch (sqlite3_column_type(st, 0)) {
            case SQLITE_INTEGER: return StoreValueKind::Int;
            case SQLITE_FLOAT: return StoreValueKind::Float;
            case SQLITE_TEXT: return StoreValueKind::Text;
            // NULL and blob values, which the setters do not write, land here; HasKey still
            // returns true for them.
            default: return StoreValueKind::None;
            }
        });
    }

    // A value of another kind than the one asked for (an edited or damaged store) reads as the
    // default; said once per key, not at every read.
    mutable std::set<std::string> wrongKindSaid;
    void WrongKind(const std::string& key, sqlite3_stmt* st, const char* wanted) const {
        if (!wrongKindSaid.insert(key).second) return;
        static const char* const kinds[] = {"", "an integer", "a real number", "text", "a blob", "nothing"};
        const int type = sqlite3_column_type(st, 0);
        Log::Warning("Store: \"" + key + "\" holds " + (type >= 1 && type <= 5 ? kinds[type] : "another kind") +
                     ", not " + wanted + "; reading the default");
    }

    bool BindKey(sqlite3_stmt* st, const std::string& key) {
        // False without an open database, as the statement is null then. SQLITE_STATIC means no
        // copy, so the key must live until Write has cleared the binding.
        return st && sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC) == SQLITE_OK;
    }
};

SqliteStore::SqliteStore(const std::string& folder, SqliteStoreOptions options)
    : SqliteStore(FileTag{}, folder + "/" + FileName, options) {}

SqliteStore::SqliteStore(FileTag, const std::string& filePath, SqliteStoreOptions options)
    : _impl(std::make_unique<Impl>()) {
    _impl->path = filePath;
    _impl->options = options;
    _impl->Open();
}

std::unique_ptr<SqliteStore> SqliteStore::OpenFile(const std::string& filePath, SqliteStoreOptions options) {
    return std::unique_ptr<SqliteStore>(new SqliteStore(FileTag{}, filePath, options));
}

SqliteStore::~SqliteStore() = default;

std::int64_t SqliteStore::GetInt64(const std::string& key, std::int64_t defaultValue) const {
    std::optional<std::int64_t> v = _impl->Read(key, [&](sqlite3_stmt* st) -> std::optional<std::int64_t> {
        if (sqlite3_column_type(st, 0) != SQLITE_INTEGER) {
            _impl->WrongKind(key, st, "an integer");
            return std::nullopt;
        }
        return sqlite3_column_int64(st, 0);
    });
    return v ? *v : defaultValue;
}

int SqliteStore::GetInt(const std::string& key, int defaultValue) const {
    // This default lies outside the int range, so an absent key, another kind and a number too
    // large all end in the same check: 3000000000 is above 2147483647 and gives defaultValue.
    const std::int64_t wide = std::numeric_limits<std::int64_t>::min();
    const std::int64_t v = GetInt64(key, wide);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(v);
}

float SqliteStore::GetFloat(const std::string& key, float defaultValue) const {
    std::optional<double> v = _impl->Read(key, [&](sqlite3_stmt* st) -> std::optional<double> {
        if (sqlite3_column_type(st, 0) != SQLITE_FLOAT) {
            _impl->WrongKind(key, st, "a real number");
            return std::nullopt;
        }
        return sqlite3_column_double(st, 0);
    });
    // A finite real no float can hold (an edited or damaged store) reads as absent, not as infinity.
    if (!v || (std::isfinite(*v) && std::fabs(*v) > static_cast<double>(std::numeric_limits<float>::max())))
        return defaultValue;
    return static_cast<float>(*v);
}

std::string SqliteStore::GetString(const std::string& key, const std::string& defaultValue) const {
    std::optional<std::string> v = _impl->Read(key, [&](sqlite3_stmt* st) -> std::optional<std::string> {
        if (sqlite3_column_type(st, 0) != SQLITE_TEXT) {
            _impl->WrongKind(key, st, "text");
            return std::nullopt;
        }
        const unsigned char* t = sqlite3_column_text(st, 0);
        return std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    });
    return v ? *v : defaultValue;
}

bool SqliteStore::SetInt(const std::string& key, std::int64_t value) {
    sqlite3_stmt* st = _impl->set;
    if (!_impl->BindKey(st, key)) return false;
    sqlite3_bind_int64(st, 2, value);
    return _impl->Write(st, "writing \"" + key + "\"");
}

bool SqliteStore::SetFloat(const std::string& key, float value) {
    // SQLite keeps NaN as NULL, which would read back as no value at all.
    if (std::isnan(value)) {
        Log::Error("Store: refused to write NaN to \"" + key + "\"");
        return false;
    }
    sqlite3_stmt* st = _impl->set;
    if (!_impl->BindKey(st, key)) return false;
    // A double holds every float exactly, so the value reads back unchanged; the untyped column
    // keeps 3.0 a float rather than an integer.
    sqlite3_bind_double(st, 2, static_cast<double>(value));
    return _impl->Write(st, "writing \"" + key + "\"");
}

bool SqliteStore::SetString(const std::string& key, const std::string& value) {
    sqlite3_stmt* st = _impl->set;
    if (!_impl->BindKey(st, key)) return false;
    sqlite3_bind_text(st, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    return _impl->Write(st, "writing \"" + key + "\"");
}

bool SqliteStore::HasKey(const std::string& key) const {
    return _impl->Read(key, [](sqlite3_stmt*) { return true; });
}

StoreValueKind SqliteStore::KindOf(const std::string& key) const { return _impl->Kind(key); }

bool SqliteStore::DeleteKey(const std::string& key) {
    sqlite3_stmt* st = _impl->del;
    if (!_impl->BindKey(st, key)) return false;
    // Deleting an absent key also ends in SQLITE_DONE and returns true.
    return _impl->Write(st, "deleting \"" + key + "\"");
}

bool SqliteStore::DeleteAll() { return _impl->Write(_impl->clear, "deleting every key"); }

bool SqliteStore::Flush() {
    if (!_impl->db) return false;
    // With full durability every commit has already synced the log; a batch's commit syncs it.
    if (_impl->options.durability == StoreDurability::Full || _impl->path.empty() || _impl->batchDepth > 0) return true;
    // Sync the write-ahead log itself: cheaper than a checkpoint and just as durable.
    sqlite3_file* log = nullptr;
    if (sqlite3_file_control(_impl->db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK || !log ||
        !log->pMethods)
        return true; // no log file open: nothing unsynced
    if (log->pMethods->xSync(log, SQLITE_SYNC_NORMAL) != SQLITE_OK) {
        Log::Error("Store: syncing " + _impl->path + "-wal failed");
        return false;
    }
    return true;
}

bool SqliteStore::BeginBatch() { return _impl->BeginBatch(); }

bool SqliteStore::CommitBatch() {
    if (!_impl->CommitBatch()) return false;
    // The writes of the batch skipped their flushes: one for all of them.
    return _impl->batchDepth > 0 || Flush();
}

int SqliteStore::batchDepth() const { return _impl->batchDepth; }
std::uint64_t SqliteStore::batchesBegun() const { return _impl->batchesBegun; }

bool SqliteStore::Checkpoint() { return _impl->CheckpointNow(); }

const std::string& SqliteStore::filePath() const { return _impl->path; }
bool SqliteStore::isPersistent() const { return _impl->db && !_impl->path.empty(); }
const std::string& SqliteStore::movedAsidePath() const { return _impl->movedAside; }
int SqliteStore::pendingLogPages() const { return _impl->walPages; }
void SqliteStore::SetCommitListener(std::function<void()> listener) { _impl->onCommit = std::move(listener); }

void KeyValueStore::CommitOpenBatches() {
    for (int depth = batchDepth(); depth > 0; --depth) CommitBatch();
}

bool KeyValueStore::IdleCheckpoint(double nowSeconds, double intervalSeconds) {
    if (!_idleCheckpointRan) {
        // The first call only starts the clock: nothing has waited long yet.
        _idleCheckpointRan = true;
        _lastIdleCheckpoint = nowSeconds;
        return false;
    }
    if (nowSeconds - _lastIdleCheckpoint < intervalSeconds) return false;
    _lastIdleCheckpoint = nowSeconds;
    // A step of play lasts a moment; one open since the last idle moment was never closed.
    const std::uint64_t open = batchDepth() > 0 ? batchesBegun() : 0;
    if (open != 0 && open == _batchAtLastIdle) {
        Log::Warning("Store: a batch was left open for " + std::to_string(static_cast<int>(intervalSeconds)) +
                     " s or more; committing it");
        CommitOpenBatches();
    }
    _batchAtLastIdle = batchDepth() > 0 ? batchesBegun() : 0;
    Checkpoint();
    return true;
}

namespace {

std::unique_ptr<KeyValueStore>& DefaultStore() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}

} // namespace

// The reference is good only until SetDefault or UseFolderForDefault destroys the store, so
// callers should ask again rather than keep it.
KeyValueStore& KeyValueStore::Default() {
    auto& store = DefaultStore();
    if (!store) store = std::make_unique<SqliteStore>(DataFolder::path());
    return *store;
}

// Only the pointer is looked at, so a store that fell back to memory counts as open too.
bool KeyValueStore::isDefaultOpen() { return DefaultStore() != nullptr; }

// A store passed in is already constructed, so the old one closes after the new one has opened;
// UseFolderForDefault does it the other way round.
void KeyValueStore::SetDefault(std::unique_ptr<KeyValueStore> store) { DefaultStore() = std::move(store); }

void KeyValueStore::UseFolderForDefault(const std::string& folder) {
    DefaultStore().reset(); // close the old file before opening the new one
    DefaultStore() = std::make_unique<SqliteStore>(folder);
}

} // namespace Engine

namespace {
[[maybe_unused]] const bool registeredReset = Engine::ProcessState::Register(
    "Engine::KeyValueStore", [] { Engine::KeyValueStore::SetDefault(nullptr); }, Engine::ProcessState::Layer::Services);
} // namespace
