#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FixedVector2.h"
#include "engine/fixmath/FloatVector2.h"

#include "battle/entity/Actor.h"

namespace GamePlay::CombatMath
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;

/// The battle step: the fixed-point value of the float 0.06666667 (slightly more than 1/15 s).
Fixed FixedTime();
/// The velocity change of a force on a body of mass 1 over one step (the force mode): f × the step.
inline FixedVector2 Force(FixedVector2 f)
{
    return f * FixedTime();
}
/// The entity's facing in the arena plane: its rotation applied to (0, 1).
FixedVector2 TS_Up(const Entity& entity);
/// Its right hand in the plane: the facing turned by −90 degrees.
FixedVector2 TS_Right(const Entity& entity);
/// The x and y of the entity's scene position.
dm::engine::fixmath::FloatVector2 SceneXY(const Entity& entity);
/// The value of one of the actor's statistics (0 without a statistics record); heroes' damage
/// statistics include their rage and jump factors.
inline Fixed Stat(const Actor& actor, Fixed (Property::*get)() const)
{
    return actor.property ? (actor.property.get()->*get)() : Fixed::Zero();
}
/// a + (b − a) × t with t clamped to [0, 1].
inline Fixed Lerp(Fixed a, Fixed b, Fixed t)
{
    return a + (b - a) * Clamp01(t);
}
/// The i-th value of a list, or 0 past its end (a parameter the adder did not give).
template <typename List>
auto At(const List& list, std::size_t i) -> std::decay_t<decltype(list[0])>
{
    return i < list.size() ? list[i] : std::decay_t<decltype(list[0])>{};
}

}  // namespace GamePlay::CombatMath
