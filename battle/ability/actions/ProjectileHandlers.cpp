/*
 * Defines the eight projectile handlers with empty bodies, so calling one returns without touching
 * the wrapper or the action. The parameter types carry their namespace because, after the
 * class-qualified method name, a plain LinearProjectile would find the member function of that
 * name and not the type.
 */
#include "battle/ability/ActionWrapper.h"
#include "battle/ability/ProjectileActions.h"
#include "battle/ability/actions/AbilityActionHander.h"

namespace AbilitySystem
{

void AbilityActionHander::LinearProjectile(ActionWrapper&, AbilitySystem::LinearProjectile&) {}
void AbilityActionHander::MarbleProjectile(ActionWrapper&, AbilitySystem::MarbleProjectile&) {}
void AbilityActionHander::OrbitProjectile(ActionWrapper&, AbilitySystem::OrbitProjectile&) {}
void AbilityActionHander::ParabolicProjectile(ActionWrapper&, AbilitySystem::ParabolicProjectile&) {}
void AbilityActionHander::SlowDescentProjectile(ActionWrapper&, AbilitySystem::SlowDescentProjectile&) {}
void AbilityActionHander::SplitProjectile(ActionWrapper&, AbilitySystem::SplitProjectile&) {}
void AbilityActionHander::TrackingProjectile(ActionWrapper&, AbilitySystem::TrackingProjectile&) {}
void AbilityActionHander::CurveProjectile(ActionWrapper&, AbilitySystem::CurveProjectile&) {}

}  // namespace AbilitySystem
