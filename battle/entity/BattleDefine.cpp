#include "battle/entity/BattleDefine.h"

namespace GamePlay
{

bool BattleDefine::IsPVE()
{
    const auto m = static_cast<int>(match);
    return m >= static_cast<int>(MatchDefinition::Breakthrough) &&
           m <= static_cast<int>(MatchDefinition::HeroTrial);
}

void BattleDefine::Dispose()
{
    roomToken.clear();
    roomID.reset();
    rookiePeriod = false;
    propertylog.reset();
}

}  // namespace GamePlay
