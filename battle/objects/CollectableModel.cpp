/*
 * Chooses the look of a pickup's model and records it in plain fields; no drawing is done here.
 * Setup resets the scale and, for the colour and sweet orbs, draws a random variant. Item pickups
 * get theirs from SetItem, which switches between gold and an icon with a glow.
 */
#include "battle/objects/CollectableModel.h"

#include "tables/define/GlobleDefineItems.h"

#include "battle/objects/MapObjectServices.h"

#include "generated/tables/CfgMgr.h"
#include "generated/tables/ConstCfg.h"

namespace GamePlay
{

void CollectableModel::Setup(CollectableCollsiion& /*collectable*/)
{
    localScale = 1.0f;
}

void CollectabledColoursExpModel::Setup(CollectableCollsiion& collectable)
{
    CollectableExpModel::Setup(collectable);
    chosen =
        colors.empty() ? -1 : MapObjectLooks::Random().Range(0, static_cast<std::int32_t>(colors.size()));
}

void CollectabledSweetExpModel::Setup(CollectableCollsiion& collectable)
{
    CollectableExpModel::Setup(collectable);
    active = prafabs <= 0 ? -1 : MapObjectLooks::Random().Range(0, prafabs);
}

std::string_view CollectableItemModel::EffectName(int tier)
{
    switch (tier)
    {
        case 1:
            return "Effect_CollectableItemBlue";
        case 2:
            return "Effect_CollectableItemPurple";
        case 3:
            return "Effect_CollectableItemOrange";
        case 4:
            return "Effect_CollectableItemRed";
        default:
            return "";
    }
}

void CollectableItemModel::LoadItemEffect(int tier)
{
    RecycleEffect();
    item_effect = std::string(EffectName(tier));
}

void CollectableItemModel::SetItem(std::int32_t id, std::int32_t /*count*/)
{
    const ItemCfg* item = CfgMgr::GetItemCfg(id);
    if (item == nullptr)
    {
        // An id without a table row leaves the look from the previous call as it was.
        return;
    }
    if (item->type == ConstCfg::resourceType())
    {
        // The two flags are kept opposite. Gold has no glow, so one left by an earlier item is
        // cleared here, while item_icon keeps its old value.
        goldShown = true;
        itemShown = false;
        RecycleEffect();
        return;
    }
    itemShown = true;
    goldShown = false;
    LoadItemEffect(Quillmere::Define::GlobleDefineItems::GetItemTier(*item));
    item_icon = Quillmere::Define::GlobleDefineItems::ItemIcon(*item);
}

}  // namespace GamePlay
