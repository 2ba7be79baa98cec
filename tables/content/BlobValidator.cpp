#include "tables/content/BlobValidator.h"

#include <map>
#include <set>

namespace dm::tables
{

namespace
{

// Every int a cell holds, at any depth.
void Ints(const TableValue& cell, std::vector<std::int32_t>& out)
{
    if (const auto* v = std::get_if<std::int32_t>(&cell))
    {
        out.push_back(*v);
    }
    else if (const auto* a = std::get_if<IntArray>(&cell); a && *a)
    {
        out.insert(out.end(), (*a)->begin(), (*a)->end());
    }
    else if (const auto* a2 = std::get_if<Int2Array>(&cell); a2 && *a2)
    {
        for (const IntArray& inner : **a2)
        {
            if (inner)
            {
                out.insert(out.end(), inner->begin(), inner->end());
            }
        }
    }
    else if (const auto* a3 = std::get_if<Int3Array>(&cell); a3 && *a3)
    {
        for (const auto& middle : **a3)
        {
            for (const auto& inner : middle)
            {
                out.insert(out.end(), inner.begin(), inner.end());
            }
        }
    }
}

struct Loaded
{
    std::vector<std::int32_t> ids;
    std::vector<std::int32_t> positions;
    std::vector<std::vector<TableValue>> rows;  // by column of the schema; empty where the blob lacks it
};

}  // namespace

std::string Violation::Describe() const
{
    std::string text = "table " + table;
    if (id)
    {
        text += ", id " + std::to_string(*id);
    }
    if (!column.empty())
    {
        text += ", column " + column;
    }
    if (offset >= 0)
    {
        text += ", byte offset " + std::to_string(offset);
    }
    return text + ": " + message;
}

std::vector<Violation> BlobValidator::Validate(BlobStore& store, const StoreSchema& schema)
{
    std::vector<Violation> out;
    std::map<std::string_view, Loaded> loaded;
    for (const TableSchema& table : schema.tables)
    {
        const std::string name(table.name);
        const auto& tables = store.GetTBMetaDatas();
        const auto it = tables.find(name);
        if (it == tables.end())
        {
            out.push_back({name, std::nullopt, "", "the blob has no such table"});
            continue;
        }
        const TableMetaData& meta = it->second;
        if (meta.unionkeytype != table.keyKind)
        {
            out.push_back({name, std::nullopt, "",
                           "key kind " + std::to_string(meta.unionkeytype) + ", the schema says " +
                               std::to_string(table.keyKind)});
        }
        // Where each schema column sits in the blob's rows, or -1.
        std::vector<int> at;
        for (const ColumnSchema& column : table.columns)
        {
            int found = -1;
            for (std::size_t i = 0; i < meta.fields.size(); ++i)
            {
                if (meta.fields[i] == column.name)
                {
                    found = static_cast<int>(i);
                }
            }
            if (found < 0)
            {
                out.push_back({name, std::nullopt, std::string(column.name), "the blob has no such column"});
            }
            else if (meta.types[static_cast<std::size_t>(found)] != column.type)
            {
                out.push_back({name, std::nullopt, std::string(column.name),
                               "stored as " +
                                   std::string(TypeName(meta.types[static_cast<std::size_t>(found)])) +
                                   ", the schema says " + std::string(TypeName(column.type))});
                found = -1;
            }
            at.push_back(found);
        }
        for (const std::int32_t id : table.requiredIds)
        {
            if (store.GetReadStartPos(name, id) < 0)
            {
                out.push_back({name, id, "", "this row must exist"});
            }
        }
        Loaded& rows = loaded[table.name];
        for (const std::int32_t id : meta.idlist)
        {
            const std::int32_t pos = store.GetReadStartPos(name, id);
            if (pos < 0)
            {
                out.push_back({name, id, "", "the row has no position (a key kind without an id map)"});
                continue;
            }
            try
            {
                std::vector<TableValue> cells = store.ReadRow(name, pos);
                std::vector<TableValue> bySchema;
                for (const int i : at)
                {
                    bySchema.push_back(i < 0 ? TableValue{} : std::move(cells[static_cast<std::size_t>(i)]));
                }
                rows.ids.push_back(id);
                rows.positions.push_back(pos);
                rows.rows.push_back(std::move(bySchema));
            }
            catch (const TableException& e)
            {
                out.push_back({name, id, e.error().column, e.error().Describe(), e.error().offset});
            }
        }
    }

    // Values a "Table.column" reference may take.
    auto valuesOf = [&](std::string_view table, std::string_view column)
    {
        std::set<std::int32_t> values;
        const TableSchema* target = nullptr;
        for (const TableSchema& t : schema.tables)
        {
            target = t.name == table ? &t : target;
        }
        const auto it = loaded.find(table);
        if (!target || it == loaded.end())
        {
            return values;
        }
        for (std::size_t c = 0; c < target->columns.size(); ++c)
        {
            if (target->columns[c].name == column)
            {
                for (const auto& row : it->second.rows)
                {
                    std::vector<std::int32_t> ints;
                    Ints(row[c], ints);
                    values.insert(ints.begin(), ints.end());
                }
            }
        }
        return values;
    };

    for (const TableSchema& table : schema.tables)
    {
        const auto it = loaded.find(table.name);
        if (it == loaded.end())
        {
            continue;
        }
        for (std::size_t c = 0; c < table.columns.size(); ++c)
        {
            const std::string_view ref = table.columns[c].ref;
            if (ref.empty())
            {
                continue;
            }
            const std::size_t dot = ref.find('.');
            const std::string_view target = ref.substr(0, dot);
            const std::set<std::int32_t> allowed = valuesOf(
                target, dot == std::string_view::npos ? std::string_view("ID") : ref.substr(dot + 1));
            for (std::size_t r = 0; r < it->second.rows.size(); ++r)
            {
                std::vector<std::int32_t> ints;
                Ints(it->second.rows[r][c], ints);
                for (const std::int32_t v : ints)
                {
                    if (v > 0 && !allowed.contains(v))
                    {
                        out.push_back(
                            {std::string(table.name), it->second.ids[r], std::string(table.columns[c].name),
                             "names " + std::string(ref) + " " + std::to_string(v) + ", which does not exist",
                             it->second.positions[r]});
                    }
                }
            }
        }
    }
    return out;
}

}  // namespace dm::tables
