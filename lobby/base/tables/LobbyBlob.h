#pragma once

#include "tables/blob/TableError.h"
#include "tables/core/TableSchema.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace dm::lobby::tables
{

/// The lobby store of the table schema: the 89 tables of "Cfgs/total" and the constants row.
const dm::tables::StoreSchema& LobbySchema();

/// Loads a blob into TableMgr only when it is sound and holds every lobby table with exactly the columns,
/// in order, and the key kind that the records read, and the constants row. Otherwise TableMgr keeps what
/// it held and the error names the table and column that differ, or the byte offset where the bytes fail.
/// Meant for the one load at start-up, before any record is read.
dm::tables::TableStatus LoadLobbyBlob(std::vector<std::uint8_t> bytes);

/// The same check of the blob TableMgr holds now, for the lobby's start: a blob loaded without the check
/// is refused here before any record reads it by position.
dm::tables::TableStatus CheckLobbyBlob();

/// The check of one table of TableMgr against its lobby schema.
dm::tables::TableStatus CheckLobbyTable(std::string_view table);

}  // namespace dm::lobby::tables
