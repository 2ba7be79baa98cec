/*
 * Checks a loaded blob against its store schema in two passes and returns what it finds as a list
 * instead of stopping at the first fault. The first pass goes table by table, compares the stored
 * layout with the schema and decodes the rows into a shared LoadedTables, with cells rearranged
 * into schema column order. The second pass follows references between tables, so it has to wait
 * until the first has loaded them all. CheckRules runs last on the same loaded rows and the same
 * list.
 */
#include "tables/content/BlobValidator.h"

#include "tables/content/RuleChecker.h"

#include <algorithm>
#include <map>
#include <set>

namespace dm::tables
{

// Adds only the parts that are set, so a fault of a whole table reads "table Item: ..." and a cell
// fault may read "table Item, id 5, column Price, byte offset 120: ...". Offset 0 is a real place
// and is printed; -1 is left out.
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

// An empty result means that no check found a fault. A wrong key kind or column layout is recorded
// and the table's rows are still read, so one call can report several faults of the same table.
std::vector<Violation> BlobValidator::Validate(BlobStore& store, const StoreSchema& schema)
{
    std::vector<Violation> out;
    LoadedTables loaded;
    for (const TableSchema& table : schema.tables)
    {
        const std::string name(table.name);
        const auto& tables = store.GetTBMetaDatas();
        const auto it = tables.find(name);
        if (it == tables.end())
        {
            out.push_back({name, std::nullopt, "", "the blob has no such table"});
            // The table gets no entry in loaded, which the reference pass below has to allow for.
            continue;
        }
        const TableMetaData& meta = it->second;
        if (meta.unionkeytype != table.keyKind)
        {
            out.push_back({name, std::nullopt, "",
                           "key kind " + std::to_string(meta.unionkeytype) + ", the schema says " +
                               std::to_string(table.keyKind)});
        }
        if (schema.positional)
        {
            // Records read their row column by column: another order or count shifts every later value.
            const std::size_t n = std::min(meta.fields.size(), table.columns.size());
            std::size_t i = 0;
            while (i < n && meta.fields[i] == table.columns[i].name)
            {
                ++i;
            }
            // Only the first differing column is reported, since one shift moves all that follow.
            // With schema A, B, C and stored A, C, B the loop stops at i = 1 and reports B as
            // stored under "C". With stored A, B it runs to i = n = 2 and the count check reports
            // 2 against 3.
            if (i < n)
            {
                out.push_back({name, std::nullopt, std::string(table.columns[i].name),
                               "column " + std::to_string(i) + " is stored as \"" +
                                   std::string(meta.fields[i]) + "\"; records read it by position"});
            }
            else if (meta.fields.size() != table.columns.size())
            {
                out.push_back({name, std::nullopt, "",
                               "the blob holds " + std::to_string(meta.fields.size()) +
                                   " columns, the schema " + std::to_string(table.columns.size())});
            }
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
                    // The search goes on after a match, so of two stored columns with the same
                    // name the last one counts.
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
                // A column of the wrong type is treated as absent from here on, so its cells are
                // not taken for values of the schema's type.
                found = -1;
            }
            // One entry per schema column, in schema order: for schema ID, Name, Price and stored
            // Name, ID this gives 1, 0, -1.
            at.push_back(found);
        }
        for (const std::int32_t id : table.requiredIds)
        {
            if (store.GetReadStartPos(name, id) < 0)
            {
                out.push_back({name, id, "", "this row must exist"});
            }
        }
        // Creates the entry even when the table has no rows, so a later lookup fails just for
        // tables that the blob lacks.
        LoadedTable& rows = loaded[table.name];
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
                    // A column marked -1 becomes an empty value, which keeps index c the same
                    // column in bySchema and in table.columns.
                    bySchema.push_back(i < 0 ? TableValue{} : std::move(cells[static_cast<std::size_t>(i)]));
                }
                for (std::size_t c = 0; c < bySchema.size(); ++c)
                {
                    // An unparsable date reads as the zero date-time, which readers would take as real.
                    const auto* stamp = std::get_if<Table::Timestamp>(&bySchema[c]);
                    if (stamp && stamp->stamp && !stamp->stamp->empty() &&
                        stamp->dateTime == Table::Timestamp::MinValue())
                    {
                        out.push_back({name, id, std::string(table.columns[c].name),
                                       "\"" + *stamp->stamp + "\" is not a date in a known form", pos});
                    }
                }
                // The three lists run in parallel: index r is one row in each. They grow after the
                // decoding, so a row that throws in ReadRow is in none of them.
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
            // Built once per referencing column, before the row loop, from the rows loaded for the
            // whole store.
            const std::set<std::int32_t> allowed = TargetValues(schema, loaded, ref);
            for (std::size_t r = 0; r < it->second.rows.size(); ++r)
            {
                std::vector<std::int32_t> ints;
                CellInts(it->second.rows[r][c], ints);
                for (const std::int32_t v : ints)
                {
                    // With values 0, 7 and 12 and only 7 allowed, 0 is skipped as "none", 7 passes
                    // and 12 is reported.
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
    CheckRules(schema, loaded, out);
    return out;
}

}  // namespace dm::tables
