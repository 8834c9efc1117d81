#pragma once
// A small SQL database of a layer's own (the games services' records), apart from the key-value
// store so damage in one never costs the other. Statements are prepared and take their values as
// bound parameters only. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

enum class SqlType { Integer, Real, Text, Blob, Null };

// How a statement or command ended: Damaged is what a damaged file or schema answers (corrupt,
// not a database, schema changed under it, a table that is not there); Failed is anything else.
enum class SqlStatus { Ok, Damaged, Failed };

class SqlStatement {
public:
    SqlStatement(SqlStatement&& other) noexcept;
    SqlStatement& operator=(SqlStatement&&) = delete;
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;
    ~SqlStatement();

    // Parameters count from 1 (?1, ?2, ...).
    SqlStatement& Bind(int index, const std::string& text);
    SqlStatement& Bind(int index, std::int64_t value);
    SqlStatement& Bind(int index, double value);

    // True while a row is current.
    bool Step();
    // Steps to the end; true when it completed.
    bool Run();

    SqlStatus status() const;
    bool ok() const { return status() == SqlStatus::Ok; }
    // The database's message for the last failure.
    std::string message() const;

    // Columns of the current row, from 0.
    std::string Text(int column) const;
    std::int64_t Int(int column) const;
    double Real(int column) const;
    SqlType Type(int column) const;

private:
    friend class Database;
    SqlStatement(sqlite3* db, const std::string& sql);
    sqlite3* _db;
    sqlite3_stmt* _st = nullptr;
    int _rc;
};

class Database {
public:
    // Opens (creating when missing) the file in write-ahead-log mode with full durability, after a
    // quick check of every page. A file that is damaged is moved aside (renamed with a timestamp,
    // never deleted, logged) and a fresh one started; when even that fails, or with an empty path,
    // the database lives in memory for this run.
    explicit Database(const std::string& filePath);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    SqlStatement Prepare(const std::string& sql);
    // Runs statements that take no parameters (schema changes, BEGIN/COMMIT).
    SqlStatus Exec(const std::string& sql);
    // The message of the last failure on this connection.
    std::string message() const;
    // Rows changed by the last insert, update or delete.
    int changes() const;

    bool isOpen() const;
    bool isPersistent() const;
    const std::string& filePath() const;
    // Where a damaged file was moved at open ("" when none was).
    const std::string& movedAsidePath() const;

    // Makes another database file reachable under the name alias ("alias.table") on this
    // connection; the path is a bound value.
    SqlStatus Attach(const std::string& filePath, const std::string& alias);
    SqlStatus Detach(const std::string& alias);

    // The file of the process-wide key-value store when it keeps one, else "".
    static std::string DefaultStoreFile();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace Engine
