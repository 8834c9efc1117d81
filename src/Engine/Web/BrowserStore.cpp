/*
 * Puts a forwarding file layer between SQLite and its default one so that changes to database
 * files raise a single flag, and hands the copying itself to the page. Install has to run before
 * the store is opened, because a connection keeps the layer it was opened with. From then on
 * SQLite calls the functions below, which pass the work to the default layer and set the flag
 * where file contents or the set of files may change. SyncIfDirty reads that flag later and, if it
 * is set, goes through SyncNow, which clears it and calls the page's velkSync.
 */
#include "Engine/Web/BrowserStore.h"

#include "Engine/Base/Log.h"

#include <emscripten.h>
#include <sqlite3.h>

#include <cstring>

namespace {

// Set before the real operation runs and whatever its result, so a failed write costs at most one
// needless copy, while a partly done one is still copied.
bool g_dirty = false;

// The page's side: one FS.syncfs at a time; a request while one runs is remembered and run after.
// JavaScript inside: the formatter would split its === and !==.
// clang-format off
EM_JS(void, velk_start_sync, (), {
    if (typeof Module.velkSync === 'function') Module.velkSync();
});
// clang-format on

// A thin SQLite file layer over the default one: every write, truncation or deletion marks the
// folder dirty; everything else is passed through unchanged.
sqlite3_vfs g_vfs;
// The layer that does the real file work. Null until Install has found it, which also makes it the
// sign that Install has already run.
sqlite3_vfs* g_base = nullptr;

// SQLite allocates this block itself, szOsFile bytes for each open file. The real file object has
// a size known only at run time, so it lives in its own allocation.
struct ShimFile {
    sqlite3_file base; // must be first: SQLite sees a ShimFile as a sqlite3_file
    // Allocated in Open and freed in Close, or in Open itself when opening fails.
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f)->real; }

// Closes the real file before freeing its memory. The ShimFile is not freed here, since SQLite
// owns that block.
int Close(sqlite3_file* f) {
    sqlite3_file* real = Real(f);
    int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
    sqlite3_free(real);
    return rc;
}
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 off) { return Real(f)->pMethods->xRead(Real(f), p, n, off); }
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
    g_dirty = true;
    return Real(f)->pMethods->xWrite(Real(f), p, n, off);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    g_dirty = true;
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), off, n, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), off, p); }

// Static storage, because an open file keeps a pointer to its table until it is closed.
sqlite3_io_methods g_methods[4]; // one per io_methods version the real file layer reports

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<ShimFile*>(file);
    // SQLite calls xClose after a failed open only if pMethods is set. Leaving it null until the
    // end keeps Close away from a file whose real part is missing.
    shim->base.pMethods = nullptr;
    shim->real = static_cast<sqlite3_file*>(sqlite3_malloc(g_base->szOsFile));
    if (!shim->real) return SQLITE_NOMEM;
    // Zeroed so that pMethods reads as null below if the real open fails before setting it.
    std::memset(shim->real, 0, static_cast<size_t>(g_base->szOsFile));
    int rc = g_base->xOpen(g_base, name, shim->real, flags, outFlags);
    if (rc != SQLITE_OK || !shim->real->pMethods) {
        // A failed open may still have methods to close with (SQLite's own rule).
        if (shim->real->pMethods) shim->real->pMethods->xClose(shim->real);
        sqlite3_free(shim->real);
        shim->real = nullptr;
        return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
    }
    const int version = shim->real->pMethods->iVersion;
    // The version picks the slot, clamped to 0..3: version 1 uses slot 1, and a version 5 would
    // use slot 3. Files of the same version share a slot and write the same contents into it.
    sqlite3_io_methods& m = g_methods[version < 0 ? 0 : (version > 3 ? 3 : version)];
    // The entries for shared memory and mapped pages stay null below versions 2 and 3, because the
    // real method table has no such members there to forward to.
    m = sqlite3_io_methods{version,
                           &Close,
                           &Read,
                           &Write,
                           &Truncate,
                           &Sync,
                           &FileSize,
                           &Lock,
                           &Unlock,
                           &CheckReservedLock,
                           &FileControl,
                           &SectorSize,
                           &DeviceCharacteristics,
                           version >= 2 ? &ShmMap : nullptr,
                           version >= 2 ? &ShmLock : nullptr,
                           version >= 2 ? &ShmBarrier : nullptr,
                           version >= 2 ? &ShmUnmap : nullptr,
                           version >= 3 ? &Fetch : nullptr,
                           version >= 3 ? &Unfetch : nullptr};
    // Opening with this flag can create an empty file without any write, and that too changes the
    // folder. It is set even if the file was already there.
    if (flags & SQLITE_OPEN_CREATE) g_dirty = true;
    shim->base.pMethods = &m;
    return SQLITE_OK;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    g_dirty = true;
    return g_base->xDelete(g_base, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return g_base->xAccess(g_base, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return g_base->xFullPathname(g_base, name, n, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return g_base->xDlOpen(g_base, name); }
void DlError(sqlite3_vfs*, int n, char* out) { g_base->xDlError(g_base, n, out); }
void (*DlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return g_base->xDlSym(g_base, h, sym); }
void DlClose(sqlite3_vfs*, void* h) { g_base->xDlClose(g_base, h); }
int Randomness(sqlite3_vfs*, int n, char* out) { return g_base->xRandomness(g_base, n, out); }
int Sleep(sqlite3_vfs*, int us) { return g_base->xSleep(g_base, us); }
int CurrentTime(sqlite3_vfs*, double* out) { return g_base->xCurrentTime(g_base, out); }
int GetLastError(sqlite3_vfs*, int n, char* out) {
    return g_base->xGetLastError ? g_base->xGetLastError(g_base, n, out) : 0;
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return g_base->xCurrentTimeInt64(g_base, out); }

} // namespace

namespace Engine::Web::BrowserStore {

void Install() {
    // A second run would find this layer as the default and make it its own base, so each call
    // would forward to itself without end.
    if (g_base) return;
    if (sqlite3_initialize() != SQLITE_OK) return;
    g_base = sqlite3_vfs_find(nullptr);
    if (!g_base) {
        Log::Error("Store: no SQLite file layer; the browser copy of the store will not follow writes");
        return;
    }
    g_vfs = sqlite3_vfs{};
    // Capped at 2 because the system call members that version 3 adds are not filled in here.
    g_vfs.iVersion = g_base->iVersion < 2 ? g_base->iVersion : 2;
    g_vfs.szOsFile = sizeof(ShimFile);
    g_vfs.mxPathname = g_base->mxPathname;
    g_vfs.zName = "velk-browser";
    g_vfs.xOpen = &Open;
    g_vfs.xDelete = &Delete;
    g_vfs.xAccess = &Access;
    g_vfs.xFullPathname = &FullPathname;
    g_vfs.xDlOpen = &DlOpen;
    g_vfs.xDlError = &DlError;
    g_vfs.xDlSym = &DlSym;
    g_vfs.xDlClose = &DlClose;
    g_vfs.xRandomness = &Randomness;
    g_vfs.xSleep = &Sleep;
    g_vfs.xCurrentTime = &CurrentTime;
    g_vfs.xGetLastError = &GetLastError;
    // A version 1 layer has no such member, so it is offered only when the base has it.
    g_vfs.xCurrentTimeInt64 = g_base->iVersion >= 2 ? &CurrentTimeInt64 : nullptr;
    // The 1 makes this layer the default, so connections that name no layer go through it.
    if (sqlite3_vfs_register(&g_vfs, 1) != SQLITE_OK) Log::Error("Store: cannot register the browser file layer");
}

void SyncIfDirty() {
    if (!g_dirty) return;
    SyncNow();
}

void SyncNow() {
    // Cleared before the copy starts, so a write made while the copy is running sets it again and
    // leads to another one.
    g_dirty = false;
    velk_start_sync();
}

bool isDirty() { return g_dirty; }

} // namespace Engine::Web::BrowserStore
