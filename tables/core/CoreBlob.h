#pragma once

#include "tables/blob/TableError.h"

#include <cstdint>
#include <vector>

namespace dm::tables
{

/// Loads "Cfgs/totalm" into TableMgrMain only when it is sound (every row decodes, see BlobStore) and holds
/// every core table with its key kind and the constants row, then fills the constants. Otherwise the
/// store keeps what it held and the error names the table, column or byte offset. Every reader of a core
/// blob from outside (the start-up road, `battle --tables`) loads it here, so no record read can fail later.
TableStatus LoadCoreBlob(std::vector<std::uint8_t> bytes);

}  // namespace dm::tables
