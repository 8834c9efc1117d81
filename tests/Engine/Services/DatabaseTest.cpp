// A layer's own database: values only ever bound, kept across openings, and a damaged file moved
// aside (kept, never deleted) for a fresh one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Engine/Base/Log.h"
#include "Engine/Services/Database.h"
#include "Support/TempFolder.h"

namespace {

using Engine::Database;
using Engine::SqlStatus;

TEST(Database, KeepsItsRowsAcrossOpeningsAndTakesValuesOnlyAsBound) {
    Support::TempFolder folder;
    const std::string file = folder.File("own.db");
    // The quote would end an SQL string literal and turn the rest into SQL; bound, it is plain
    // text and comes back unchanged.
    const std::string odd = "x'); DROP TABLE t;--";
    {
        // The connection closes with this scope, so the rows read further down come from the file.
        Database db(file);
        ASSERT_TRUE(db.isPersistent());
        ASSERT_EQ(db.Exec("CREATE TABLE t(name TEXT NOT NULL, n INTEGER NOT NULL, r REAL NOT NULL) STRICT"),
                  SqlStatus::Ok);
        Engine::SqlStatement ins = db.Prepare("INSERT INTO t VALUES(?1, ?2, ?3)");
        // The integer needs more than 32 bits, so a narrowing bind or read would show.
        EXPECT_TRUE(ins.Bind(1, odd).Bind(2, std::int64_t{5'000'000'000'000}).Bind(3, 0.5).Run());
        EXPECT_EQ(db.changes(), 1);
    }
    Database again(file);
    Engine::SqlStatement q = again.Prepare("SELECT name, n, r, typeof(n) FROM t");
    ASSERT_TRUE(q.Step());
    EXPECT_EQ(q.Text(0), odd);
    EXPECT_EQ(q.Int(1), 5'000'000'000'000);
    EXPECT_DOUBLE_EQ(q.Real(2), 0.5);
    EXPECT_EQ(q.Type(1), Engine::SqlType::Integer);
    EXPECT_FALSE(q.Step());
    // Step gives false both at the end of the rows and on failure; ok() tells which it was.
    EXPECT_TRUE(q.ok());
}

TEST(Database, AnswersDamageAndFailureApart) {
    Database db("");
    EXPECT_FALSE(db.isPersistent());
    Engine::SqlStatement missing = db.Prepare("SELECT * FROM nowhere");
    EXPECT_FALSE(missing.Step());
    EXPECT_EQ(missing.status(), SqlStatus::Damaged);
    EXPECT_NE(missing.message().find("nowhere"), std::string::npos);
    ASSERT_EQ(db.Exec("CREATE TABLE t(n INTEGER NOT NULL) STRICT"), SqlStatus::Ok);
    Engine::SqlStatement wrong = db.Prepare("INSERT INTO t VALUES(?1)");
    // "text" cannot become an integer and STRICT makes SQLite refuse it; an ordinary table would
    // store it as text.
    EXPECT_FALSE(wrong.Bind(1, std::string("text")).Run());
    EXPECT_EQ(wrong.status(), SqlStatus::Failed); // a constraint, not damage
}

TEST(Database, ADamagedFileIsMovedAsideAndAFreshOneStarted) {
    Support::TempFolder folder;
    const std::string file = folder.File("own.db");
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before Database opens it.
    std::ofstream(file) << "this is not a database, and long enough to show it: " << std::string(200, 'x');
    Engine::LogCapture log;
    Database db(file);
    EXPECT_TRUE(db.isPersistent());
    ASSERT_FALSE(db.movedAsidePath().empty());
    EXPECT_TRUE(std::filesystem::exists(db.movedAsidePath()));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, file + " is damaged"));
    EXPECT_EQ(db.Exec("CREATE TABLE t(n)"), SqlStatus::Ok);
}

TEST(Database, AnotherFileIsReachedThroughABoundPath) {
    Support::TempFolder folder;
    {
        // The quote in the file name would break an ATTACH statement built by pasting the path
        // into it.
        Database other(folder.File("other's.db"));
        other.Exec("CREATE TABLE t(n); INSERT INTO t VALUES(7)");
    }
    Database db(folder.File("own.db"));
    ASSERT_EQ(db.Attach(folder.File("other's.db"), "other"), SqlStatus::Ok) << db.message();
    {
        // The scope ends the query before Detach: SQLite will not detach a database that a
        // statement is still reading.
        Engine::SqlStatement q = db.Prepare("SELECT n FROM other.t");
        ASSERT_TRUE(q.Step());
        EXPECT_EQ(q.Int(0), 7);
    }
    EXPECT_EQ(db.Detach("other"), SqlStatus::Ok);
}

} // namespace
