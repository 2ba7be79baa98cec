/*
 * Declares data-only action records for areas and summoning; the battle's action handler, called
 * from BaseRunner::HandleActions, carries them out. Spikes and Trap extend Area.
 */
#pragma once

#include "engine/fixmath/FloatVector2.h"

#include "battle/ability/AbilityAction.h"
#include "battle/ability/AbilityEnums.h"
#include "battle/ability/ActionOnTargets.h"
#include "battle/ability/Value.h"

#include <cstdint>
#include <string>

namespace AbilitySystem
{

// Area, spike, trap and summon actions.

class Area : public ActionOnTargets
{
    // Declares the StaticClass that the .cpp defines. A new member also needs a DM_FIELD entry
    // there to be in the table.
    DM_ABILITY_RECORD(Area)

public:
    std::string path;
    dm::engine::fixmath::FloatVector2 scale;
    Expression radius;
    Expression duration;
    Expression interval;
    Expression placeDuration;
    Expression attackCount;
    Expression damage;
    // Stays NONE unless the record sets a side.
    TargetTeamType teamType = TargetTeamType::NONE;
    Expression targetCount;
};

class Spikes : public Area
{
    DM_ABILITY_RECORD(Spikes)

public:
    Expression length;
    Expression speed;
};

class Trap : public Area
{
    DM_ABILITY_RECORD(Trap)

public:
    Expression discoverRadius;
    Expression triggerRadius;
};

class SummonMonster : public AbilityAction
{
    DM_ABILITY_RECORD(SummonMonster)

public:
    std::int32_t modelId = 0;
};

}  // namespace AbilitySystem
