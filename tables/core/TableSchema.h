#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace dm::tables
{

/// One column of a table as the schema declares it. `ref` names the table whose ids the column's ints
/// point at ("Map"), or a table and column whose values they must match ("ShrinkBoundary.groupID");
/// empty when the column points nowhere.
struct ColumnSchema
{
    std::string_view name;
    int type = 0;
    std::string_view ref;
};

/// One table: its stored name, record class, key kind, union-key columns, ordered columns and the ids that
/// must exist (the constants row, the fixed drop ids).
struct TableSchema
{
    std::string_view name;
    std::string_view record;
    int keyKind = 0;
    std::span<const std::string_view> unionKeys;
    std::span<const ColumnSchema> columns;
    std::span<const std::int32_t> requiredIds;
    bool constants = false;
};

/// One blob: its packaged name, the store class that reads it and its tables.
struct StoreSchema
{
    std::string_view name;
    std::string_view blob;
    std::string_view store;
    std::span<const TableSchema> tables;
};

/// Every store of the schema, generated from tables/schema/tables.json.
std::span<const StoreSchema> Schema();

}  // namespace dm::tables
