/*
 * Fetches the account slot anew on each call, keeping no reference.
 */
#include "battle/world/PlayerInfos.h"

#include "battle/entity/BattleContext.h"

PlayerInfosData& PlayerInfos::Data()
{
    return GamePlay::BattleContext::Current().Slot<PlayerInfosData>();
}
