#pragma once

#include "battle/entity/BattleContext.h"

namespace GamePlay
{

/// The development switches of bots and monsters (a context slot): may they move, may they attack.
/// Only operator-console builds in a development-testing channel make the slot; a battle without it
/// lets everything move and attack.
struct AiSwitches
{
    bool aiMovement = true;
    bool aiAttack = true;

    /// The bound battle's switches; both on without the slot or without a bound battle.
    static const AiSwitches& Current()
    {
        static const AiSwitches kOn;
        BattleContext* bound = BattleContext::Bound();
        const AiSwitches* set = bound != nullptr ? bound->FindSlot<AiSwitches>() : nullptr;
        return set != nullptr ? *set : kOn;
    }
};

}  // namespace GamePlay
