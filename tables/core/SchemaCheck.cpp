#include "tables/core/SchemaCheck.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace dm::tables
{

namespace
{

TableStatus Mismatch(const TableSchema& table, std::string column, std::string detail)
{
    TableError error;
    error.kind = TableErrorKind::SchemaMismatch;
    error.table = std::string(table.name);
    error.column = std::move(column);
    error.detail = std::move(detail);
    return {std::move(error)};
}

std::string Spell(std::string_view name, int type)
{
    return std::string(name) + " " + std::string(TypeName(type));
}

}  // namespace

const StoreSchema* FindStoreSchema(std::string_view name)
{
    for (const StoreSchema& store : Schema())
    {
        if (store.name == name)
        {
            return &store;
        }
    }
    return nullptr;
}

const TableSchema* FindTableSchema(const StoreSchema& store, std::string_view name)
{
    for (const TableSchema& table : store.tables)
    {
        if (table.name == name)
        {
            return &table;
        }
    }
    return nullptr;
}

namespace
{

// A table's columns as a blob stores them, made once per store: equal bytes mean equal names and types.
const std::vector<std::vector<std::uint8_t>>& StoredColumns(const StoreSchema& store)
{
    static std::mutex mutex;
    static std::map<const StoreSchema*, std::vector<std::vector<std::uint8_t>>> made;
    std::lock_guard lock(mutex);
    auto [it, fresh] = made.try_emplace(&store);
    if (fresh)
    {
        for (const TableSchema& table : store.tables)
        {
            std::vector<std::uint8_t>& bytes = it->second.emplace_back();
            for (const ColumnSchema& column : table.columns)
            {
                bytes.push_back(static_cast<std::uint8_t>(column.name.size() >> 8));
                bytes.push_back(static_cast<std::uint8_t>(column.name.size()));
                bytes.insert(bytes.end(), column.name.begin(), column.name.end());
                bytes.push_back(static_cast<std::uint8_t>(column.type));
            }
        }
    }
    return it->second;
}

bool SameBytes(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

}  // namespace

TableStatus CheckTable(const TableMetaData& meta, const TableSchema& table, bool positional)
{
    if (meta.unionkeytype != table.keyKind)
    {
        return Mismatch(table, "",
                        "stored with key kind " + std::to_string(meta.unionkeytype) + ", the schema says " +
                            std::to_string(table.keyKind));
    }
    if (!positional)
    {
        return {};
    }
    const std::size_t count = table.columns.size();
    for (std::size_t i = 0; i < count && i < meta.fields.size(); ++i)
    {
        const ColumnSchema& column = table.columns[i];
        if (meta.fields[i] != column.name || meta.types[i] != column.type)
        {
            return Mismatch(table, std::string(column.name),
                            "column " + std::to_string(i) + " is stored as " +
                                Spell(meta.fields[i], meta.types[i]) + ", the schema says " +
                                Spell(column.name, column.type));
        }
    }
    if (meta.fields.size() != count)
    {
        const bool extra = meta.fields.size() > count;
        return Mismatch(table,
                        std::string(extra ? meta.fields[count] : table.columns[meta.fields.size()].name),
                        "the blob holds " + std::to_string(meta.fields.size()) +
                            " columns, the schema says " + std::to_string(count));
    }
    return {};
}

TableStatus CheckDirectory(const BlobStore::TableMap& tables, const StoreSchema& store)
{
    const std::vector<std::vector<std::uint8_t>>* stored = store.positional ? &StoredColumns(store) : nullptr;
    for (const TableSchema& table : store.tables)
    {
        const auto it = tables.find(table.name);
        if (it == tables.end())
        {
            TableError error;
            error.kind = TableErrorKind::NotFound;
            error.table = std::string(table.name);
            error.detail = "the blob lacks a table of the schema";
            return {std::move(error)};
        }
        // Columns stored exactly as the schema's need no look one by one; any other bytes get it, which
        // names the first difference.
        const bool same = stored != nullptr && it->second.unionkeytype == table.keyKind &&
                          SameBytes(it->second.columnEntries,
                                    (*stored)[static_cast<std::size_t>(&table - store.tables.data())]);
        if (TableStatus status = same ? TableStatus{} : CheckTable(it->second, table, store.positional);
            !status)
        {
            return status;
        }
        if (!table.constants)
        {
            continue;
        }
        for (const std::int32_t id : table.requiredIds)
        {
            if (!it->second.ids.contains(id))
            {
                TableError error;
                error.kind = TableErrorKind::MissingRow;
                error.table = std::string(table.name);
                error.rowId = id;
                error.detail = "the constants row is missing";
                return {std::move(error)};
            }
        }
    }
    return {};
}

TableStatus LoadChecked(BlobStore& target, std::vector<std::uint8_t> bytes, const StoreSchema& store)
{
    return target.Load(
        std::move(bytes),
        [&store](const BlobStore::TableMap& tables) { return CheckDirectory(tables, store); },
        BlobStore::Check::Rows);
}

}  // namespace dm::tables
