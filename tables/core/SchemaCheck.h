#pragma once

#include "tables/blob/BlobStore.h"
#include "tables/blob/TableError.h"
#include "tables/core/TableSchema.h"

#include <cstdint>
#include <vector>

namespace dm::tables
{

/// Whether a loaded table matches its schema as its store reads it: the key kind, and for a positional
/// store exactly the schema's columns, in order, with their type codes. The first difference gives a
/// SchemaMismatch error naming the table and the column.
TableStatus CheckTable(const TableMetaData& meta, const TableSchema& table, bool positional);

/// CheckTable for every table of `store`, which must all be present, and the constants row present.
/// Tables the schema does not know are left alone.
TableStatus CheckDirectory(const BlobStore::TableMap& tables, const StoreSchema& store);

/// Loads a blob into `target` only when every row decodes and its directory passes CheckDirectory;
/// otherwise `target` keeps its blob, directory and cursor and the error says what differs or where the
/// bytes failed.
TableStatus LoadChecked(BlobStore& target, std::vector<std::uint8_t> bytes, const StoreSchema& store);

}  // namespace dm::tables
