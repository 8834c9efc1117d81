/*
 * Exercises a typed key-value store kept in an SQLite file, and the lock that gives one process a
 * data folder. Most tests write through one SqliteStore, let its scope close it and read through
 * another on the same temporary folder, so what they see has been through the file. Others go
 * around the store, with a raw SQLite connection, overwritten bytes or a forked child that kills
 * itself, and then check what the next opening makes of it. Where messages matter, a LogCapture is
 * set up before the step that should log. The batch tests add a second connection to show when
 * writes become visible outside.
 */
#include "Engine/Services/KeyValueStore.h"
#include "Engine/Base/Clock.h"
#include "Engine/Base/Log.h"
#include "Engine/Services/InstanceLock.h"

#include "Support/TempFolder.h"

#include <climits>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Engine;
using Support::ReadWholeFile;
using Support::TempFolder;
using Support::WriteWholeFile;
namespace fs = std::filesystem;

namespace {

// Path of the file the store opens in that folder, for tests that go behind its back; the "-wal"
// and "-shm" names are built from it too.
std::string DbPath(const TempFolder& t) { return t.File(SqliteStore::FileName); }

TEST(KeyValueStore, EachKindRoundTripsAcrossReopen) {
    TempFolder t;
    // Keys that would break SQL built from text, and the game's own key shape.
    const std::vector<std::string> keys = {
        "__scoreSavedData_1_2_0", "'; DROP TABLE kv; --", "", "key with spaces", "%_*?", "ключ-日本", "Key", "key"};
    // The four lists are matched by index and must stay eight long: keys[6], "Key", gets -99 and
    // keys[7], "key", gets 1.
    const std::vector<std::int64_t> ints = {0, -1, INT_MAX, INT_MIN, 7, 42, -99, 1};
    // Includes the largest finite float, the smallest denormal and infinity, where a detour
    // through decimal text or a range check could go wrong.
    const std::vector<float> floats = {0.0f, -0.5f, 3.4028235e38f, 1e-45f, std::numeric_limits<float>::infinity(),
                                       0.1f, 60.0f, -1e-7f};
    const std::vector<std::string> texts = {"",
                                            "plain",
                                            "line\nbreak\ttab",
                                            "quote ' and \"",
                                            "ünïcödé 🀄",
                                            std::string("nul\0inside", 10),
                                            std::string(5000, 'x'),
                                            "1,2,3,-1,-1"};
    {
        SqliteStore store(t.Path());
        ASSERT_TRUE(store.isPersistent());
        for (size_t i = 0; i < keys.size(); ++i) {
            // The prefix lets one key hold three kinds at once; without it each write would
            // replace the one before.
            ASSERT_TRUE(store.SetInt("i" + keys[i], ints[i]));
            ASSERT_TRUE(store.SetFloat("f" + keys[i], floats[i]));
            ASSERT_TRUE(store.SetString("t" + keys[i], texts[i]));
        }
    }
    SqliteStore store(t.Path());
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE("key \"" + keys[i] + "\"");
        // 12345 is in neither number list, so a key that was lost cannot pass by reading its
        // default.
        EXPECT_EQ(store.GetInt("i" + keys[i], 12345), ints[i]);
        const float f = store.GetFloat("f" + keys[i], 12345.0f);
        // Compares bits, because == would take 0.0 and -0.0 for the same value.
        EXPECT_EQ(std::memcmp(&f, &floats[i], sizeof f), 0) << f << " vs " << floats[i];
        EXPECT_EQ(store.GetString("t" + keys[i], "default"), texts[i]);
        EXPECT_EQ(store.KindOf("i" + keys[i]), StoreValueKind::Int);
        EXPECT_EQ(store.KindOf("f" + keys[i]), StoreValueKind::Float);
        EXPECT_EQ(store.KindOf("t" + keys[i]), StoreValueKind::Text);
    }
    // Case matters: "Key" and "key" were two entries.
    EXPECT_EQ(store.GetInt("iKey", 0), -99);
    EXPECT_EQ(store.GetInt("ikey", 0), 1);
}

TEST(KeyValueStore, AbsentKeyAndKindMismatchYieldTheDefault) {
    TempFolder t;
    SqliteStore store(t.Path());
    store.SetInt("int", 5);
    store.SetFloat("float", 2.5f);
    store.SetString("text", "hello");
    store.SetString("digits", "17"); // text that looks like a number is still text
    // 2^40 is 1,099,511,627,776, far past the 2,147,483,647 an int can hold, so GetInt64 returns
    // it and GetInt gives the default.
    store.SetInt("wide", std::int64_t{1} << 40);

    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        const char* asText;
    };
    // -1, -1.0f and "dflt" are the defaults passed in the loop, so in this table they mean that
    // the read was turned down. An int is not converted for GetFloat either: "int" gives -1.0f,
    // not 5.0f.
    const Case cases[] = {
        {"int", 5, -1.0f, "dflt"},     {"float", -1, 2.5f, "dflt"}, {"text", -1, -1.0f, "hello"},
        {"digits", -1, -1.0f, "17"},   {"wide", -1, -1.0f, "dflt"}, // beyond 32 bits: not an int for GetInt
        {"absent", -1, -1.0f, "dflt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(store.GetFloat(c.key, -1.0f), c.asFloat);
        EXPECT_EQ(store.GetString(c.key, "dflt"), c.asText);
    }
    EXPECT_EQ(store.GetInt64("wide", 0), std::int64_t{1} << 40);
    EXPECT_TRUE(store.HasKey("text"));
    EXPECT_FALSE(store.HasKey("absent"));
    EXPECT_EQ(store.KindOf("absent"), StoreValueKind::None);
}

// A store whose values are all of the wrong kind (edited, or written by something else) reads the
// defaults and says so: one line per key, however often the key is read.
TEST(KeyValueStore, AValueOfTheWrongKindIsSaidOncePerKey) {
    TempFolder t;
    SqliteStore store(t.Path());
    store.SetString("__scoreSavedData", "lots");
    store.SetInt("LastStylePlayed", 3);
    // Starts after the two writes, so the count below covers the reads alone.
    LogCapture log;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(store.GetInt("__scoreSavedData", 7), 7);
        EXPECT_EQ(store.GetString("LastStylePlayed", "Classic"), "Classic");
    }
    EXPECT_EQ(store.GetInt("absent", 1), 1);
    // Five rounds make ten mismatched reads but two lines, and the absent key adds none: a missing
    // value is no mismatch.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(
        log.Contains(LogType::Warning, "Store: \"__scoreSavedData\" holds text, not an integer; reading the default"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "Store: \"LastStylePlayed\" holds an integer, not text"));
}

// Another program (or damage) can leave any SQLite value under a key: each reads back as its own
// kind when it fits, and as the default otherwise.
TEST(KeyValueStore, ValuesWrittenByOthersReadBackSafely) {
    TempFolder t;
    {
        // The first opening creates the kv table that the raw INSERT below needs, and closes
        // before the other connection starts.
        SqliteStore store(t.Path());
        store.SetInt("made", 1);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath(t).c_str(), &db), SQLITE_OK);
    // SQLite reads 9e999 as infinity, since it is too large for a double. char(0) puts a NUL in
    // the middle of a text, which must not cut it short when read.
    const char* sql =
        "INSERT OR REPLACE INTO kv VALUES('huge', 1e300), ('tiny', -1e300), ('inf', 9e999), ('ninf', -9e999),"
        "('fmax', 3.4028234663852886e38), ('small', 1e-50), ('null', NULL), ('blob', x'00ff'),"
        "('int64max', 9223372036854775807), ('int64min', -9223372036854775808), ('nul', 'a' || char(0) || 'b')";
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);

    SqliteStore store(t.Path());
    struct Case {
        const char* key;
        float asFloat;
        int asInt;
        std::string asText;
    };
    // 1e300 is finite but beyond a float's range of about 3.4e38, so it gives the default, while a
    // stored infinity is passed on. 1e-50 is too small for a float and becomes 0.0f, not the
    // default. The 64-bit limits fit neither GetInt nor, being integers, GetFloat.
    const Case cases[] = {
        {"huge", -1.0f, -1, "dflt"},
        {"tiny", -1.0f, -1, "dflt"},
        {"inf", std::numeric_limits<float>::infinity(), -1, "dflt"}, // as a float may hold it
        {"ninf", -std::numeric_limits<float>::infinity(), -1, "dflt"},
        {"fmax", std::numeric_limits<float>::max(), -1, "dflt"},
        {"small", 0.0f, -1, "dflt"},
        {"null", -1.0f, -1, "dflt"},
        {"blob", -1.0f, -1, "dflt"},
        {"int64max", -1.0f, -1, "dflt"},
        {"int64min", -1.0f, -1, "dflt"},
        {"nul", -1.0f, -1, std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.GetFloat(c.key, -1.0f), c.asFloat);
        EXPECT_EQ(store.GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(store.GetString(c.key, "dflt"), c.asText);
    }
}

TEST(KeyValueStore, WritingAKeyReplacesValueAndKind) {
    TempFolder t;
    SqliteStore store(t.Path());
    store.SetInt("k", 3);
    store.SetString("k", "now text");
    // The old 3 must not shine through: one key has one value of one kind, so the integer is gone
    // once text is written.
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_EQ(store.GetString("k", ""), "now text");
    store.SetFloat("k", 1.5f);
    EXPECT_EQ(store.KindOf("k"), StoreValueKind::Float);
    EXPECT_EQ(store.GetString("k", "d"), "d");
}

TEST(KeyValueStore, NaNIsRefusedAndKeepsTheOldValue) {
    TempFolder t;
    SqliteStore store(t.Path());
    LogCapture log;
    store.SetFloat("f", 1.0f);
    // SQLite stores a bound NaN as NULL, which would read back as the default, so the write has to
    // be refused before it replaces 1.0.
    EXPECT_FALSE(store.SetFloat("f", std::nanf("")));
    EXPECT_EQ(store.GetFloat("f", 0.0f), 1.0f);
    EXPECT_TRUE(log.Contains(LogType::Error, "NaN"));
}

TEST(KeyValueStore, DeleteKeyAndDeleteAll) {
    TempFolder t;
    {
        SqliteStore store(t.Path());
        store.SetInt("a", 1);
        store.SetString("b", "two");
        store.SetFloat("c", 3.0f);
        EXPECT_TRUE(store.DeleteKey("a"));
        // True means the key is absent afterwards, not that a row was removed.
        EXPECT_TRUE(store.DeleteKey("never-there"));
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("a", 9), 9);
        EXPECT_EQ(store.GetString("b", ""), "two");
    }
    {
        SqliteStore store(t.Path());
        EXPECT_FALSE(store.HasKey("a")); // the delete was durable too
        EXPECT_TRUE(store.DeleteAll());
        for (const char* k : {"a", "b", "c"}) EXPECT_FALSE(store.HasKey(k)) << k;
        // A write after DeleteAll shows that the table itself is still there; the third opening
        // then finds this key and none of the old ones.
        EXPECT_TRUE(store.SetInt("after", 1));
    }
    SqliteStore store(t.Path());
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetInt("after", 0), 1);
}

// A child process writes and kills itself with SIGKILL the moment the write returns; the parent
// must find the value and an intact file.
TEST(KeyValueStore, WriteSurvivesAKillRightAfterItReturns) {
    // A killed process loses its own memory but not what it has already handed to the kernel, so
    // the value must survive under both settings. A power cut is not what this tests.
    for (StoreDurability durability : {StoreDurability::Full, StoreDurability::Normal}) {
        SCOPED_TRACE(durability == StoreDurability::Full ? "full" : "normal");
        TempFolder t;
        for (int round = 0; round < 3; ++round) {
            // The parent has no store open here: the one made further down closes at the end of
            // its round. An SQLite connection must not be carried across a fork.
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                SqliteStore store(t.Path(), {durability});
                // The numbers differ by round, so a value left from an earlier one cannot pass:
                // round 2 writes 200 to 249 and the parent then expects 249.
                for (int i = 0; i < 50; ++i) store.SetInt("counter", round * 100 + i);
                // The kill that follows runs no destructor, so the store gets no chance to flush,
                // checkpoint or close.
                store.SetString("last", "round " + std::to_string(round));
                ::kill(::getpid(), SIGKILL);
                ::_exit(3); // not reached
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            // Exit code 3 or a crash of another kind would mean that the child did not die where
            // the test wants it to.
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            LogCapture log;
            SqliteStore store(t.Path(), {durability});
            // An empty path means the file was opened as it stood, not replaced by a fresh one.
            EXPECT_EQ(store.movedAsidePath(), "");
            EXPECT_FALSE(log.Contains(LogType::Error, "damaged"));
            EXPECT_EQ(store.GetInt("counter", -1), round * 100 + 49);
            EXPECT_EQ(store.GetString("last", ""), "round " + std::to_string(round));
        }
    }
}

// Builds a store file with real content and returns its bytes, leaving the file in place for the
// caller to overwrite. 400 texts of 300 characters make at least 120,000 bytes, so the damage done
// by the callers hits many pages.
std::string MakeRealStoreFile(const TempFolder& t) {
    {
        SqliteStore store(t.Path());
        for (int i = 0; i < 400; ++i)
            store.SetString("key" + std::to_string(i), std::string(300, static_cast<char>('a' + i % 26)));
        // Moves the logged pages into the main file, the one file that is read back below.
        store.Checkpoint();
    }
    return ReadWholeFile(DbPath(t));
}

// Each case plants its damage and opens the store twice. The first opening must move the old
// content aside unchanged and start empty; the second must find the fresh store healthy and move
// nothing.
TEST(KeyValueStore, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        std::function<void(const TempFolder&)> damage;
    };
    const Case cases[] = {
        {"garbage",
         [](const TempFolder& t) { WriteWholeFile(DbPath(t), std::string(4096, '\x5a') + "not a database"); }},
        {"header then garbage",
         [](const TempFolder& t) {
             std::string data = MakeRealStoreFile(t);
             // The first 100 bytes are SQLite's file header and stay intact, so the file still
             // looks like a database when opened. From there bytes 100, 107, 114 and so on are
             // changed; XOR with a nonzero value cannot leave a byte as it was.
             for (size_t i = 100; i < data.size(); i += 7) data[i] = static_cast<char>(data[i] ^ 0xA5);
             WriteWholeFile(DbPath(t), data);
         }},
        {"truncated",
         [](const TempFolder& t) {
             std::string data = MakeRealStoreFile(t);
             // The header survives but describes about three times as many pages as the file now
             // has.
             WriteWholeFile(DbPath(t), data.substr(0, data.size() / 3));
         }},
        {"a folder in its place", [](const TempFolder& t) { fs::create_directory(DbPath(t)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder t;
        c.damage(t);
        // A folder has no bytes to compare, so for that case the test checks just that it was
        // moved.
        const bool wasFile = fs::is_regular_file(DbPath(t));
        // Read before the store opens, because opening moves the file away.
        const std::string before = wasFile ? ReadWholeFile(DbPath(t)) : std::string();
        LogCapture log;
        {
            SqliteStore store(t.Path());
            ASSERT_TRUE(store.isPersistent());
            ASSERT_NE(store.movedAsidePath(), "");
            EXPECT_TRUE(log.Contains(LogType::Error, "damaged"));
            EXPECT_TRUE(log.Contains(store.movedAsidePath()));
            EXPECT_TRUE(fs::exists(store.movedAsidePath()));
            if (wasFile) {
                EXPECT_EQ(ReadWholeFile(store.movedAsidePath()), before);
            }
            // Two of the cases did hold key1 before the damage; the fresh store starts empty
            // instead of salvaging rows.
            EXPECT_FALSE(store.HasKey("key1"));
            EXPECT_TRUE(store.SetInt("fresh", 1));
        }
        // Drops the first opening's messages, so that a "damaged" found below could come from the
        // second alone.
        log.Clear();
        SqliteStore again(t.Path());
        EXPECT_EQ(again.movedAsidePath(), "");
        EXPECT_EQ(again.GetInt("fresh", 0), 1);
        EXPECT_FALSE(log.Contains(LogType::Error, "damaged"));
    }
}

// A game killed after a commit leaves its write-ahead log; if the main file is then found
// damaged, the log and the shared-memory file are kept beside it byte for byte.
TEST(KeyValueStore, ALeftoverLogIsMovedAsideWithTheDamagedFileUnchanged) {
    // The expected name further down holds a date and time written in UTC; fixing the zone keeps
    // it the same on a machine set to local time. The setting lasts for the rest of the process.
    setenv("TZ", "UTC", 1);
    tzset();
    struct Case {
        const char* name;
        // What the main file is overwritten with. SQLite by itself takes an empty file for a new
        // database, and "short" is 15 bytes, one less than the 16 of its signature; with a log
        // beside them both must count as damaged.
        std::string main;
    } cases[] = {
        {"garbage", std::string(5000, '\x3c')},
        {"empty", std::string()},
        {"short", std::string("SQLite format 3")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder t;
        {
            SqliteStore store(t.Path());
            // Leaves a complete main file first, so that what the child does afterwards is an
            // ordinary write to an existing store.
            store.SetInt("before", 1);
            store.Checkpoint();
        }
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SqliteStore store(t.Path());
            // This commit stays in the "-wal" file, because the kill prevents the clean close at
            // which SQLite normally folds the log into the main file and removes it.
            store.SetString("row", "committed by the killed game");
            ::kill(::getpid(), SIGKILL);
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(fs::exists(DbPath(t) + "-wal"));
        ASSERT_GT(fs::file_size(DbPath(t) + "-wal"), 0u);
        WriteWholeFile(DbPath(t), c.main);
        // Both side files are copied now, since opening the store below moves them.
        const std::string wal = ReadWholeFile(DbPath(t) + "-wal");
        const bool hadShm = fs::exists(DbPath(t) + "-shm");
        const std::string shm = hadShm ? ReadWholeFile(DbPath(t) + "-shm") : std::string();

        // 1700000000 is 2023-11-14 22:13:20 UTC, which gives the suffix "20231114-221320". The
        // system clock returns right after the opening, before an ASSERT can leave the test with
        // the clock still fixed.
        Clock::SetForTesting(1700000000.0);
        LogCapture log;
        SqliteStore store(t.Path());
        Clock::UseSystemClock();
        ASSERT_TRUE(store.isPersistent());
        EXPECT_EQ(store.movedAsidePath(), DbPath(t) + ".damaged-20231114-221320");
        EXPECT_TRUE(log.Contains(LogType::Error, "damaged"));
        EXPECT_EQ(ReadWholeFile(store.movedAsidePath()), c.main);
        EXPECT_EQ(ReadWholeFile(store.movedAsidePath() + "-wal"), wal);
        if (hadShm) {
            EXPECT_EQ(ReadWholeFile(store.movedAsidePath() + "-shm"), shm);
        }
        // The row was committed, yet it must not turn up here: a log left under the old name could
        // be replayed into the fresh file.
        EXPECT_FALSE(store.HasKey("row"));
        EXPECT_TRUE(store.SetInt("fresh", 1));
    }
}

TEST(KeyValueStore, AnUnusableFolderFallsBackToMemory) {
    TempFolder t;
    // A path cannot lead through a regular file, so the folder cannot be created, not even by
    // root, whom mere permissions would not stop.
    WriteWholeFile(t.File("blocker"), "a file where the folder should be");
    LogCapture log;
    SqliteStore store(t.File("blocker/sub"));
    EXPECT_FALSE(store.isPersistent());
    EXPECT_TRUE(log.Contains(LogType::Error, "memory"));
    // Without a file the store still takes writes and answers reads for as long as it is open.
    EXPECT_TRUE(store.SetInt("k", 4));
    EXPECT_EQ(store.GetInt("k", 0), 4);
}

TEST(KeyValueStore, CheckpointsOnlyWhenAskedOrPastTheLimit) {
    TempFolder t;
    {
        SqliteStore store(t.Path());
        // Outside a batch each write is a commit of its own that adds to the log, so a hundred of
        // them leave well over 50 pages.
        for (int i = 0; i < 100; ++i) store.SetInt(std::string("k").append(std::to_string(i)), i);
        EXPECT_GT(store.pendingLogPages(), 50); // writes never checkpoint by themselves
        EXPECT_TRUE(store.Checkpoint());
        EXPECT_EQ(store.pendingLogPages(), 0);
        EXPECT_EQ(store.GetInt("k99", 0), 99);
    }
    LogCapture log;
    SqliteStoreOptions options;
    options.walPageLimit = 20;
    SqliteStore store(t.Path(), options);
    for (int i = 0; i < 200; ++i) {
        store.SetInt("n", i);
        // One page of slack: with a limit of 20, the write that passes it may bring the log to 21
        // before the store has to checkpoint.
        ASSERT_LE(store.pendingLogPages(), options.walPageLimit + 1);
    }
    int warnings = 0;
    // The comparison yields 0 or 1, so this counts matching lines. 200 writes pass a limit of 20
    // several times, but the warning comes once.
    for (const LogLine& l : log.lines())
        warnings += l.type == LogType::Warning && l.text.find("checkpoint") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST(KeyValueStore, IdleCheckpointRunsOncePerInterval) {
    TempFolder t;
    SqliteStore store(t.Path());
    struct Step {
        double now;
        bool runs;
    };
    // The call at 100.0 merely starts the clock. 105.0 is five seconds later and runs, 107.0 is
    // two seconds after that and does not, 110.1 is 5.1 seconds after the last run and does.
    const Step steps[] = {{100.0, false}, {101.0, false}, {104.9, false}, {105.0, true},
                          {107.0, false}, {110.1, true},  {110.2, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.now);
        // A write before each call makes sure the log is not empty, so an empty log afterwards
        // proves that a checkpoint ran.
        store.SetInt("k", static_cast<int>(s.now * 10));
        ASSERT_GT(store.pendingLogPages(), 0);
        EXPECT_EQ(store.IdleCheckpoint(s.now), s.runs);
        EXPECT_EQ(store.pendingLogPages() == 0, s.runs);
    }
}

TEST(KeyValueStore, TwoConnectionsOnOneFileSeeEachOthersWrites) {
    TempFolder t;
    SqliteStore a(t.Path());
    SqliteStore b(t.Path());
    // The values change each round, so a connection that kept an old value would fail: in round 3
    // b must read 3 and a must read -3.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(a.SetInt("from-a", i));
        ASSERT_TRUE(b.SetInt("from-b", -i));
        EXPECT_EQ(b.GetInt("from-a", 100), i);
        EXPECT_EQ(a.GetInt("from-b", 100), -i);
    }
    // A checkpoint by one connection succeeds while the other is open and leaves that one's reads
    // correct.
    EXPECT_TRUE(a.Checkpoint());
    EXPECT_EQ(b.GetInt("from-a", 100), 19);
}

TEST(KeyValueStore, FlushAndSaveSucceedForBothDurabilities) {
    for (StoreDurability d : {StoreDurability::Full, StoreDurability::Normal}) {
        TempFolder t;
        SqliteStore store(t.Path(), {d});
        store.SetString("s", "v");
        EXPECT_TRUE(store.Flush());
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(store.GetString("s", ""), "v");
    }
}

TEST(KeyValueStoreBatch, OthersSeeABatchOnlyWhenItsOutermostCommitEnds) {
    TempFolder t;
    SqliteStore store(t.Path());
    SqliteStore other(t.Path(), {StoreDurability::Full, 0}); // a reader that never waits
    store.SetInt("score", 1);
    ASSERT_TRUE(store.BeginBatch());
    store.SetInt("score", 21);
    store.SetString("board", "1,2");
    store.DeleteKey("gone");
    ASSERT_TRUE(store.BeginBatch()); // a step inside a step
    store.SetFloat("time", 2.5f);
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(store.Checkpoint()); // waits for the commit, never fails the batch
    // Still 2: neither Flush nor Checkpoint has ended a level of the batch.
    EXPECT_EQ(store.batchDepth(), 2);
    // The inner commit brings the depth from 2 to 1 and makes nothing public; that is left to the
    // outermost one.
    EXPECT_TRUE(store.CommitBatch());
    // The batch's own reads see its writes; another connection sees none of them yet.
    EXPECT_EQ(store.GetInt("score", 0), 21);
    EXPECT_EQ(store.GetString("board", ""), "1,2");
    EXPECT_EQ(store.GetFloat("time", 0), 2.5f);
    // The reader gets the last committed value, 1 and not 21, and is not held up by the open
    // batch.
    EXPECT_EQ(other.GetInt("score", 0), 1);
    EXPECT_FALSE(other.HasKey("board"));
    EXPECT_TRUE(store.CommitBatch());
    EXPECT_EQ(store.batchDepth(), 0);
    EXPECT_EQ(other.GetInt("score", 0), 21);
    EXPECT_EQ(other.GetFloat("time", 0), 2.5f);
    // A commit without a batch does nothing, and later writes are their own commits again.
    EXPECT_FALSE(store.CommitBatch());
    store.SetInt("score", 41);
    EXPECT_EQ(other.GetInt("score", 0), 41);
    // BeginBatch succeeded twice, but the inner call joined the batch already open, so one was
    // begun.
    EXPECT_EQ(store.batchesBegun(), 1u);
}

TEST(KeyValueStoreBatch, AKillInsideABatchLeavesNoneOfItsWrites) {
    TempFolder t;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SqliteStore store(t.Path());
        // These two writes commit by themselves before the batch begins and must survive; of the
        // batch, neither 120 nor "best" may.
        store.SetInt("score", 100);
        store.SetString("board", "before");
        store.BeginBatch();
        store.SetInt("score", 120);
        store.SetInt("best", 120);
        ::kill(::getpid(), SIGKILL); // before the batch's board
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    SqliteStore store(t.Path());
    EXPECT_EQ(store.movedAsidePath(), "");
    EXPECT_EQ(store.GetInt("score", -1), 100);
    EXPECT_FALSE(store.HasKey("best"));
    EXPECT_EQ(store.GetString("board", ""), "before");
}

TEST(KeyValueStoreBatch, ABatchLeftOpenIsCommittedAtCloseOrAfterTwoIdleMoments) {
    TempFolder t;
    {
        LogCapture log;
        SqliteStore store(t.Path());
        // No CommitBatch follows, so it is left to the store's destructor to commit the write.
        store.BeginBatch();
        store.SetInt("left-open", 1);
    }
    {
        LogCapture log;
        SqliteStore store(t.Path());
        EXPECT_EQ(store.GetInt("left-open", 0), 1) << "closing the store commits it";
        // Idle moments every 5 s: a batch open at one of them may be a step under way; still
        // open at the next, it was forgotten.
        store.IdleCheckpoint(100.0); // starts the clock
        store.BeginBatch();
        store.SetInt("forgotten", 1);
        // The idle moment counts as run although a batch is open, and the batch lives on; the next
        // one, at 110.0, commits it and warns.
        EXPECT_TRUE(store.IdleCheckpoint(105.0));
        EXPECT_EQ(store.batchDepth(), 1);
        EXPECT_TRUE(store.IdleCheckpoint(110.0));
        EXPECT_EQ(store.batchDepth(), 0);
        EXPECT_TRUE(log.Contains(LogType::Warning, "left open"));
        SqliteStore other(t.Path());
        EXPECT_EQ(other.GetInt("forgotten", 0), 1);
        // Batches that open and close between idle moments are never cut short.
        store.BeginBatch();
        EXPECT_TRUE(store.IdleCheckpoint(115.0));
        store.CommitBatch();
        store.BeginBatch();
        EXPECT_TRUE(store.IdleCheckpoint(120.0));
        // A batch was open at 115.0 and one is open at 120.0, but not the same one. The store has
        // to tell them apart, or it would commit this step halfway.
        EXPECT_EQ(store.batchDepth(), 1);
        store.CommitBatch();
    }
}

TEST(KeyValueStore, DefaultStoreFollowsTheChosenFolder) {
    TempFolder t;
    KeyValueStore::UseFolderForDefault(t.Path());
    ASSERT_TRUE(KeyValueStore::Default().SetString("where", "temp"));
    KeyValueStore::SetDefault(nullptr);
    SqliteStore direct(t.Path());
    EXPECT_EQ(direct.GetString("where", ""), "temp");
    KeyValueStore::SetDefault(std::make_unique<SqliteStore>(t.Path()));
    EXPECT_EQ(KeyValueStore::Default().GetString("where", ""), "temp");
    // The default outlives this function and the folder does not, so the store is let go while its
    // folder still exists.
    KeyValueStore::SetDefault(nullptr);
}

// The lock is what keeps two games off one data folder; check it across processes.
TEST(InstanceLock, SecondGameOnTheFolderIsRefusedUntilTheFirstQuits) {
    TempFolder t;
    InstanceLock first;
    ASSERT_TRUE(first.Acquire(t.Path()));
    // Tries the lock from another process and reports through the exit code: 0 for acquired, 1 for
    // refused with the holder named, 2 for refused with some other message, and -1 if the child
    // did not exit normally. Leaving by _exit skips destructors, so the child's copy of the first
    // lock is not released on the way out.
    auto tryInChild = [&]() {
        const pid_t child = fork();
        if (child == 0) {
            // The fork gave the child its own memory, so this silences the expected refusal there
            // and leaves the parent's log alone.
            Log::SetStderr(false);
            InstanceLock second;
            const bool got = second.Acquire(t.Path());
            // Seen from the child, getppid() is the test process, the one that holds the lock.
            const bool namesHolder = second.error().find(std::to_string(getppid())) != std::string::npos &&
                                     second.error().find("Another game") != std::string::npos;
            ::_exit(got ? 0 : (namesHolder ? 1 : 2));
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(tryInChild(), 1); // refused, with a message naming the holder
    first.Release();
    EXPECT_EQ(tryInChild(), 0);
    // A killed holder leaves no stale lock behind.
    const pid_t holder = fork();
    if (holder == 0) {
        InstanceLock l;
        if (!l.Acquire(t.Path())) ::_exit(9);
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    // The holder must be dead before the next Acquire, or the two would race for the lock.
    waitpid(holder, &status, 0);
    InstanceLock after;
    EXPECT_TRUE(after.Acquire(t.Path())) << after.error();
}

} // namespace
