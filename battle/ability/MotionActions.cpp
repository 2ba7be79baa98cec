/*
 * Builds the class tables for the motion actions, each on the first call of its StaticClass. Every
 * table here names AbilityAction as its base, and evaluating that argument completes the base
 * table before the derived one copies its field list. RecordRegistry collects these tables by
 * address, and Destroy reaches them through Class(), so a member without a DM_FIELD entry is
 * skipped by that walk.
 */
#include "battle/ability/MotionActions.h"

#include "battle/ability/FieldTable.h"

namespace AbilitySystem
{

const ClassInfo& Dash::StaticClass()
{
    // A static local is built once and keeps one address, which IsA relies on because it compares
    // tables by pointer. Building it creates one Dash through the factory, so a Dash constructor
    // must not ask for StaticClass: re-entering this initialisation is undefined.
    static const ClassInfo info("Dash", &AbilityAction::StaticClass(), detail::Make<Dash>,
                                {DM_FIELD(Dash, speed), DM_FIELD(Dash, duration), DM_FIELD(Dash, ease),
                                 DM_FIELD(Dash, readonly_duration)});
    return info;
}

const ClassInfo& Movement::StaticClass()
{
    static const ClassInfo info(
        "Movement", &AbilityAction::StaticClass(), detail::Make<Movement>,
        {DM_FIELD(Movement, speed), DM_FIELD(Movement, duration), DM_FIELD(Movement, ease)});
    return info;
}

const ClassInfo& JumpSmash::StaticClass()
{
    static const ClassInfo info(
        "JumpSmash", &AbilityAction::StaticClass(), detail::Make<JumpSmash>,
        {DM_FIELD(JumpSmash, duration), DM_FIELD(JumpSmash, jumpHight), DM_FIELD(JumpSmash, ease)});
    return info;
}

const ClassInfo& Pull::StaticClass()
{
    static const ClassInfo info("Pull", &AbilityAction::StaticClass(), detail::Make<Pull>,
                                {DM_FIELD(Pull, strength), DM_FIELD(Pull, duration)});
    return info;
}

const ClassInfo& Push::StaticClass()
{
    static const ClassInfo info("Push", &AbilityAction::StaticClass(), detail::Make<Push>,
                                {DM_FIELD(Push, strength), DM_FIELD(Push, duration)});
    return info;
}

const ClassInfo& RotateToTarget::StaticClass()
{
    // An empty list adds no fields, so the table's all and expressions equal those of the base.
    static const ClassInfo info("RotateToTarget", &AbilityAction::StaticClass(), detail::Make<RotateToTarget>,
                                {});
    return info;
}

const ClassInfo& Teleport::StaticClass()
{
    static const ClassInfo info("Teleport", &AbilityAction::StaticClass(), detail::Make<Teleport>,
                                {DM_FIELD(Teleport, offset), DM_FIELD(Teleport, isInLineOfSight)});
    return info;
}

const ClassInfo& PhysicsRadius::StaticClass()
{
    static const ClassInfo info("PhysicsRadius", &AbilityAction::StaticClass(), detail::Make<PhysicsRadius>,
                                {DM_FIELD(PhysicsRadius, radius)});
    return info;
}

const ClassInfo& ResetPhysicsRadius::StaticClass()
{
    static const ClassInfo info("ResetPhysicsRadius", &AbilityAction::StaticClass(),
                                detail::Make<ResetPhysicsRadius>, {});
    return info;
}

}  // namespace AbilitySystem
