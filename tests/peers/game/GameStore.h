#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace dm::tests::peers::game
{

/// A store statement or open that failed: the SQL's own message, with the statement it was.
class StoreError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// One prepared statement: bind by position (1-based), step, read columns. Text and blobs are copied
/// in, so arguments need not outlive the call.
class Statement
{
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, std::string_view value);
    /// True while a row is there to read; false once done.
    bool Step();
    /// Runs a statement that gives no rows.
    void Run();
    std::int64_t Int(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    std::string sql_;
};

/// The peer's player store: one SQLite file (or ":memory:") with a schema of numbered migrations, each
/// applied once in one transaction. Every request's change runs inside `Transact`, so a peer killed in
/// the middle of one leaves the store as it was before it: the write-ahead log keeps the last commit
/// across a killed process (not across a power cut, which a test server does not need). Any thread; one
/// transaction at a time.
class GameStore
{
public:
    /// One step of the schema: `version` counts from 1 up without gaps.
    struct Migration
    {
        int version = 0;
        std::string_view sql;
    };

    /// Opens (creating when missing) and brings the schema up to the last migration. Throws StoreError
    /// for a file that is not a store or a schema newer than this peer knows.
    explicit GameStore(const std::filesystem::path& file);
    GameStore(const std::filesystem::path& file, std::span<const Migration> migrations);
    ~GameStore();
    GameStore(const GameStore&) = delete;
    GameStore& operator=(const GameStore&) = delete;

    /// The schema version the file has now.
    int SchemaVersion() const;

    /// Runs `work` in one immediate transaction: committed when it returns true, rolled back when it
    /// returns false or throws (the exception goes on to the caller). `beforeCommit` runs just before
    /// the commit of a transaction that wrote something (the fault script stops the process there).
    bool Transact(const std::function<bool(sqlite3*)>& work, const std::function<void()>& beforeCommit = {});
    /// A look that writes nothing, under the same lock.
    void Read(const std::function<void(sqlite3*)>& work) const;

private:
    void Exec(std::string_view sql) const;
    /// Ends the open transaction, if any, without throwing: the error that led here is the one to tell.
    void RollBack() const noexcept;
    void Migrate(std::span<const Migration> migrations);

    sqlite3* db_ = nullptr;
    mutable std::recursive_mutex lock_;
};

}  // namespace dm::tests::peers::game
