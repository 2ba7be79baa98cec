#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace dm::tests
{

namespace detail
{
/// Opens `store` read-only and hands the first row of `sql` to `read`; false when there is none.
template <typename Read>
bool FirstRow(const std::filesystem::path& store, const std::string& sql, Read read)
{
    sqlite3* db = nullptr;
    bool found = false;
    if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
        {
            read(statement);
            found = true;
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return found;
}
}  // namespace detail

/// The first column of the first row of `sql` in the store file, or -1 when there is no row.
inline std::int64_t StoreNumber(const std::filesystem::path& store, const std::string& sql)
{
    std::int64_t value = -1;
    detail::FirstRow(store, sql, [&](sqlite3_stmt* row) { value = sqlite3_column_int64(row, 0); });
    return value;
}

/// The first column of the first row of `sql` as text, or empty text when there is no row or it is null.
inline std::string StoreText(const std::filesystem::path& store, const std::string& sql)
{
    std::string value;
    detail::FirstRow(store, sql,
                     [&](sqlite3_stmt* row)
                     {
                         if (const auto* text = sqlite3_column_text(row, 0))
                         {
                             value = reinterpret_cast<const char*>(text);
                         }
                     });
    return value;
}

}  // namespace dm::tests
