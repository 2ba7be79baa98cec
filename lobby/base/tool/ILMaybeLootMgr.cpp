/*
 * Keeps one LootPreview, built on first need, and passes loot queries to it; Sort is independent
 * of it and reads the item table directly.
 */
#include "lobby/base/tool/ILMaybeLootMgr.h"

#include "lobby/base/tables/LootPreview.h"

#include "generated/lobby/tables/ILCfgMgr.h"

namespace Quillmere::Core
{

namespace
{

std::unique_ptr<dm::lobby::tables::LootPreview>& Preview()
{
    static std::unique_ptr<dm::lobby::tables::LootPreview> preview;
    return preview;
}

}  // namespace

void ILMaybeLootMgr::Init()
{
    if (!Preview())
    {
        Preview() = std::make_unique<dm::lobby::tables::LootPreview>();
    }
}

void ILMaybeLootMgr::Reset()
{
    Preview().reset();
}

std::vector<const ILLootItemCfg*> ILMaybeLootMgr::CalculateLootItemCfgs(std::span<const std::int32_t> lootIds)
{
    // Calling Init on each query lets one come right after Reset; with a preview present it does
    // nothing.
    Init();
    return Preview()->PossibleLoot(lootIds);
}

int ILMaybeLootMgr::Sort(const IntIntKeyValue& a, const IntIntKeyValue& b)
{
    const ILItemCfg* first = ILCfgMgr::GetILItemCfg(a.key);
    const ILItemCfg* second = ILCfgMgr::GetILItemCfg(b.key);
    if (first == nullptr)
    {
        return 1;
    }
    if (second == nullptr)
    {
        return -1;
    }
    // Tier 5 against tier 3 gives -1, so the higher tier goes first; type and then ID break ties
    // the other way, lowest first.
    if (first->tier != second->tier)
    {
        return first->tier > second->tier ? -1 : 1;
    }
    if (first->type != second->type)
    {
        return first->type < second->type ? -1 : 1;
    }
    if (first->ID != second->ID)
    {
        return first->ID < second->ID ? -1 : 1;
    }
    return 0;
}

}  // namespace Quillmere::Core
