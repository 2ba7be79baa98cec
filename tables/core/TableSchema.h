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

/// Which rows a rule applies to: those whose int column `column` equals `value` (or, with `negate`,
/// differs from it). When `constant` is named, the value is that constant of the store's constants row.
/// An empty `column` takes every row.
struct RowFilter
{
    std::string_view column;
    bool negate = false;
    std::int32_t value = 0;
    std::string_view constant;
};

enum class RuleKind
{
    Ref,        // the ints of `column` (element `at` of each list, or all) name rows of `table`
    Unique,     // no two rows share a value of `column` (an int or a string)
    Acyclic,    // following the ids of `column` from row to row never comes back to a row
    MinLength,  // the list in `column` holds at least `min` elements
    MinRows,    // the table (or each value of `group`) holds at least `min` rows
    Ascending,  // in stored order (within each value of `group`) `column` never falls
    OneOf,      // the int in `column` equals one of the named constants
    HasKeys,    // the pairs in `column` (Vector2[] or int[][]) hold one whose first value is each of `keys`
};

/// A content rule of a table that the readers rely on and the validator checks.
struct RuleSchema
{
    RuleKind kind = RuleKind::Ref;
    std::string_view column;
    std::string_view table;
    std::int32_t min = 0;
    std::int32_t at = -1;
    std::string_view group;
    std::span<const std::string_view> constants;
    RowFilter where;
    /// Unique: the table's readers keep the last row of a repeated value, not the first.
    bool keepLast = false;
    /// HasKeys: the first values the pairs must hold.
    std::span<const std::int32_t> keys;
};

/// One table: its stored name, record class, key kind, union-key columns, ordered columns, the ids that
/// must exist (the constants row, the fixed drop ids) and its content rules.
struct TableSchema
{
    std::string_view name;
    std::string_view record;
    int keyKind = 0;
    std::span<const std::string_view> unionKeys;
    std::span<const ColumnSchema> columns;
    std::span<const std::int32_t> requiredIds;
    bool constants = false;
    std::span<const RuleSchema> rules;
};

/// One blob: its packaged name, the store class that reads it and its tables. A positional store reads
/// its rows column by column in schema order, so its blob must hold exactly the schema's columns.
struct StoreSchema
{
    std::string_view name;
    std::string_view blob;
    std::string_view store;
    std::span<const TableSchema> tables;
    bool positional = false;
};

/// Every store of the schema, generated from tables/schema/tables.json.
std::span<const StoreSchema> Schema();

/// The store of that name, or nullptr.
const StoreSchema* FindStoreSchema(std::string_view name);
/// The table of that stored name in `store`, or nullptr.
const TableSchema* FindTableSchema(const StoreSchema& store, std::string_view name);

}  // namespace dm::tables
