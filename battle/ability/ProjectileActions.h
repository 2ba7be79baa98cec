/*
 * Declares the projectile records: common data sits in Projectile, and each derived record adds
 * the parameters of one flight kind. Expression initialisers double as format defaults, because
 * the ClassInfo constructor creates one object of the class and keeps the text of its own
 * expression fields.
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

// Projectile actions: the common fields and one record per flight kind.

class Projectile : public AbilityAction
{
    DM_ABILITY_RECORD(Projectile)

public:
    std::string effectName;
    dm::engine::fixmath::FloatVector3 startPosition;
    Expression angle;
    Expression strength;
    Expression duration;
    // A new record starts with the expression 1 here, while angle, strength and duration start
    // null; the table keeps that difference in defaultPresent.
    Expression startRadius = MakeExpression("1");
};

class LinearProjectile : public Projectile
{
    // Without this override Class() would return Projectile's table, and endRadius, tail and
    // ignoreObstacle would drop out of every field walk.
    DM_ABILITY_RECORD(LinearProjectile)

public:
    Expression endRadius = MakeExpression("1");
    ProjectileTail tail = ProjectileTail::None;
    bool ignoreObstacle = false;
};

class CurveProjectile : public Projectile
{
    DM_ABILITY_RECORD(CurveProjectile)

public:
    Expression waveLength;
    Expression waveWidth;
};

class MarbleProjectile : public Projectile
{
    DM_ABILITY_RECORD(MarbleProjectile)

public:
    Expression bounceLimit = MakeExpression("1");
    Expression attackLimit = MakeExpression("1");
    ProjectileTail tail = ProjectileTail::None;
};

class OrbitProjectile : public Projectile
{
    DM_ABILITY_RECORD(OrbitProjectile)

public:
    Expression centrifugalForce = MakeExpression("0");
    Expression orbitAngle = MakeExpression("-90");
    ProjectileTail tail = ProjectileTail::None;
    bool ignoreObstacle = false;
};

class ParabolicProjectile : public Projectile
{
    DM_ABILITY_RECORD(ParabolicProjectile)

public:
    Expression g;
    Expression rate;
};

class SlowDescentProjectile : public Projectile
{
    DM_ABILITY_RECORD(SlowDescentProjectile)

public:
    Expression descend;
    Expression g;
    bool ignoreObstacle = false;
};

class SplitProjectile : public Projectile
{
    DM_ABILITY_RECORD(SplitProjectile)

public:
    SplitProjectileSubType subType = SplitProjectileSubType::Linear;
    // These four are floats, unlike Projectile's strength and duration, so they cannot hold an
    // expression, and DestroyFields leaves their values unchanged.
    float splitCount = 0.0f;
    float splitAngle = 0.0f;
    float subStrength = 0.0f;
    float subDuration = 0.0f;
    ProjectileTail tail = ProjectileTail::None;
    bool ignoreObstacle = false;
};

class TrackingProjectile : public Projectile
{
    DM_ABILITY_RECORD(TrackingProjectile)

public:
    Expression homingRadius = MakeExpression("10");
    Expression turnSpeed = MakeExpression("1.5");
    ProjectileTail tail = ProjectileTail::None;
    bool ignoreObstacle = false;
};

}  // namespace AbilitySystem
