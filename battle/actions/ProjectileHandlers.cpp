/*
 * Turns projectile action records into live, pooled projectiles. A handler picks the kind and
 * hands its record to the Fire template, which asks LaunchFrame for direction, position and turn,
 * spawns the projectile, runs an optional hook and then shoots it. Settings the projectile needs
 * during the shot go through the hook, while flags that must stand last are written on the pointer
 * Fire returns. That pointer is null when there is no caster or the pool gives nothing, so
 * handlers test it before use.
 */
#include "engine/fixmath/FixedQuaternion.h"
#include "engine/fixmath/FixedVector3.h"

#include "battle/ability/ActionWrapper.h"
#include "battle/ability/FloatGeometry.h"
#include "battle/ability/ProjectileActions.h"
#include "battle/actions/AbilityActionHander.h"
#include "battle/actions/HandlerParts.h"
#include "battle/actions/ProjectileKinds.h"
#include "battle/entity/BattleContext.h"
#include "battle/player/ProjectilePool.h"

namespace AbilitySystem
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedQuaternion;
using dm::engine::fixmath::FixedVector2;
using dm::engine::fixmath::FixedVector3;
using dm::engine::fixmath::FloatVector3;
namespace geo = geometry;
namespace kinds = GamePlay::Projectile;

namespace
{

// Fires one projectile of the kind for the action; `before` runs between the spawn and the shot.
template <typename Kind>
Kind* Fire(AbilityActionHander& handler, ActionWrapper& w, Projectile& record,
           void (*before)(Kind&, Projectile&) = nullptr)
{
    FloatVector3 direction;
    FloatVector3 position;
    float turn = 0.0f;
    // Asked before the pool is touched, so an action without a caster takes no projectile out of
    // it.
    if (!handler.LaunchFrame(w, record, direction, position, turn))
    {
        return nullptr;
    }
    auto* projectile = GamePlay::BattleContext::Current().Slot<GamePlay::ProjectilePool>().Spawn<Kind>(
        position, FixedQuaternion::AngleAxis(Fixed::FromFloat(turn),
                                             FixedVector3{Fixed::Zero(), Fixed::Zero(), Fixed::One()}));
    if (!projectile)
    {
        return nullptr;
    }
    if (before)
    {
        before(*projectile, record);
    }
    projectile->Shoot(w, FixedVector2::FromFloat({direction.x, direction.y}), ToFixed(record.strength),
                      ToFixed(record.duration));
    return projectile;
}

}  // namespace

// Returns false without a caster and leaves the three outputs as they were.
bool AbilityActionHander::LaunchFrame(ActionWrapper& w, Projectile& record, FloatVector3& direction,
                                      FloatVector3& position, float& turnDegrees)
{
    IUnit* caster = w.caster();
    if (!caster)
    {
        return false;
    }
    const FloatVector3 up = UnitUp(*caster);
    const FloatVector3 right = UnitRight(*caster);
    // The caster's facing turned by the angle; positive angles turn x toward y.
    direction = geo::RotateZ(up, BaseRunner::Read(record.angle, "angle"));
    // The turn is measured from +y about the z axis. A caster facing (0, 1) with an angle of 90
    // gives direction (-1, 0) and a turn of 90.
    turnDegrees = geo::SignedAngle({0.0f, 1.0f, 0.0f}, {direction.x, direction.y, 0.0f}, {0.0f, 0.0f, 1.0f});
    // The offset lies in the caster's frame: at (10, 5) facing +y, a startPosition of (1, 2)
    // launches from (11, 7). It uses the unturned facing, so the record's angle changes where the
    // shot goes but not where it starts.
    position = geo::Add(caster->position(), geo::Add(geo::Scale(up, record.startPosition.y),
                                                     geo::Scale(right, record.startPosition.x)));
    return true;
}

void AbilityActionHander::LinearProjectile(ActionWrapper& w, AbilitySystem::LinearProjectile& record)
{
    if (auto* p = Fire<kinds::Linear>(*this, w, record))
    {
        p->ignoreObstacle = record.ignoreObstacle;
    }
}

void AbilityActionHander::MarbleProjectile(ActionWrapper& w, AbilitySystem::MarbleProjectile& record)
{
    Fire<kinds::Marble>(*this, w, record);
}

void AbilityActionHander::OrbitProjectile(ActionWrapper& w, AbilitySystem::OrbitProjectile& record)
{
    Fire<kinds::Orbit>(*this, w, record);
}

void AbilityActionHander::ParabolicProjectile(ActionWrapper& w, AbilitySystem::ParabolicProjectile& record)
{
    Fire<kinds::Parabolic>(*this, w, record);
}

void AbilityActionHander::SlowDescentProjectile(ActionWrapper& w,
                                                AbilitySystem::SlowDescentProjectile& record)
{
    Fire<kinds::SlowDescent>(*this, w, record);
}

void AbilityActionHander::SplitProjectile(ActionWrapper& w, AbilitySystem::SplitProjectile& record)
{
    // SplitBullet has no SetAction of its own, so its obstacle flag is copied from the record
    // here.
    if (auto* p = Fire<kinds::SplitBullet>(*this, w, record))
    {
        p->ignoreObstacle = record.ignoreObstacle;
    }
}

void AbilityActionHander::TrackingProjectile(ActionWrapper& w, AbilitySystem::TrackingProjectile& record)
{
    Fire<kinds::Tracking>(*this, w, record,
                          [](kinds::Tracking& p, Projectile& r)
                          {
                              // Fire passes back the very record given above, so the downcast
                              // holds. The lambda must capture nothing, because Fire takes a plain
                              // function pointer.
                              const auto& t = static_cast<AbilitySystem::TrackingProjectile&>(r);
                              p.SetSacle(ToFixed(t.startRadius));
                              p.homingRadius = ToFixed(t.homingRadius);
                              p.turnSpeed = ToFixed(t.turnSpeed);
                          });
}

void AbilityActionHander::CurveProjectile(ActionWrapper&, AbilitySystem::CurveProjectile&) {}

}  // namespace AbilitySystem
