#include "tables/core/SchemaCheck.h"

#include <string>
#include <utility>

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
        if (TableStatus status = CheckTable(it->second, table, store.positional); !status)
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
    return target.Load(std::move(bytes),
                       [&store](const BlobStore::TableMap& tables) { return CheckDirectory(tables, store); });
}

}  // namespace dm::tables
