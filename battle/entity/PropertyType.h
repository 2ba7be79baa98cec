/*
 * Defines the statistic keys as a macro list that becomes the enum here and a set of virtual
 * getters in Property. A row's position is its number, so the order is part of the data format. A
 * new row also adds a getter of that name to Property, so it must not clash with a member there.
 */
#pragma once

#include <cstdint>

// The 61 statistic keys, numbered from 1 in this order; tables and the lobby use the numbers.
// clang-format off
#define DM_PROPERTY_TYPES(X)    \
    X(roleMass)                 \
    X(hp)                       \
    X(hpRecovery)               \
    X(sp)                       \
    X(spRecoveryValue)          \
    X(spRecoveryDuration)       \
    X(dashDistanceInvulnerable) \
    X(dashDistance)             \
    X(dashSpeed)                \
    X(dashDuration)             \
    X(dashCooldown)             \
    X(attackDistance)           \
    X(attackDuration)           \
    X(attackCooldownDuration)   \
    X(speedLimit)               \
    X(turningSpeed)             \
    X(walkSpeed)                \
    X(walkSpeedUnarmed)         \
    X(chargedSpeed)             \
    X(pushSpeed)                \
    X(lungeSpeed)               \
    X(controlledSpeed)          \
    X(wadeFactor)               \
    X(slimedFactor)             \
    X(eyesightRadius)           \
    X(discMass)                 \
    X(discImpactMass)           \
    X(discDrag)                 \
    X(discBounciness)           \
    X(discThrowDuration)        \
    X(discThrowSpeed)           \
    X(discSpeedLimit)           \
    X(discScaleFactor)          \
    X(discObstacleRadiusFactor) \
    X(throwDamage)              \
    X(meleeDamage)              \
    X(meleeRepelDistance)       \
    X(throwRepelDistance)       \
    X(backDamageRate)           \
    X(discEyesightRadius)       \
    X(outOfFightSpeed)          \
    X(ultimateSpLimit)          \
    X(meleeCastPoint)           \
    X(meleeBackswing)           \
    X(jumpCastPoint)            \
    X(jumpBackswing)            \
    X(jumpDuration)             \
    X(throwCastPoint)           \
    X(discColliderRadius)       \
    X(critProb)                 \
    X(critBonusRatio)           \
    X(modelScale)               \
    X(discHoming)               \
    X(ultimateSpRecovery)       \
    X(meleeArmor)               \
    X(throwArmor)               \
    X(meleeLeech)               \
    X(throwLeech)               \
    X(meleeRadius)              \
    X(meleeAngle)               \
    X(throwCD)
// clang-format on

enum class PropertyType : std::int32_t
{
    // Takes 0 so that the first row, roleMass, becomes 1 and the rest count up from it.
    kBeforeFirst = 0,
#define DM_PROPERTY_ENUM(name) name,
    DM_PROPERTY_TYPES(DM_PROPERTY_ENUM)
#undef DM_PROPERTY_ENUM
};

// Fails to compile if a row is added or removed before walkSpeed; swapping two rows above it goes
// unnoticed.
static_assert(static_cast<int>(PropertyType::walkSpeed) == 17);
// Does the same for the rest of the list up to throwCD. A row appended after it would pass, as 62,
// still below the 64 keys Property reads from its flat array.
static_assert(static_cast<int>(PropertyType::throwCD) == 61);
