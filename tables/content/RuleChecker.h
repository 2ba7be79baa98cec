#pragma once

#include "tables/blob/TableValue.h"
#include "tables/content/BlobValidator.h"
#include "tables/core/TableSchema.h"

#include <cstdint>
#include <map>
#include <set>
#include <string_view>
#include <vector>

namespace dm::tables
{

/// The decoded rows of one table, each cell at the index of its schema column (empty where the blob has
/// no such column), in stored order, with the row ids and positions.
struct LoadedTable
{
    std::vector<std::int32_t> ids;
    std::vector<std::int32_t> positions;  // of each row in the blob
    std::vector<std::vector<TableValue>> rows;
};

using LoadedTables = std::map<std::string_view, LoadedTable>;

/// Every int a cell holds, at any depth.
void CellInts(const TableValue& cell, std::vector<std::int32_t>& out);

/// The values a reference "Table" (its ids) or "Table.column" may take in the decoded rows.
std::set<std::int32_t> TargetValues(const StoreSchema& schema, const LoadedTables& loaded,
                                    std::string_view ref);

/// Checks the content rules of every table of `schema` on the decoded rows and appends what breaks them.
void CheckRules(const StoreSchema& schema, const LoadedTables& loaded, std::vector<Violation>& out);

}  // namespace dm::tables
