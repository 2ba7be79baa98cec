/*
 * Works on the battle record the current context supplies, so nothing is cached between calls.
 */
#include "battle/entity/BattleDefine.h"

#include "battle/entity/BattleContext.h"

namespace GamePlay
{

BattleDefineData& BattleDefine::Data()
{
    return BattleContext::Current().define;
}

bool BattleDefine::IsPVE()
{
    // Both ends count, so this holds only while the PvE modes stay contiguous in MatchDefinition.
    const auto m = static_cast<int>(match());
    return m >= static_cast<int>(MatchDefinition::Breakthrough) &&
           m <= static_cast<int>(MatchDefinition::HeroTrial);
}

void BattleDefine::Dispose()
{
    BattleDefineData& d = Data();
    d.roomToken.clear();
    d.roomID.reset();
    d.rookiePeriod = false;
    d.propertylog.reset();
}

}  // namespace GamePlay
