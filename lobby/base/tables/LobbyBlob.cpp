/*
 * Applies the checks of dm::tables to the lobby schema and TableMgr's one store. LoadLobbyBlob
 * checks bytes as they come in, CheckLobbyBlob the whole directory already held, and
 * CheckLobbyTable a single table of it. All three take the expected layout from LobbySchema.
 */
#include "lobby/base/tables/LobbyBlob.h"

#include "tables/blob/TableMgr.h"
#include "tables/core/SchemaCheck.h"

#include <cstdlib>
#include <string>
#include <utility>

namespace dm::lobby::tables
{

using dm::tables::TableError;
using dm::tables::TableErrorKind;
using dm::tables::TableStatus;

const dm::tables::StoreSchema& LobbySchema()
{
    // Looked up once, on the first call; later calls share the pointer.
    static const dm::tables::StoreSchema* const store = dm::tables::FindStoreSchema("lobby");
    if (store == nullptr)
    {
        std::abort();  // the schema is generated with the lobby store; without it nothing here can work
    }
    return *store;
}

TableStatus LoadLobbyBlob(std::vector<std::uint8_t> bytes)
{
    return dm::tables::LoadChecked(TableMgr::Store(), std::move(bytes), LobbySchema());
}

TableStatus CheckLobbyBlob()
{
    return dm::tables::CheckDirectory(TableMgr::GetTBMetaDatas(), LobbySchema());
}

TableStatus CheckLobbyTable(std::string_view table)
{
    const dm::tables::TableSchema* schema = dm::tables::FindTableSchema(LobbySchema(), table);
    // A name outside the schema and a schema table absent from the blob both give NotFound; only
    // the former carries a detail text.
    if (schema == nullptr)
    {
        TableError error;
        error.kind = TableErrorKind::NotFound;
        error.table = std::string(table);
        error.detail = "not a lobby table";
        return {std::move(error)};
    }
    const auto& tables = TableMgr::GetTBMetaDatas();
    const auto it = tables.find(table);
    if (it == tables.end())
    {
        TableError error;
        error.kind = TableErrorKind::NotFound;
        error.table = std::string(table);
        return {std::move(error)};
    }
    return dm::tables::CheckTable(it->second, *schema, true);
}

}  // namespace dm::lobby::tables
