/*
 * Gives access to the current battle's bot services and resolves the match row its bots play. An
 * installed pvpMatchRow callback is asked first, and the world's static information is the
 * fallback; both may come up empty, so callers must handle a null row.
 */
#include "battle/ai/BotServices.h"

#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/InstalledSlot.h"

#include "generated/tables/CfgMgr.h"

#include <variant>

namespace GamePlay
{

BotServices& BotServices::Current()
{
    return GamePlay::InstalledSlot<BotServices>(GamePlay::BattleContext::Current());
}

const MatchCfg* BotServices::PvpMatchRow() const
{
    if (pvpMatchRow)
    {
        if (const MatchCfg* row = pvpMatchRow())
        {
            return row;
        }
    }
    // The lobby puts [Match row id, battle number] into the match type's static information.
    const BattleUtil::StaticInfo info =
        BattleUtil::GetWorldStaticInfo(static_cast<int>(BattleDefine::match()));
    if (!info || info->empty())
    {
        return nullptr;
    }
    // get_if gives null when the first entry holds another type, where std::get would throw.
    const int* id = std::get_if<int>(&info->front());
    return id != nullptr ? CfgMgr::GetMatchCfg(*id) : nullptr;
}

}  // namespace GamePlay
