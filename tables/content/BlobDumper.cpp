/*
 * Builds JSON from table rows by finding a row's byte position in the store, decoding its cells
 * there and pairing them with the column names. A union key is first turned into an id, after
 * which the path is the same as for an id.
 */
#include "tables/content/BlobDumper.h"

#include "tables/content/JsonCells.h"

namespace dm::tables
{

namespace
{

nlohmann::ordered_json RowAt(BlobStore& store, std::string_view table, std::int32_t pos)
{
    const TableMetaData& meta = store.GetTableMetaData(table);
    const std::vector<TableValue> cells = store.ReadRow(table, pos);
    nlohmann::ordered_json row = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < cells.size(); ++i)
    {
        // Names and cells are paired by index, so the order of ReadRow's cells must match
        // meta.fields.
        row[meta.fields[i]] = JsonCells::ToJson(cells[i]);
    }
    return row;
}

}  // namespace

nlohmann::ordered_json BlobDumper::Row(BlobStore& store, std::string_view table, std::int32_t id)
{
    const std::int32_t pos = store.GetReadStartPos(table, id);
    return pos < 0 ? nlohmann::ordered_json(nullptr) : RowAt(store, table, pos);
}

nlohmann::ordered_json BlobDumper::RowByUnionKey(BlobStore& store, std::string_view table, std::int32_t k1,
                                                 std::int32_t k2)
{
    const std::int32_t id = store.GetIdByUnionKey(table, k1, k2);
    return id == -1 ? nlohmann::ordered_json(nullptr) : Row(store, table, id);
}

nlohmann::ordered_json BlobDumper::List(BlobStore& store, std::string_view table)
{
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    const TableMetaData& meta = store.GetTableMetaData(table);
    for (const std::int32_t id : meta.idlist)
    {
        const std::int32_t pos = store.GetReadStartPos(table, id);
        // An id without a position is left out, so the array can be shorter than idlist.
        if (pos >= 0)
        {
            rows.push_back(RowAt(store, table, pos));
        }
    }
    return rows;
}

}  // namespace dm::tables
