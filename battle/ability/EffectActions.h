/*
 * Declares the data records behind visual actions: animator parameters, camera shake, effects,
 * model changes and attack-area indicators. They hold settings only, and the battle's action
 * handler receives them as AbilityAction. Derived records reuse their parent's fields and
 * defaults.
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

// Effect, model and attack-area indicator actions.

class Animation : public AbilityAction
{
    DM_ABILITY_RECORD(Animation)

public:
    std::string parameterName;
    // Trigger is the default kind; the value beside it is text whatever the kind.
    AnimatorParameterKind parameterType = AnimatorParameterKind::Trigger;
    std::string parameterValue;
};

class CameraShake : public AbilityAction
{
    DM_ABILITY_RECORD(CameraShake)

public:
    Expression strength = MakeExpression("0.5");
    Expression duration = MakeExpression("0.1");
};

class AttachEffect : public AbilityAction
{
    DM_ABILITY_RECORD(AttachEffect)

public:
    std::string effectName;
    EffectPointType pointType = EffectPointType::ORIGIN;
    EffectFollowType followType = EffectFollowType::None;
    dm::engine::fixmath::FloatVector3 offset;
    // Angle 0 and scale 1 are the starting values, inherited by FireEffect and Laser.
    Expression angle = MakeExpression("0");
    Expression scale = MakeExpression("1");
};

class FireEffect : public AttachEffect
{
    DM_ABILITY_RECORD(FireEffect)

public:
    Expression duration;
    // Off unless the record turns it on, also for Laser.
    bool targetDirection = false;
};

class Laser : public FireEffect
{
    DM_ABILITY_RECORD(Laser)

public:
    Expression distance;
};

class Model : public AbilityAction
{
    DM_ABILITY_RECORD(Model)

public:
    ModelType modelType = ModelType::Origin;
    // Hide is the default, so a record meant for another change must set this field.
    ModelChangeType changeType = ModelChangeType::Hide;
    Expression targetScale;
    Expression scaleDuration;
    Expression fadeDurtaion;
};

class DrawAttackArea : public AbilityAction
{
    DM_ABILITY_RECORD(DrawAttackArea)

public:
    // Shared by the three indicator shapes below, which start as ATTACH too.
    AttackAreaAttachType drawPointType = AttackAreaAttachType::ATTACH;
    Expression duration;
};

class DrawCircleArea : public DrawAttackArea
{
    DM_ABILITY_RECORD(DrawCircleArea)

public:
    Expression radius;
};

class DrawRectanglArea : public DrawAttackArea
{
    DM_ABILITY_RECORD(DrawRectanglArea)

public:
    Expression angle;
    Expression length;
    Expression width;
};

class DrawSectorArea : public DrawCircleArea
{
    DM_ABILITY_RECORD(DrawSectorArea)

public:
    // Separate from the angle in DrawRectanglArea; the two classes meet only at DrawAttackArea.
    Expression angle;
};

}  // namespace AbilitySystem
