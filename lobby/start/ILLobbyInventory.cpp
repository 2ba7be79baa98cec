/*
 * Answers questions about parts and treasures by passing each one to the system that holds them,
 * and keeps no state of its own.
 */
#include "lobby/start/ILLobbyInventory.h"

#include "lobby/parts/ILPartSystem.h"
#include "lobby/treasures/ILTreasureSystem.h"

#include "generated/lobby/tables/ILRecords.h"
#include "generated/protocol/session.dm.h"

namespace Quillmere::UI
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;

void ILLobbyInventory::Install()
{
    // Built on the first call and kept until exit, so the bound reference stays valid and a
    // repeated call binds the same object.
    static ILLobbyInventory lobby;
    ILShopWindows::Install(lobby);
}

void ILLobbyInventory::AddPart(const Msg::SubPartInfo& part)
{
    ILPartSystem::Instance()->AddPart(part, true);
}

bool ILLobbyInventory::IsTreasureOwned(std::int32_t modelId) const
{
    return ILTreasureSystem::Instance()->IsHave(modelId) != nullptr;
}

std::int32_t ILLobbyInventory::TreasureInitialStar(std::int32_t modelId) const
{
    // A record exists for unowned treasures too, so the star can be read before the player has
    // one; a missing record or row gives 0.
    const ILTreasureCacheData* record = ILTreasureSystem::Instance()->GetTreasureCacheInfo(modelId);
    return record != nullptr && record->treasureCfg != nullptr ? record->treasureCfg->initialStar : 0;
}

// The star the server sent, not one more whatever it says.
void ILLobbyInventory::RaiseTreasure(const Msg::SubTreasureInfo& treasure)
{
    ILTreasureSystem::Instance()->ReciveRewardTreasure(treasure);
}

void ILLobbyInventory::AddTreasure(const Msg::SubTreasureInfo& treasure)
{
    // Same call as RaiseTreasure: nothing here tells a new treasure from a raised one.
    ILTreasureSystem::Instance()->ReciveRewardTreasure(treasure);
}

}  // namespace Quillmere::UI
