/*
 * Carries calls made on one bound object to the lobby's player, item, part, treasure, league,
 * unlock, guide, shop and battle systems. Install has to run first, since it creates that object
 * and hands it to Bind. The methods cache nothing: a query asks the owning system at the moment of
 * the call, and a change is written straight through to it. Systems reached through Instance() are
 * used at once, so they must exist before the matching method is called.
 */
#include "lobby/start/ILHeroLobbyNeighbours.h"

#include "lobby/base/unlock/ModuleUnlockMgr.h"
#include "lobby/hall/ILGuideSystem.h"
#include "lobby/league/ILLeagueSystem.h"
#include "lobby/parts/ILPartData.h"
#include "lobby/parts/ILPartSystem.h"
#include "lobby/player/ILPlayerSystem.h"
#include "lobby/result/ILBattleSystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"
#include "lobby/shop/store/ILShopSystem.h"
#include "lobby/treasures/ILTreasureSystem.h"

namespace Quillmere::UI
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;

void ILHeroLobbyNeighbours::Install()
{
    // A function-local static outlives this call, so the bound address stays good; a second
    // Install binds the same object again.
    static ILHeroLobbyNeighbours lobby;
    Bind(&lobby);
}

std::int64_t ILHeroLobbyNeighbours::CharacterId() const
{
    return ILPlayerSystem::CharacterId();
}

void ILHeroLobbyNeighbours::SetCharacterId(std::int64_t id)
{
    ILPlayerSystem::SetCharacterId(id);
}

std::int32_t ILHeroLobbyNeighbours::GetItemCountByItemID(std::int32_t itemId) const
{
    return ILItemSystem::Instance()->GetItemCountByItemID(itemId);
}

void ILHeroLobbyNeighbours::ReciveDropItem(const Msg::SubRewards& rewards)
{
    ILItemSystem::Instance()->ReciveDropItem(&rewards);
}

// Only displays the rewards, under the General drop type; adding them to the inventory is the
// separate ReciveDropItem call.
void ILHeroLobbyNeighbours::ShowDropUI(const Msg::SubRewards& rewards)
{
    ILItemSystem::Instance()->ShowDropUI(&rewards, ILItemDropModuleType::General);
}

// The span owns nothing and must not outlive the storage behind it. Its pointers are const but the
// parts are not, so a caller can still modify them.
std::span<ILPartData* const> ILHeroLobbyNeighbours::GetPartList() const
{
    return ILPartSystem::Instance()->GetAllPartDataList();
}

std::span<ILPartData* const> ILHeroLobbyNeighbours::GetPartsDataBySeat(std::int32_t seat) const
{
    return ILPartSystem::Instance()->GetPartsDataBySeat(seat);
}

ILPartData* ILHeroLobbyNeighbours::GetPartInfo(std::int64_t partId) const
{
    return ILPartSystem::Instance()->GetPartInfo(partId);
}

void ILHeroLobbyNeighbours::CollectionPartProperties(ILPropertyEntries& entries) const
{
    ILPartSystem::Instance()->CollectionPartProperties(entries);
}

void ILHeroLobbyNeighbours::CollectionSimplePartProperties(const ILPartData& part, ILPropertyEntries& entries,
                                                           bool isContainRandomProperty) const
{
    ILPartSystem::Instance()->CollectionSimplePartProperties(part, entries, isContainRandomProperty);
}

std::int32_t ILHeroLobbyNeighbours::CalculatePartExtraPower() const
{
    return ILPartSystem::Instance()->CalculatePartExtraPower();
}

std::int32_t ILHeroLobbyNeighbours::SingleCalculatePartExtraPower(const ILPartData& part) const
{
    return ILPartSystem::SingleCalculatePartExtraPower(part);
}

// Const covers this object only: the caller's part is changed in place.
void ILHeroLobbyNeighbours::SetPartPower(ILPartData& part, std::int32_t power) const
{
    part.SetPower(power);
}

void ILHeroLobbyNeighbours::CollectionTreasureProperties(ILPropertyEntries& entries) const
{
    ILTreasureSystem::Instance()->CollectionTreasureProperties(entries);
}

void ILHeroLobbyNeighbours::CollectionTreasurePveProperties(ILPropertyEntries& entries) const
{
    ILTreasureSystem::Instance()->CollectionTreasurePveProperties(entries);
}

const ILCharacterLeagueLevelCfg* ILHeroLobbyNeighbours::GetCharacterLevelCfgByTrophy(
    std::int32_t trophies) const
{
    return ILLeagueSystem::GetCharacterLevelCfgByTrophy(trophies);
}

bool ILHeroLobbyNeighbours::IsUnlockCache(std::int32_t moduleId) const
{
    return Quillmere::Core::ModuleUnlockMgr::Instance()->IsUnlockCache(moduleId);
}

bool ILHeroLobbyNeighbours::IsGuiding() const
{
    return ILGuideSystem::Instance()->IsGuiding();
}

void ILHeroLobbyNeighbours::CommodityExhibitionComplete()
{
    ILGuideSystem::Instance()->CommodityExhibitionComplete();
}

// Returns nothing, so the caller cannot tell from this call whether the purchase succeeded.
void ILHeroLobbyNeighbours::BuyCommodity(std::int32_t commodityId, std::int32_t count)
{
    ILShopSystem::Instance()->BuyCommodity(commodityId, count);
}

std::int32_t ILHeroLobbyNeighbours::HeroTrialBattleId() const
{
    return ILBattleSystem::Instance()->bt_heroTrial_id;
}

// Writes the battle system's own field without a range check: after setting 7, HeroTrialBattleId()
// answers 7 until someone writes the field again.
void ILHeroLobbyNeighbours::SetHeroTrialBattleId(std::int32_t id)
{
    ILBattleSystem::Instance()->bt_heroTrial_id = id;
}

}  // namespace Quillmere::UI
