/*
 * Supplies the step length and the facing, right-hand and scene-position vectors combat code
 * computes with, each read afresh from the actor context or the entity, with no state kept here.
 */
#include "battle/combat/CombatMath.h"

#include "engine/fixmath/FixedQuaternion.h"
#include "engine/fixmath/FixedVector3.h"

#include "core/util/FixedStep.h"

namespace GamePlay::CombatMath
{

Fixed FixedTime()
{
    const ActorContext* context = Actor::Context();
    return context != nullptr ? context->fixedTime : dm::core::kFixedStep;
}

FixedVector2 TS_Up(const Entity& entity)
{
    using dm::engine::fixmath::FixedVector3;
    const FixedVector3 up = entity.TS_Rotation() * FixedVector3{Fixed::Zero(), Fixed::One(), Fixed::Zero()};
    return {up.x, up.y};
}

FixedVector2 TS_Right(const Entity& entity)
{
    // A facing of (0, 1) gives (1, 0).
    const FixedVector2 up = TS_Up(entity);
    return {up.y, -up.x};
}

dm::engine::fixmath::FloatVector2 SceneXY(const Entity& entity)
{
    const auto p = entity.position();
    return {p.x, p.y};
}

}  // namespace GamePlay::CombatMath
