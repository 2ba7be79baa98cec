#pragma once

#include "tables/blob/TableError.h"
#include "tables/blob/TableMgr.h"

#include "lobby/base/tables/LobbyBlob.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace dm::lobby::tables
{

/// Fills `values` from the row `rowId` of `table` through TableMgr's cursor, with `read` taking every
/// column in row order. The table's columns are checked against the schema first and the row is read into
/// a fresh copy, so a missing table or row, other columns or a row that does not decode leaves `values`
/// exactly as it was and gives the error. On success the cursor stands just past the row.
template <class Values>
dm::tables::TableStatus FillRowInOrder(std::string_view table, std::int32_t rowId, Values& values,
                                       void (*read)(Values&))
{
    if (dm::tables::TableStatus status = CheckLobbyTable(table); !status)
    {
        return status;
    }
    const std::int32_t pos = TableMgr::GetReadStartPos(table, rowId);
    if (pos < 0)
    {
        dm::tables::TableError error;
        error.kind = dm::tables::TableErrorKind::MissingRow;
        error.table = std::string(table);
        error.rowId = rowId;
        error.detail = "the row to read is missing";
        return {std::move(error)};
    }
    Values staged{};
    TableMgr::SetReadStartPos(pos);
    try
    {
        read(staged);
    }
    catch (const dm::tables::TableException& e)
    {
        dm::tables::TableError error = e.error();
        error.table = std::string(table);
        error.rowId = rowId;
        try
        {
            TableMgr::Store().ReadRow(table, pos);  // names the column that does not decode
        }
        catch (const dm::tables::TableException& named)
        {
            error.column = named.error().column;
        }
        return {std::move(error)};
    }
    values = std::move(staged);
    return {};
}

}  // namespace dm::lobby::tables
