#pragma once
// The persistent key-value store (the phone's player preferences): integer, float and text values
// by key. Keys are used verbatim and case-sensitively. Reading an absent key, or a key holding
// another kind than the one asked for, yields the caller's default. Every write is durable when
// it returns. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Engine {

enum class StoreValueKind { None, Int, Float, Text };

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    // 32-bit reads: a stored integer outside the int range reads as the default.
    virtual int GetInt(const std::string& key, int defaultValue) const = 0;
    virtual std::int64_t GetInt64(const std::string& key, std::int64_t defaultValue) const = 0;
    virtual float GetFloat(const std::string& key, float defaultValue) const = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue) const = 0;

    // Writing a key replaces its value and its kind. Returns false (after logging) when the write
    // could not be made durable.
    virtual bool SetInt(const std::string& key, std::int64_t value) = 0;
    virtual bool SetFloat(const std::string& key, float value) = 0;
    virtual bool SetString(const std::string& key, const std::string& value) = 0;

    virtual bool HasKey(const std::string& key) const = 0;
    virtual StoreValueKind KindOf(const std::string& key) const = 0;
    virtual bool DeleteKey(const std::string& key) = 0;
    virtual bool DeleteAll() = 0;

    // Makes sure everything written so far is on disk (the writes already are when the store runs
    // with full durability; otherwise this syncs). Inside a batch it leaves that to the commit.
    virtual bool Flush() = 0;
    bool Save() { return Flush(); }

    // A batch: the writes from BeginBatch() to its CommitBatch() reach the file as one commit, so
    // a kill leaves all of them or none. Batches nest; only the outermost CommitBatch() commits,
    // and a CommitBatch() without an open batch does nothing. Reads see the batch's writes. A
    // store without batches keeps every write its own commit (both calls answer false).
    virtual bool BeginBatch() { return false; }
    virtual bool CommitBatch() { return false; }
    // Open batches (0: none), and how many outermost batches were ever begun.
    virtual int batchDepth() const { return 0; }
    virtual std::uint64_t batchesBegun() const { return 0; }
    // Commits whatever batches are open (an exit, or a batch its owner never closed).
    void CommitOpenBatches();

    // Moves written pages from the write-ahead log into the main file. Call at idle moments
    // (every few seconds from a frame hook, on going to the background, on quit): writes never
    // do it, so they never stall a frame.
    virtual bool Checkpoint() = 0;
    // For a frame hook: checkpoints when intervalSeconds have passed since the last idle
    // checkpoint (by the caller's clock, e.g. real time since start-up). True when it ran. A
    // batch still open at two such moments in a row has been left open: it is committed then
    // (logged), so it never holds back the writes that follow it.
    bool IdleCheckpoint(double nowSeconds, double intervalSeconds = 5.0);

    // The process-wide store the game uses. Opened on first use in DataFolder::path()
    // (store.db) unless SetDefault/UseFolderForDefault chose otherwise.
    static KeyValueStore& Default();
    // Whether the default store is open now; asking does not open it.
    static bool isDefaultOpen();
    // Replaces the default store (tests: a store in a temp folder). Null closes it; the next
    // Default() opens the data folder's store again.
    static void SetDefault(std::unique_ptr<KeyValueStore> store);
    // Opens the default store in this folder (created when missing).
    static void UseFolderForDefault(const std::string& folder);

private:
    double _lastIdleCheckpoint = 0;
    bool _idleCheckpointRan = false;
    std::uint64_t _batchAtLastIdle = 0; // the outermost batch open at the last idle moment (0: none)
};

// How hard a write waits for the disk.
//  Full:   every commit syncs the log; a write survives a kill and a power loss. Default.
//  Normal: commits reach the OS but are not synced; a write survives a kill of the game but
//          not a power loss; Flush() syncs.
enum class StoreDurability { Full, Normal };

struct SqliteStoreOptions {
    StoreDurability durability = StoreDurability::Full;
    // How long a write waits for another connection's write on the same file.
    int busyTimeoutMs = 2000;
    // Safety net when the application never calls Checkpoint(): past this many pages in the
    // write-ahead log a write checkpoints anyway (logged once).
    int walPageLimit = 20000;
};

// The store on an SQLite file in write-ahead-log mode. A file that is not a database, fails its
// quick check or cannot be opened is moved aside (renamed with a timestamp suffix, never
// deleted) and a fresh one is started; if even that fails the store runs in memory and says so.
// A batch is one SQLite transaction; closing the store commits a batch left open.
class SqliteStore final : public KeyValueStore {
public:
    static constexpr const char* FileName = "store.db";

    // Opens <folder>/store.db, creating the folder when missing.
    explicit SqliteStore(const std::string& folder, SqliteStoreOptions options = {});
    // Opens the database at this exact file path.
    static std::unique_ptr<SqliteStore> OpenFile(const std::string& filePath, SqliteStoreOptions options = {});
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int GetInt(const std::string& key, int defaultValue) const override;
    std::int64_t GetInt64(const std::string& key, std::int64_t defaultValue) const override;
    float GetFloat(const std::string& key, float defaultValue) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue) const override;
    bool SetInt(const std::string& key, std::int64_t value) override;
    bool SetFloat(const std::string& key, float value) override;
    bool SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    StoreValueKind KindOf(const std::string& key) const override;
    bool DeleteKey(const std::string& key) override;
    bool DeleteAll() override;
    bool Flush() override;
    bool BeginBatch() override;
    bool CommitBatch() override;
    int batchDepth() const override;
    std::uint64_t batchesBegun() const override;
    // Checkpoints wait while a batch is open.
    bool Checkpoint() override;

    // The database file ("" when running in memory).
    const std::string& filePath() const;
    bool isPersistent() const;
    // Where a damaged file was moved at open ("" when none was).
    const std::string& movedAsidePath() const;
    // Pages in the write-ahead log not yet checkpointed.
    int pendingLogPages() const;
    // Called after each commit is in the file, with the write lock released (a test reads the
    // stored game there through another connection). Empty to stop.
    void SetCommitListener(std::function<void()> listener);

private:
    struct Impl;
    struct FileTag {};
    SqliteStore(FileTag, const std::string& filePath, SqliteStoreOptions options);
    std::unique_ptr<Impl> _impl;
};

} // namespace Engine
