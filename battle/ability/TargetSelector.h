/*
 * Holds the settings that say whom an action reaches: one given target, an area of some shape, or
 * a list of points. The classes carry data only; their field tables are in TargetSelector.cpp, and
 * ActionWrapper::GetTargets tells them apart by dynamic_cast. Documents leave out fields that have
 * their default value, so changing an initializer here changes what existing documents mean.
 */
#pragma once

#include "engine/fixmath/FloatVector2.h"
#include "engine/fixmath/FloatVector3.h"

#include "battle/ability/AbilityEnums.h"
#include "battle/ability/Record.h"
#include "battle/ability/Value.h"

#include <memory>

namespace AbilitySystem
{

class Ability;
class AbilityAction;

/// How an action's targets are chosen; none on an action means the caster itself.
class TargetSelector : public Record
{
    DM_ABILITY_RECORD(TargetSelector)

public:
    /// Run-time: the action holding the selector and its ability.
    std::weak_ptr<AbilityAction> owner;
    // Weak, like owner: the action holds this selector, and an owning link back would keep both
    // alive for good.
    std::weak_ptr<Ability> ability;

    virtual void Reset(const std::shared_ptr<AbilityAction>& action);
    void Destroy() override;
};

// The settings shared by the shapes. A plain instance has no shape, so it can give the caster but
// no points or other units.
class TargetSelectorArea : public TargetSelector
{
    DM_ABILITY_RECORD(TargetSelectorArea)

public:
    AreaCenterType center = AreaCenterType::CASTER;
    TargetType targetType = TargetType::TARGET;
    TargetTeamType targetTeamType = TargetTeamType::ENEMY;
    TargetUnitType targetUnitType = TargetUnitType::ALL;
    TargetFlags targetFlags = TargetFlags::NONE;
    // The most units to take, with 0 or less meaning no limit; for POINT, the number of points to
    // draw.
    std::int32_t targetCount = 0;
    // Shift as a fraction of the shape's size, x sideways and y along the facing. A y of 0.5 moves
    // a rectangle of length 4 back by 2.
    dm::engine::fixmath::FloatVector2 pivot;
    // Turns the facing before the pivot is applied, so the shift turns with it.
    float rotation = 0.0f;
};

class TargetSelectorAreaCircle : public TargetSelectorArea
{
    DM_ABILITY_RECORD(TargetSelectorAreaCircle)

public:
    Expression radius;
    bool withoutRepetition = false;
};

class TargetSelectorAreaRect : public TargetSelectorArea
{
    DM_ABILITY_RECORD(TargetSelectorAreaRect)

public:
    Expression width;
    Expression length;
};

class TargetSelectorAreaRing : public TargetSelectorArea
{
    DM_ABILITY_RECORD(TargetSelectorAreaRing)

public:
    Expression innerRadius;
    Expression outerRadius;
};

class TargetSelectorAreaSector : public TargetSelectorArea
{
    DM_ABILITY_RECORD(TargetSelectorAreaSector)

public:
    Expression radius;
    // The whole opening, half of it to each side of the facing.
    Expression angle;
};

class TargetSelectorAreaSectorArray : public TargetSelectorArea
{
    DM_ABILITY_RECORD(TargetSelectorAreaSectorArray)

public:
    Expression radius;
    Expression angle;
    // Turns from the facing, one sector for each entry; null or empty finds no units.
    PlainList<float> rotAngleArray;
};

class TargetSelectorCustomPoints : public TargetSelector
{
    DM_ABILITY_RECORD(TargetSelectorCustomPoints)

public:
    AreaCenterType center = AreaCenterType::CASTER;
    PlainList<dm::engine::fixmath::FloatVector3> points;
};

class TargetSelectorSingle : public TargetSelector
{
    DM_ABILITY_RECORD(TargetSelectorSingle)

public:
    TargetType target = TargetType::CASTER;
};

}  // namespace AbilitySystem
