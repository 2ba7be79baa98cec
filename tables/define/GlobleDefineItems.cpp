#include "tables/define/GlobleDefineItems.h"

#include "core/log/BDebug.h"
#include "core/util/UtilText.h"

#include "tables/blob/TableError.h"

#include "generated/tables/CfgMgr.h"
#include "generated/tables/ConstCfg.h"
#include "generated/tables/CoreRecords.h"

namespace Quillmere::Define
{

namespace
{

GlobleDefineItems::PowerupDescriber& Describer()
{
    static GlobleDefineItems::PowerupDescriber describer;
    return describer;
}

// A row lookup that logs a table failure and answers none.
template <class F>
auto Lookup(F&& get) -> decltype(get())
{
    try
    {
        return get();
    }
    catch (const dm::tables::TableException& e)
    {
        BDebug::LogError(std::string("GlobleDefineItems: ") + e.what());
        return nullptr;
    }
}

}  // namespace

void GlobleDefineItems::SetPowerupDescriber(PowerupDescriber describer)
{
    Describer() = std::move(describer);
}

int GlobleDefineItems::GetItemTier(const ItemCfg& item)
{
    if (item.tier != 0)
    {
        return item.tier;
    }
    if (item.type == ConstCfg::partType())
    {
        const PartCfg* part = Lookup([&] { return CfgMgr::GetPartCfg(item.linkId); });
        return part != nullptr ? part->tier : 0;
    }
    if (item.type == ConstCfg::treasureType())
    {
        const TreasureCfg* treasure = Lookup([&] { return CfgMgr::GetTreasureCfg(item.linkId); });
        return treasure != nullptr ? treasure->tier : 0;
    }
    return 0;
}

std::string GlobleDefineItems::ItemIcon(const ItemCfg& item)
{
    return std::string(item.icon);
}

std::string GlobleDefineItems::GetItemBG(const ItemCfg& item)
{
    return GlobleDefine::GetItemRewardBG(GetItemTier(item));
}

std::string GlobleDefineItems::ItemName(const ItemCfg& item)
{
    // A term without a translation shows itself.
    if (item.type == ConstCfg::characterPiecesType())
    {
        const CharacterCfg* hero = Lookup([&] { return CfgMgr::GetCharacterCfg(item.linkId); });
        if (hero != nullptr)
        {
            return Util::FormatLocalizationWord(item.name, hero->nameKey);
        }
    }
    return Util::FormatLocalizationWord(item.name);
}

std::string GlobleDefineItems::ItemDesc(const ItemCfg& item)
{
    if (item.type == ConstCfg::skillType() && Describer())
    {
        const SkillSeriesCfg* series = Lookup([&] { return CfgMgr::GetSkillSeriesCfg(item.linkId); });
        if (series != nullptr)
        {
            return Describer()(*series, 1);
        }
    }
    return Util::FormatLocalizationWord(item.desc);
}

}  // namespace Quillmere::Define
