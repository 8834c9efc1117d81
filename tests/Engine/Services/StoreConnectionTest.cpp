// The store lends its connection to a layer with tables of its own: they live in the same file,
// the store's own operations never touch them, and a reopened store is told apart by its serial.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "Engine/Services/KeyValueStore.h"
#include "Engine/Services/TempFolder.h"

namespace {

int CountRows(sqlite3* db, const char* table) {
    sqlite3_stmt* st = nullptr;
    int n = -1;
    std::string sql = std::string("SELECT COUNT(*) FROM ") + table;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return n;
}

TEST(StoreConnection, AnOwnTableLivesBesideTheKeysAndOutlivesDeleteAll) {
    EngineTests::TempFolder folder;
    std::uint64_t first = 0;
    {
        Engine::SqliteStore store(folder.Path());
        ASSERT_NE(store.connection(), nullptr);
        first = store.connectionSerial();
        EXPECT_NE(first, 0u);
        ASSERT_EQ(sqlite3_exec(store.connection(), "CREATE TABLE own(x INTEGER); INSERT INTO own VALUES(1)", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        store.SetInt("key", 5);
        EXPECT_TRUE(store.DeleteAll());
        EXPECT_FALSE(store.HasKey("key"));
        EXPECT_EQ(CountRows(store.connection(), "own"), 1);
    }
    Engine::SqliteStore again(folder.Path());
    EXPECT_EQ(CountRows(again.connection(), "own"), 1);
    EXPECT_NE(again.connectionSerial(), first); // a new connection, though the same file
}

} // namespace
