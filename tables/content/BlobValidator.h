#pragma once

#include "tables/blob/BlobStore.h"
#include "tables/core/TableSchema.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dm::tables
{

/// One thing wrong in a blob: where (table, row id, column, byte offset) and what.
struct Violation
{
    std::string table;
    std::optional<std::int32_t> id;
    std::string column;
    std::string message;
    /// The byte of the blob where the fault is (the cell, else the row), or -1 when it has no place.
    std::int64_t offset = -1;

    std::string Describe() const;
};

/// Checks a loaded blob against the schema of its store: every table and column present with its type and
/// key kind, the ids that must exist, every row decodable, and every reference between tables resolved
/// (ids of 0 or below mean "none" and are not followed).
class BlobValidator
{
public:
    static std::vector<Violation> Validate(BlobStore& store, const StoreSchema& schema);
};

}  // namespace dm::tables
