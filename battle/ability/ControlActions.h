/*
 * Declares plain data records for control, damage, healing, modifier and buff actions. Each
 * derives directly from AbilityAction and adds at most a few values; carrying them out is the job
 * of the battle's action handler. Member initializers decide what a record holds when its content
 * leaves a field out.
 */
#pragma once

#include "battle/ability/AbilityAction.h"
#include "battle/ability/AbilityEnums.h"
#include "battle/ability/Value.h"

#include <cstdint>
#include <string>

namespace AbilitySystem
{

// Control, damage, healing, modifier and buff actions.

class Empty : public AbilityAction
{
    // Declares the StaticClass defined in the .cpp. The access label after it makes the fields
    // public whatever access the macro leaves behind.
    DM_ABILITY_RECORD(Empty)

public:
    std::string name;
};

class IsTarget : public AbilityAction
{
    DM_ABILITY_RECORD(IsTarget)

public:
    TargetTeamType targetTeamType = TargetTeamType::ENEMY;
    // With None, the record names no event for a match.
    AbilityEventType onSatisfyCall = AbilityEventType::None;
};

class SendEvent : public AbilityAction
{
    DM_ABILITY_RECORD(SendEvent)

public:
    std::string eventName;
};

class CastAbility : public AbilityAction
{
    DM_ABILITY_RECORD(CastAbility)

public:
    std::string abilityName;
};

class BreakAbility : public AbilityAction
{
    DM_ABILITY_RECORD(BreakAbility)
};

class Pause : public AbilityAction
{
    DM_ABILITY_RECORD(Pause)

public:
    // Built from text like any other expression, so content can replace the 0.1 with a formula.
    Expression duration = MakeExpression("0.1");
};

class Attack : public AbilityAction
{
    DM_ABILITY_RECORD(Attack)
};

class AttackDamage : public AbilityAction
{
    DM_ABILITY_RECORD(AttackDamage)

public:
    // Starts as PHYSICAL, whereas the type in Damage starts as NONE.
    DamageType type = DamageType::PHYSICAL;
    Expression attackMultiplier;
    Expression backstabAngle;
    Expression backstabDamageRateAdd;
    Expression backstabCirtRateAdd;
};

class Damage : public AbilityAction
{
    DM_ABILITY_RECORD(Damage)

public:
    DamageType type = DamageType::NONE;
    Expression damage;
};

class Seckill : public AbilityAction
{
    DM_ABILITY_RECORD(Seckill)
};

class KillSons : public AbilityAction
{
    DM_ABILITY_RECORD(KillSons)
};

class Heal : public AbilityAction
{
    DM_ABILITY_RECORD(Heal)

public:
    Expression hp;
};

class Charge : public AbilityAction
{
    DM_ABILITY_RECORD(Charge)

public:
    Expression sp;
};

class ApplyModifier : public AbilityAction
{
    DM_ABILITY_RECORD(ApplyModifier)

public:
    std::string modifierName;
};

class RemoveModifier : public AbilityAction
{
    DM_ABILITY_RECORD(RemoveModifier)

public:
    std::string modifierName;
};

class ResetModifier : public AbilityAction
{
    DM_ABILITY_RECORD(ResetModifier)

public:
    std::string modifierName;
};

class AddBuff : public AbilityAction
{
    DM_ABILITY_RECORD(AddBuff)

public:
    // A record that does not set the buff holds Rage, not an empty value; RemoveBuff starts the
    // same way.
    GamePlay::BuffType buff = GamePlay::BuffType::Rage;
    Expression duration;
    Expression param_1;
    Expression param_2;
    Expression param_3;
    Expression param_4;
};

class RemoveBuff : public AbilityAction
{
    DM_ABILITY_RECORD(RemoveBuff)

public:
    GamePlay::BuffType buff = GamePlay::BuffType::Rage;
};

}  // namespace AbilitySystem
