/*
 * Loads the core store from bytes checked against its schema, then fills the constants; the first
 * step that fails ends the load and its error is returned.
 */
#include "tables/core/CoreBlob.h"

#include "tables/blob/TableMgrMain.h"
#include "tables/core/SchemaCheck.h"
#include "tables/core/TableSchema.h"

#include "generated/tables/ConstCfg.h"

#include <utility>

namespace dm::tables
{

TableStatus LoadCoreBlob(std::vector<std::uint8_t> bytes)
{
    const StoreSchema* core = FindStoreSchema("core");
    if (core == nullptr)
    {
        TableError error;
        error.kind = TableErrorKind::NotFound;
        error.detail = "the schema has no core store";
        return {std::move(error)};
    }
    if (TableStatus loaded = LoadChecked(TableMgrMain::Store(), std::move(bytes), *core); !loaded)
    {
        return loaded;
    }
    // Must come last, as the constants are filled from the store just loaded.
    return ConstCfg::Init();
}

}  // namespace dm::tables
