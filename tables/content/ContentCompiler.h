#pragma once

#include "tables/blob/TableError.h"
#include "tables/core/TableSchema.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace dm::tables
{

/// Builds a store's blob from its editable JSON sources: `<dir>/<Table>.json` holds an array of row
/// objects, column name to value. Columns and their order come from the schema; a column a row leaves out
/// is written empty, a column the schema lacks is an error, and a table without a source file is written
/// with no rows. The blob is loaded back before it is returned, so a duplicate id or key is caught here.
class ContentCompiler
{
public:
    static TableStatus CompileStore(const StoreSchema& store, const std::filesystem::path& dir,
                                    std::vector<std::uint8_t>& out);

    /// Compiles every store of the schema that has tables into `outDir` under its blob name
    /// ("Cfgs/totalm"); each file is written to a temporary name and renamed over the old one.
    static TableStatus CompileAll(const std::filesystem::path& sourceDir, const std::filesystem::path& outDir,
                                  std::vector<std::filesystem::path>* written = nullptr);

    /// The store of that name in the schema, or nullptr.
    static const StoreSchema* FindStore(std::string_view name);
};

}  // namespace dm::tables
