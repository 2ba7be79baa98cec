/*
 * Builds the class tables for the projectile actions as a chain: Projectile registers the common
 * fields on top of AbilityAction, and each flight kind registers just its own on top of
 * Projectile. Asking for a flight kind first therefore completes AbilityAction, then Projectile,
 * then the kind itself. The finished tables serve both type tests through IsA and the field walks
 * over all.
 */
#include "battle/ability/ProjectileActions.h"

#include "battle/ability/FieldTable.h"

namespace AbilitySystem
{

const ClassInfo& Projectile::StaticClass()
{
    // Fields listed here reach the flight kinds by pointer, so a derived table must not list them
    // again; a repeat would appear twice in all and be handled twice by a walk.
    static const ClassInfo info(
        "Projectile", &AbilityAction::StaticClass(), detail::Make<Projectile>,
        {DM_FIELD(Projectile, effectName), DM_FIELD(Projectile, startPosition), DM_FIELD(Projectile, angle),
         DM_FIELD(Projectile, strength), DM_FIELD(Projectile, duration), DM_FIELD(Projectile, startRadius)});
    return info;
}

const ClassInfo& LinearProjectile::StaticClass()
{
    // The resulting order is endRadius, tail, ignoreObstacle, then effectName to startRadius, then
    // the AbilityAction fields. Moving an entry here changes the written order.
    static const ClassInfo info("LinearProjectile", &Projectile::StaticClass(),
                                detail::Make<LinearProjectile>,
                                {DM_FIELD(LinearProjectile, endRadius), DM_FIELD(LinearProjectile, tail),
                                 DM_FIELD(LinearProjectile, ignoreObstacle)});
    return info;
}

const ClassInfo& CurveProjectile::StaticClass()
{
    static const ClassInfo info(
        "CurveProjectile", &Projectile::StaticClass(), detail::Make<CurveProjectile>,
        {DM_FIELD(CurveProjectile, waveLength), DM_FIELD(CurveProjectile, waveWidth)});
    return info;
}

const ClassInfo& MarbleProjectile::StaticClass()
{
    static const ClassInfo info("MarbleProjectile", &Projectile::StaticClass(),
                                detail::Make<MarbleProjectile>,
                                {DM_FIELD(MarbleProjectile, bounceLimit),
                                 DM_FIELD(MarbleProjectile, attackLimit), DM_FIELD(MarbleProjectile, tail)});
    return info;
}

const ClassInfo& OrbitProjectile::StaticClass()
{
    static const ClassInfo info(
        "OrbitProjectile", &Projectile::StaticClass(), detail::Make<OrbitProjectile>,
        {DM_FIELD(OrbitProjectile, centrifugalForce), DM_FIELD(OrbitProjectile, orbitAngle),
         DM_FIELD(OrbitProjectile, tail), DM_FIELD(OrbitProjectile, ignoreObstacle)});
    return info;
}

const ClassInfo& ParabolicProjectile::StaticClass()
{
    static const ClassInfo info("ParabolicProjectile", &Projectile::StaticClass(),
                                detail::Make<ParabolicProjectile>,
                                {DM_FIELD(ParabolicProjectile, g), DM_FIELD(ParabolicProjectile, rate)});
    return info;
}

const ClassInfo& SlowDescentProjectile::StaticClass()
{
    static const ClassInfo info("SlowDescentProjectile", &Projectile::StaticClass(),
                                detail::Make<SlowDescentProjectile>,
                                {DM_FIELD(SlowDescentProjectile, descend), DM_FIELD(SlowDescentProjectile, g),
                                 DM_FIELD(SlowDescentProjectile, ignoreObstacle)});
    return info;
}

const ClassInfo& SplitProjectile::StaticClass()
{
    // The split numbers are floats, so this class adds nothing to expressions; that list holds
    // angle, strength, duration and startRadius from Projectile and whatever AbilityAction
    // contributes.
    static const ClassInfo info(
        "SplitProjectile", &Projectile::StaticClass(), detail::Make<SplitProjectile>,
        {DM_FIELD(SplitProjectile, subType), DM_FIELD(SplitProjectile, splitCount),
         DM_FIELD(SplitProjectile, splitAngle), DM_FIELD(SplitProjectile, subStrength),
         DM_FIELD(SplitProjectile, subDuration), DM_FIELD(SplitProjectile, tail),
         DM_FIELD(SplitProjectile, ignoreObstacle)});
    return info;
}

const ClassInfo& TrackingProjectile::StaticClass()
{
    // The prototype's homingRadius and turnSpeed supply the default texts of these two fields. The
    // default of startRadius stays the one found on a Projectile prototype, because base fields
    // are not examined again.
    static const ClassInfo info(
        "TrackingProjectile", &Projectile::StaticClass(), detail::Make<TrackingProjectile>,
        {DM_FIELD(TrackingProjectile, homingRadius), DM_FIELD(TrackingProjectile, turnSpeed),
         DM_FIELD(TrackingProjectile, tail), DM_FIELD(TrackingProjectile, ignoreObstacle)});
    return info;
}

}  // namespace AbilitySystem
