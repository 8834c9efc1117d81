// What the store asks of the disk, counted through a pass-through SQLite file layer, and the
// cases of moving a damaged file aside.
#include "Engine/Base/Log.h"
#include "Engine/Services/KeyValueStore.h"

#include "Support/TempFolder.h"

#include <cstring>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sqlite3.h>
#include <string>

using namespace Engine;
using Support::ReadWholeFile;
using Support::TempFolder;
using Support::WriteWholeFile;
namespace fs = std::filesystem;

namespace {

// The default file layer with every sync counted, by the kind of file it was asked of.
class CountingVfs {
public:
    // Copies the default layer whole, so what is not replaced here still runs the real code, then
    // puts its own open function in front. SQLite keeps the pointer to _vfs, which is why the
    // object must not be copied and must outlive its connections; the tests declare it before the
    // store.
    CountingVfs() {
        _base = sqlite3_vfs_find(nullptr);
        _vfs = *_base;
        _vfs.zName = "velk-counting";
        // SQLite allocates this many bytes for each open file, so the block has room for our File
        // with the real layer's own file struct right behind it.
        _vfs.szOsFile = static_cast<int>(sizeof(File)) + _base->szOsFile;
        _vfs.pAppData = this;
        _vfs.xOpen = &Open;
        Instance() = this;
        sqlite3_vfs_register(&_vfs, 1); // the default for every connection opened from now on
        FillMethods();
    }
    // After this, new connections get the real layer again. A connection still open here would
    // keep calling into a destroyed object.
    ~CountingVfs() {
        sqlite3_vfs_unregister(&_vfs);
        Instance() = nullptr;
    }
    CountingVfs(const CountingVfs&) = delete;
    CountingVfs& operator=(const CountingVfs&) = delete;

    // Takes the kind that Open assigned, not an arbitrary file ending; a kind that was never
    // synced gives 0.
    int Syncs(const std::string& suffix) const {
        auto it = _syncs.find(suffix);
        return it == _syncs.end() ? 0 : it->second;
    }
    int AllSyncs() const {
        int n = 0;
        for (const auto& [kind, count] : _syncs) n += count;
        return n;
    }
    // Called once a test has done its setup, so that syncs from creating the store do not enter
    // the count.
    void Reset() { _syncs.clear(); }

private:
    struct File {
        // Must stay the first member: SQLite hands back a sqlite3_file pointer, which is cast to
        // File.
        sqlite3_file base;
        sqlite3_file* real;
        // Open sets just "-wal", "db" or "other", so a rollback journal is counted under "other".
        const char* kind; // "db", "-wal", "-journal", other
    };

    // The method table holds plain function pointers that get no object, so xSync finds its
    // counters through this pointer. It has room for one CountingVfs at a time.
    static CountingVfs*& Instance() {
        static CountingVfs* instance = nullptr;
        return instance;
    }
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
        auto* self = static_cast<CountingVfs*>(vfs->pAppData);
        File* file = reinterpret_cast<File*>(f);
        // The real layer's struct begins directly after ours, in the extra space that szOsFile
        // asked for.
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        file->kind = (flags & SQLITE_OPEN_WAL) ? "-wal" : (flags & SQLITE_OPEN_MAIN_DB) ? "db" : "other";
        // The real open gets its own vfs rather than ours, because pAppData in ours has been
        // replaced.
        const int rc = self->_base->xOpen(self->_base, name, file->real, flags, outFlags);
        // SQLite calls xClose when pMethods is set, even after a failed open. Copying the null
        // keeps it from closing a file that the real layer never set up.
        file->base.pMethods = file->real->pMethods ? &self->_methods : nullptr;
        return rc;
    }

    void FillMethods() {
        std::memset(&_methods, 0, sizeof _methods);
        // Version 3 tells SQLite that the shared-memory methods, which a write-ahead log normally
        // needs, and the fetch methods are present, so they must be filled in below.
        _methods.iVersion = 3;
        _methods.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
        _methods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
            return Real(f)->pMethods->xRead(Real(f), b, n, o);
        };
        _methods.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
            return Real(f)->pMethods->xWrite(Real(f), b, n, o);
        };
        _methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) { return Real(f)->pMethods->xTruncate(Real(f), s); };
        _methods.xSync = [](sqlite3_file* f, int flags) {
            // Counted before the real call, so a sync that fails is counted too.
            ++Instance()->_syncs[reinterpret_cast<File*>(f)->kind];
            return Real(f)->pMethods->xSync(Real(f), flags);
        };
        _methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) { return Real(f)->pMethods->xFileSize(Real(f), s); };
        _methods.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
        _methods.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
        _methods.xCheckReservedLock = [](sqlite3_file* f, int* r) {
            return Real(f)->pMethods->xCheckReservedLock(Real(f), r);
        };
        _methods.xFileControl = [](sqlite3_file* f, int op, void* a) {
            return Real(f)->pMethods->xFileControl(Real(f), op, a);
        };
        _methods.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
        _methods.xDeviceCharacteristics = [](sqlite3_file* f) {
            return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
        };
        _methods.xShmMap = [](sqlite3_file* f, int p, int s, int e, void volatile** m) {
            return Real(f)->pMethods->xShmMap(Real(f), p, s, e, m);
        };
        _methods.xShmLock = [](sqlite3_file* f, int o, int n, int fl) {
            return Real(f)->pMethods->xShmLock(Real(f), o, n, fl);
        };
        _methods.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
        _methods.xShmUnmap = [](sqlite3_file* f, int d) { return Real(f)->pMethods->xShmUnmap(Real(f), d); };
        _methods.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
            return Real(f)->pMethods->xFetch(Real(f), o, n, p);
        };
        _methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
            return Real(f)->pMethods->xUnfetch(Real(f), o, p);
        };
    }

    sqlite3_vfs* _base = nullptr;
    sqlite3_vfs _vfs{};
    sqlite3_io_methods _methods{};
    std::map<std::string, int> _syncs;
};

TEST(StoreDurability, FullSyncsTheLogOnEveryWriteNormalOnlyOnFlush) {
    CountingVfs vfs;
    constexpr int writes = 20;
    {
        TempFolder t;
        SqliteStore store(t.Path(), {StoreDurability::Full});
        ASSERT_TRUE(store.isPersistent());
        // The first write may bring syncs from setting up the log; it is made before the reset so
        // that just the loop is measured.
        store.SetInt("warm", 1);
        vfs.Reset();
        for (int i = 0; i < writes; ++i) ASSERT_TRUE(store.SetInt("k" + std::to_string(i), i));
        // At least one per write, not exactly one, as SQLite may sync the log more often than
        // that.
        EXPECT_GE(vfs.Syncs("-wal"), writes) << "each acknowledged write is on the disk";
        vfs.Reset();
        EXPECT_TRUE(store.Flush());
        EXPECT_EQ(vfs.AllSyncs(), 0) << "nothing is left to sync";
    }
    {
        TempFolder t;
        SqliteStore store(t.Path(), {StoreDurability::Normal});
        ASSERT_TRUE(store.isPersistent());
        store.SetInt("warm", 1);
        vfs.Reset();
        for (int i = 0; i < writes; ++i) ASSERT_TRUE(store.SetInt("k" + std::to_string(i), i));
        // The writes are few and small on purpose: a checkpoint in between could sync by itself
        // and break the zero.
        EXPECT_EQ(vfs.AllSyncs(), 0) << "normal durability leaves syncing to Flush";
        EXPECT_TRUE(store.Flush());
        EXPECT_GE(vfs.Syncs("-wal"), 1) << "Flush syncs the log";
    }
}

// Two nested batches hold 20 writes, each followed by a Flush. The flushes must succeed without
// touching the disk, the first commit just lowers the depth from 2 to 1, and the second brings the
// single sync.
TEST(StoreDurability, ABatchSyncsOnceAtItsOutermostCommit) {
    CountingVfs vfs;
    for (StoreDurability d : {StoreDurability::Full, StoreDurability::Normal}) {
        SCOPED_TRACE(d == StoreDurability::Full ? "full" : "normal");
        TempFolder t;
        SqliteStore store(t.Path(), {d});
        store.SetInt("warm", 1);
        // With normal durability the first write is still unsynced; flushing it now keeps its sync
        // out of the batch's count.
        store.Flush();
        vfs.Reset();
        ASSERT_TRUE(store.BeginBatch());
        ASSERT_TRUE(store.BeginBatch());
        for (int i = 0; i < 20; ++i) {
            ASSERT_TRUE(store.SetInt("k" + std::to_string(i), i));
            EXPECT_TRUE(store.Flush()); // the setting layer flushes after each write
        }
        EXPECT_TRUE(store.CommitBatch());
        EXPECT_EQ(vfs.AllSyncs(), 0) << "an inner commit writes nothing";
        EXPECT_TRUE(store.CommitBatch());
        // Exactly one under both durabilities, although 20 flushes were asked for inside the
        // batch.
        EXPECT_EQ(vfs.Syncs("-wal"), 1) << "one sync for the whole batch";
    }
}

// The name SqliteStore gives a file it moves aside, for a given moment.
std::string AsideName(const std::string& db, std::time_t when) {
    // The stamp has 15 characters, 8 for the day, a dash and 6 for the time, so 32 leaves room for
    // the end mark. It uses local time and must follow the store's own format, or the names taken
    // below would never clash with it.
    char stamp[32];
    std::tm tm{};
    localtime_r(&when, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    return db + ".damaged-" + stamp;
}

// 4110 bytes that do not start with SQLite's file header, so SQLite refuses them as a database.
std::string Garbage() { return std::string(4096, '\x5a') + "not a database"; }

// Damage that opening alone does not reveal must still be found. The test fills a table,
// overwrites one page in the file, shows that a plain connection still reads the schema, and then
// expects the store to set the file aside unchanged and start empty.
TEST(StoreMoveAside, AFileFailingOnlyItsQuickCheckIsMovedAside) {
    TempFolder t;
    const std::string db = t.File(SqliteStore::FileName);
    {
        SqliteStore store(t.Path(), {StoreDurability::Normal});
        for (int i = 0; i < 2000; ++i) store.SetString("key" + std::to_string(i), std::string(200, 'v'));
        store.Checkpoint();
    }
    // With no log left, all rows are in the main file, and no later replay can put the garbled
    // page back.
    ASSERT_FALSE(fs::exists(db + "-wal"));
    // Garble one page in the middle of the table: the file opens and its schema reads, only the
    // check sees the damage.
    std::string data = ReadWholeFile(db);
    // 2000 values of 200 bytes make about 400000 bytes, well over the 163840 asked for here, so
    // the page at offset 81920 lies inside the table's data.
    ASSERT_GT(data.size(), 40u * 4096);
    for (size_t i = 20 * 4096; i < 21 * 4096; ++i) data[i] = static_cast<char>(i * 131);
    WriteWholeFile(db, data);
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(raw, "SELECT name FROM sqlite_schema", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
    }
    // Must exist before the store is opened, since the error is logged during opening.
    LogCapture log;
    SqliteStore store(t.Path());
    ASSERT_NE(store.movedAsidePath(), "");
    EXPECT_TRUE(log.Contains(LogType::Error, "quick check"));
    // The damaged file is kept byte for byte, so its contents can still be examined.
    EXPECT_EQ(ReadWholeFile(store.movedAsidePath()), data);
    EXPECT_FALSE(store.HasKey("key1"));
}

// Runs once with the main names taken and once with just the names of their logs taken; a name
// whose log name is in use must be passed over as well.
TEST(StoreMoveAside, NamesAlreadyTakenAreNeverOverwritten) {
    for (const char* taken : {"", "-wal"}) {
        SCOPED_TRACE(std::string("taken: name") + taken);
        TempFolder t;
        const std::string db = t.File(SqliteStore::FileName);
        WriteWholeFile(db, Garbage());
        // Every name the next few seconds could give is in use already.
        std::set<std::string> occupied;
        const std::time_t now = std::time(nullptr);
        // Covers the current second and the three after it, as the clock may tick before the store
        // picks its name.
        for (int s = 0; s < 4; ++s) {
            const std::string name = AsideName(db, now + s) + taken;
            // Each file holds its own name, so the last check notices an overwritten file as well
            // as one swapped with another.
            WriteWholeFile(name, "earlier " + name);
            occupied.insert(name);
        }
        SqliteStore store(t.Path());
        const std::string aside = store.movedAsidePath();
        ASSERT_NE(aside, "");
        EXPECT_EQ(occupied.count(aside), 0u);
        EXPECT_EQ(occupied.count(aside + "-wal"), 0u);
        EXPECT_EQ(ReadWholeFile(aside), Garbage());
        for (const std::string& name : occupied) EXPECT_EQ(ReadWholeFile(name), "earlier " + name);
    }
}

// A log left behind would lie beside the new database under the name SQLite expects for it. The
// log and index must therefore move along, under the new name of the main file.
TEST(StoreMoveAside, TheLogAndIndexFilesGoWithTheDamagedFile) {
    TempFolder t;
    const std::string db = t.File(SqliteStore::FileName);
    WriteWholeFile(db, Garbage());
    WriteWholeFile(db + "-wal", "an old log");
    WriteWholeFile(db + "-shm", "an old index");
    {
        SqliteStore store(t.Path());
        const std::string aside = store.movedAsidePath();
        ASSERT_NE(aside, "");
        EXPECT_EQ(ReadWholeFile(aside + "-wal"), "an old log");
        EXPECT_EQ(ReadWholeFile(aside + "-shm"), "an old index");
        EXPECT_TRUE(store.SetInt("fresh", 1));
        // Read while the store is open, since SQLite normally deletes the log when the last
        // connection closes.
        EXPECT_NE(ReadWholeFile(db + "-wal"), "an old log");
    }
    // The replacement is a sound database: it opens without another move and still holds the
    // value.
    SqliteStore again(t.Path());
    EXPECT_EQ(again.movedAsidePath(), "");
    EXPECT_EQ(again.GetInt("fresh", 0), 1);
}

// An existence check that follows links reports nothing here, yet the name is taken and its target
// cannot be created, because the folder is missing. The store has to move the link itself and put
// a real file in its place.
TEST(StoreMoveAside, ADanglingLinkInPlaceOfTheFileIsMovedAside) {
    TempFolder t;
    const std::string db = t.File(SqliteStore::FileName);
    const std::string nowhere = t.File("missing-folder/store.db");
    fs::create_symlink(nowhere, db);
    {
        SqliteStore store(t.Path());
        ASSERT_TRUE(store.isPersistent());
        const std::string aside = store.movedAsidePath();
        ASSERT_NE(aside, "");
        // The link was renamed, not followed or copied, so it still names the same target.
        EXPECT_TRUE(fs::is_symlink(aside));
        EXPECT_EQ(fs::read_symlink(aside), nowhere);
        EXPECT_FALSE(fs::is_symlink(db));
        EXPECT_TRUE(store.SetInt("fresh", 1));
    }
    EXPECT_FALSE(fs::exists(nowhere)) << "nothing was written through the link";
}

} // namespace
