#include "lobby/base/tables/ILTableCache.h"

#include "core/log/BDebug.h"

#include <utility>

namespace dm::lobby::tables
{

void ReportTableFault(std::string_view table, dm::tables::TableError error, std::int32_t pos)
{
    if (error.table.empty())
    {
        error.table = std::string(table);
    }
    if (pos >= 0 && error.column.empty())
    {
        try
        {
            TableMgr::Store().ReadRow(table, pos);
        }
        catch (const dm::tables::TableException& e)
        {
            error.column = e.error().column;
        }
    }
    BDebug::LogError("ILCfgMgr: " + error.Describe());
}

}  // namespace dm::lobby::tables
