#include "tests/peers/game/GameStore.h"

#include "tests/peers/game/GameStoreSchema.h"

#include <sqlite3.h>

namespace dm::tests::peers::game
{

namespace
{

[[noreturn]] void Fail(sqlite3* db, std::string_view what)
{
    throw StoreError(std::string(what) + ": " + (db != nullptr ? sqlite3_errmsg(db) : "no store"));
}

}  // namespace

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db), sql_(sql)
{
    if (sqlite3_prepare_v2(db_, sql_.data(), static_cast<int>(sql_.size()), &stmt_, nullptr) != SQLITE_OK)
    {
        Fail(db_, "prepare \"" + sql_ + "\"");
    }
}

Statement::~Statement()
{
    sqlite3_finalize(stmt_);
}

Statement& Statement::Bind(int index, std::int64_t value)
{
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK)
    {
        Fail(db_, "bind " + sql_);
    }
    return *this;
}

Statement& Statement::Bind(int index, std::string_view value)
{
    if (sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
    {
        Fail(db_, "bind " + sql_);
    }
    return *this;
}

bool Statement::Step()
{
    const int result = sqlite3_step(stmt_);
    if (result == SQLITE_ROW)
    {
        return true;
    }
    if (result == SQLITE_DONE)
    {
        return false;
    }
    Fail(db_, "step \"" + sql_ + "\"");
}

void Statement::Run()
{
    while (Step())
    {
    }
}

std::int64_t Statement::Int(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

std::string Statement::Text(int column) const
{
    const auto* text = sqlite3_column_text(stmt_, column);
    return text == nullptr ? std::string()
                           : std::string(reinterpret_cast<const char*>(text),
                                         static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

bool Statement::IsNull(int column) const
{
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

GameStore::GameStore(const std::filesystem::path& file) : GameStore(file, Migrations()) {}

GameStore::GameStore(const std::filesystem::path& file, std::span<const Migration> migrations)
{
    const std::string name = file.string();
    if (sqlite3_open_v2(name.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK)
    {
        const std::string why = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw StoreError("open " + name + ": " + why);
    }
    try
    {
        sqlite3_busy_timeout(db_, 5000);
        // The write-ahead log keeps every commit through a killed process without an fsync per request.
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=NORMAL");
        Exec("PRAGMA foreign_keys=ON");
        Migrate(migrations);
    }
    catch (...)
    {
        sqlite3_close(db_);
        throw;
    }
}

GameStore::~GameStore()
{
    sqlite3_close(db_);
}

void GameStore::Exec(std::string_view sql) const
{
    char* error = nullptr;
    const std::string text(sql);
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
    {
        const std::string why = error != nullptr ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw StoreError("\"" + text.substr(0, 80) + "\": " + why);
    }
}

int GameStore::SchemaVersion() const
{
    std::lock_guard guard(lock_);
    Statement version(db_, "PRAGMA user_version");
    return version.Step() ? static_cast<int>(version.Int(0)) : 0;
}

void GameStore::Migrate(std::span<const Migration> migrations)
{
    const int have = SchemaVersion();
    const int known = migrations.empty() ? 0 : migrations.back().version;
    if (have > known)
    {
        throw StoreError("the store's schema " + std::to_string(have) + " is newer than this peer's " +
                         std::to_string(known));
    }
    for (const Migration& step : migrations)
    {
        if (step.version <= have)
        {
            continue;
        }
        Exec("BEGIN IMMEDIATE");
        try
        {
            Exec(step.sql);
            Exec("PRAGMA user_version=" + std::to_string(step.version));
            Exec("COMMIT");
        }
        catch (...)
        {
            RollBack();
            throw;
        }
    }
}

void GameStore::RollBack() const noexcept
{
    // A failed statement (a full disk, for one) may have ended the transaction already; a second error
    // here would hide the first.
    if (sqlite3_get_autocommit(db_) == 0)
    {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

bool GameStore::Transact(const std::function<bool(sqlite3*)>& work, const std::function<void()>& beforeCommit)
{
    std::lock_guard guard(lock_);
    Exec("BEGIN IMMEDIATE");
    const int changesBefore = sqlite3_total_changes(db_);
    bool keep = false;
    try
    {
        keep = work(db_);
    }
    catch (...)
    {
        RollBack();
        throw;
    }
    if (!keep)
    {
        Exec("ROLLBACK");
        return false;
    }
    if (beforeCommit && sqlite3_total_changes(db_) != changesBefore)
    {
        beforeCommit();
    }
    try
    {
        Exec("COMMIT");
    }
    catch (...)
    {
        RollBack();
        throw;
    }
    return true;
}

void GameStore::Read(const std::function<void(sqlite3*)>& work) const
{
    std::lock_guard guard(lock_);
    work(db_);
}

}  // namespace dm::tests::peers::game
