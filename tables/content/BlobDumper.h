#pragma once

#include "tables/blob/BlobStore.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string_view>

namespace dm::tables
{

/// Rows of any table of a loaded store as JSON objects, column name to value in column order; it reads
/// through the store's directory alone, so it needs no schema. Unknown tables and rows that do not decode
/// throw TableException.
class BlobDumper
{
public:
    /// The row of that id, or null when the table has none.
    static nlohmann::ordered_json Row(BlobStore& store, std::string_view table, std::int32_t id);
    /// The row under the two-int union key, or null.
    static nlohmann::ordered_json RowByUnionKey(BlobStore& store, std::string_view table, std::int32_t k1,
                                                std::int32_t k2);
    /// Every row in stored order.
    static nlohmann::ordered_json List(BlobStore& store, std::string_view table);
};

}  // namespace dm::tables
