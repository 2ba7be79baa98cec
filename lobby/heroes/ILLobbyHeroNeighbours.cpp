/*
 * Answers the hero code's questions from lobby data and keeps a running count of held items. Item
 * lists, currency updates and rewards all write into `held_`, with currencies stored under the
 * item linked to their resource type, so one lookup serves both kinds. League rows and currency
 * links are searched in the config tables on each call.
 */
#include "lobby/heroes/ILLobbyHeroNeighbours.h"

#include "lobby/base/unlock/ModuleUnlockMgr.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/protocol/session.dm.h"

#include <algorithm>
#include <limits>

namespace Quillmere::UI
{

void ILLobbyHeroNeighbours::Install()
{
    // A function-local static, made on the first call and reused by later ones, so the bound
    // pointer stays valid until program exit.
    static ILLobbyHeroNeighbours lobby;
    Bind(&lobby);
}

bool ILLobbyHeroNeighbours::IsUnlockCache(std::int32_t moduleId) const
{
    return Quillmere::Core::ModuleUnlockMgr::Instance()->IsUnlockCache(moduleId);
}

std::int32_t ILLobbyHeroNeighbours::GetItemCountByItemID(std::int32_t itemId) const
{
    const auto it = held_.find(itemId);
    if (it == held_.end())
    {
        return 0;
    }
    // Counts are held in 64 bits: 3,000,000,000 reads as 2,147,483,647 and a negative count as 0.
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(it->second, 0, std::numeric_limits<std::int32_t>::max()));
}

void ILLobbyHeroNeighbours::ReciveItemList(
    std::span<const Com::Quillmere::Drakmoor2::Protocol::Msg::SubItem> items)
{
    // The list is the full state, so items missing from it drop to 0. Currencies go too, until
    // they are received again.
    held_.clear();
    for (const auto& item : items)
    {
        held_[item.ItemID()] = item.ItemNum();
    }
}

void ILLobbyHeroNeighbours::ReciveCurrency(
    std::span<const Com::Quillmere::Drakmoor2::Protocol::Msg::SubResource> list)
{
    // Unlike the item list this is an update: currencies not named keep their value.
    for (const auto& resource : list)
    {
        Resource(resource.Type(), resource.NewCurValue());
    }
}

void ILLobbyHeroNeighbours::ReciveDropItem(
    const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRewards& rewards)
{
    // A reward names what the role holds now of each thing it changed.
    for (const auto& item : rewards.Items())
    {
        // Assigned, not added: holding 5 and receiving a record of 8 leaves 8, not 13.
        held_[item.ItemID()] = item.ItemNum();
    }
    ReciveCurrency(rewards.Resources());
    ILHeroNeighbours::ReciveDropItem(rewards);
}

void ILLobbyHeroNeighbours::Resource(std::int32_t resourceType, std::int64_t value)
{
    // A currency without a linked item is dropped, since 0 means no item.
    if (const std::int32_t item = ItemOfResource(resourceType); item != 0)
    {
        held_[item] = value;
    }
}

std::int32_t ILLobbyHeroNeighbours::ItemOfResource(std::int32_t resourceType)
{
    for (const ILItemCfg* row : ILCfgMgr::GetILItemCfgList())
    {
        if (row->type == 1 && row->linkId == resourceType)
        {
            return row->ID;
        }
    }
    return 0;
}

const ILCharacterLeagueLevelCfg* ILLobbyHeroNeighbours::LeagueRowOf(std::int32_t trophies)
{
    const auto& rows = ILCfgMgr::GetILCharacterLeagueLevelCfgList();
    const ILCharacterLeagueLevelCfg* reached = nullptr;
    const ILCharacterLeagueLevelCfg* first = nullptr;
    for (const ILCharacterLeagueLevelCfg* row : rows)
    {
        if (first == nullptr || row->beginMedal < first->beginMedal)
        {
            first = row;
        }
        // The table need not be sorted. With rows beginning at 0, 100 and 200, 150 trophies reach
        // the 100 row, while -5 reach none and fall back to `first`. On equal `beginMedal` the
        // later row wins.
        if (row->beginMedal <= trophies && (reached == nullptr || row->beginMedal >= reached->beginMedal))
        {
            reached = row;
        }
    }
    return reached != nullptr ? reached : first;
}

}  // namespace Quillmere::UI
