/*
 * Declares action records that hold data only: expressions, an ease, a vector or a flag, with no
 * behaviour of their own beyond the class table. DM_ABILITY_RECORD gives each one its StaticClass
 * and a Class override, through which field walks such as DestroyFields find the members.
 */
#pragma once

#include "engine/fixmath/FloatVector3.h"

#include "battle/ability/AbilityAction.h"
#include "battle/ability/AbilityEnums.h"
#include "battle/ability/Value.h"

#include <cstdint>
#include <string>

namespace AbilitySystem
{

// Movement and body actions.

class Dash : public AbilityAction
{
    DM_ABILITY_RECORD(Dash)

public:
    // Without an initialiser a new Dash holds null here, and its table records defaultPresent as
    // false, so code reading the field has to allow for null.
    Expression speed;
    Expression duration;
    GamePlay::CFEase ease = GamePlay::CFEase::None;
    Expression readonly_duration;
};

class Movement : public AbilityAction
{
    DM_ABILITY_RECORD(Movement)

public:
    Expression speed;
    Expression duration;
    GamePlay::CFEase ease = GamePlay::CFEase::None;
};

class JumpSmash : public AbilityAction
{
    DM_ABILITY_RECORD(JumpSmash)

public:
    Expression duration;
    Expression jumpHight;
    GamePlay::CFEase ease = GamePlay::CFEase::None;
};

class Pull : public AbilityAction
{
    DM_ABILITY_RECORD(Pull)

public:
    Expression strength;
    Expression duration;
};

class Push : public AbilityAction
{
    DM_ABILITY_RECORD(Push)

public:
    Expression strength;
    Expression duration;
};

class RotateToTarget : public AbilityAction
{
    DM_ABILITY_RECORD(RotateToTarget)
};

class Teleport : public AbilityAction
{
    DM_ABILITY_RECORD(Teleport)

public:
    // Both members are plain values rather than expressions, so DestroyFields leaves them as they
    // are.
    dm::engine::fixmath::FloatVector3 offset;
    bool isInLineOfSight = false;
};

class PhysicsRadius : public AbilityAction
{
    DM_ABILITY_RECORD(PhysicsRadius)

public:
    Expression radius;
};

class ResetPhysicsRadius : public AbilityAction
{
    DM_ABILITY_RECORD(ResetPhysicsRadius)
};

}  // namespace AbilitySystem
