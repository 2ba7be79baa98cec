#pragma once

#include "battle/ability/Record.h"
#include "battle/entity/BuffType.h"
#include "battle/entity/CFEase.h"

#include <cstdint>

// Each enumeration is one list of (member, value) in declaration order; the enum and the table that
// documents read and write come from the same list.

// clang-format off
#define DM_ABILITY_EVENT_TYPES(X) \
    X(None, 0)                    \
    X(OnAbilityPhaseStart, 1)     \
    X(OnPhaseInterrupt, 2)        \
    X(OnSpellStart, 3)            \
    X(OnSpellFinish, 4)           \
    X(OnSpellInterrupt, 5)        \
    X(OnChannelInterrupted, 10)   \
    X(OnChannelSucceeded, 11)     \
    X(OnChannelFinish, 12)        \
    X(OnAnimationImpact, 20)      \
    X(OnAttackHit, 31)            \
    X(OnPhysicsHit, 32)           \
    X(OnDashPhysicsHit, 33)       \
    X(OnMakeDamage, 34)           \
    X(OnProjectileHit, 101)       \
    X(OnProjectileHitPoint, 102)  \
    X(OnCreated, 201)             \
    X(OnDestroy, 202)             \
    X(OnTimerInterval, 203)       \
    X(OnOwnerDied, 301)           \
    X(OnOwnerTakeDamage, 302)     \
    X(OnOwnerMakeDamage, 304)     \
    X(OnOwnerAttackOrder, 305)    \
    X(OnOwnerAttackStart, 306)    \
    X(OnOwnerHpChanged, 309)      \
    X(OnOwnerDodged, 310)         \
    X(OnAnyAbilityExecuted, 401)  \
    X(OnAnyDeath, 402)
// clang-format on

// clang-format off
#define DM_BEHAVIOR_TYPES(X) \
    X(NONE, 0)               \
    X(HIDDEN, 1)             \
    X(PASSIVE, 2)            \
    X(NO_TARGET, 4)          \
    X(UNIT_TARGET, 8)        \
    X(POINT, 16)             \
    X(AOE, 32)               \
    X(CHANNELLED, 128)       \
    X(DIRECTIONAL, 1024)     \
    X(IMMEDIATE, 2048)       \
    X(AUTOCAST, 4096)        \
    X(ATTACK, 32768)         \
    X(CANT_BREAK, 65536)     \
    X(ABNORMAL, 131072)      \
    X(ALL, -1)
// clang-format on

#define DM_ABILITY_PRIORITIES(X) X(Low, 0) X(Medium, 1) X(High, 2)
#define DM_ABILITY_ATTACH_TYPES(X) X(ORIGIN, 0) X(ATTACH, 1) X(REPLACE, 2)
#define DM_DAMAGE_TYPES(X) X(NONE, 0) X(PHYSICAL, 1) X(MAGICAL, 2) X(PURE, 3) X(RETURN, 4)
#define DM_TARGET_TEAM_TYPES(X) X(NONE, 0) X(ENEMY, 1) X(FRIEND, 2) X(NEUTRAL, 8) X(ALL, -1)
#define DM_TARGET_UNIT_TYPES(X) X(NONE, 0) X(BASIC, 1) X(HERO, 2) X(BUILDING, 4) X(ALL, -1)
#define DM_TARGET_FLAGS(X) X(NONE, 0) X(Dead, 1) X(Invulnerable, 4) X(ALL, -1)
#define DM_TARGET_TYPES(X) X(CASTER, 0) X(TARGET, 1) X(POINT, 2)
#define DM_AREA_CENTER_TYPES(X) X(CASTER, 0) X(TARGET, 1)
// clang-format off
#define DM_EFFECT_POINT_TYPES(X) \
    X(ORIGIN, 0)                 \
    X(OVER_HEAD, 1)              \
    X(HIT_LOC, 2)                \
    X(ATTACH_ORIGIN, 10)         \
    X(ATTACH_OVER_HEAD, 11)      \
    X(ATTACH_HIT_LOC, 12)
// clang-format on
#define DM_EFFECT_FOLLOW_TYPES(X) X(None, 0) X(Position, 1) X(Scale, 2) X(Rotation, 4) X(All, -1)
#define DM_MODEL_TYPES(X) X(Origin, 0) X(Body, 1) X(Weapon, 2)
#define DM_MODEL_CHANGE_TYPES(X) X(Hide, 0) X(Show, 1) X(Scale, 2)
// clang-format off
#define DM_MODIFIER_PROPERTY_TYPES(X) \
    X(Hp, 2)                          \
    X(HpMax, 2)                       \
    X(Sp, 4)                          \
    X(SpMax, 4)                       \
    X(Weight, 1)                      \
    X(Attack, 36)                     \
    X(MoveSpeed, 17)
// clang-format on
#define DM_MODIFIER_PROPERTY_CALC_TYPES(X) X(Add, 0) X(Mul, 1) X(MulAdd, 2)
// clang-format off
#define DM_MODIFIER_STATES(X)
// clang-format on
// clang-format off
#define DM_SPECIAL_STATE_TYPES(X) \
    X(NONE, 0)                    \
    X(Stunned, 1)                 \
    X(Invulnerable, 2)            \
    X(Invisible, 3)               \
    X(FeignDeath, 4)              \
    X(ALL, -1)
// clang-format on
#define DM_PROJECTILE_TAILS(X) X(None, 0) X(Fire, 1) X(Ice, 2)
#define DM_SPLIT_PROJECTILE_SUB_TYPES(X) X(Linear, 0)
#define DM_EVAL_METHODS(X) X(Add, 0) X(Subtract, 1) X(Multiply, 2) X(Divide, 3)
#define DM_ATTACK_AREA_ATTACH_TYPES(X) X(ATTACH, 0) X(ORIGIN, 1)
#define DM_ANIMATOR_PARAMETER_KINDS(X) X(Float, 1) X(Int, 3) X(Bool, 4) X(Trigger, 9)

#define DM_ABILITY_ENUM_MEMBER(name, value) name = value,
#define DM_ABILITY_ENUM(Name, LIST)  \
    enum class Name : std::int32_t   \
    {                                \
        LIST(DM_ABILITY_ENUM_MEMBER) \
    };                               \
    template <>                      \
    const EnumInfo& EnumInfoOf<Name>();

namespace AbilitySystem
{

/// The document table of an enumeration.
template <typename E>
const EnumInfo& EnumInfoOf();

DM_ABILITY_ENUM(AbilityEventType, DM_ABILITY_EVENT_TYPES)
DM_ABILITY_ENUM(BehaviorType, DM_BEHAVIOR_TYPES)
DM_ABILITY_ENUM(AbilityPriority, DM_ABILITY_PRIORITIES)
DM_ABILITY_ENUM(AbilityAttachType, DM_ABILITY_ATTACH_TYPES)
DM_ABILITY_ENUM(DamageType, DM_DAMAGE_TYPES)
DM_ABILITY_ENUM(TargetTeamType, DM_TARGET_TEAM_TYPES)
DM_ABILITY_ENUM(TargetUnitType, DM_TARGET_UNIT_TYPES)
DM_ABILITY_ENUM(TargetFlags, DM_TARGET_FLAGS)
DM_ABILITY_ENUM(TargetType, DM_TARGET_TYPES)
DM_ABILITY_ENUM(AreaCenterType, DM_AREA_CENTER_TYPES)
DM_ABILITY_ENUM(EffectPointType, DM_EFFECT_POINT_TYPES)
DM_ABILITY_ENUM(EffectFollowType, DM_EFFECT_FOLLOW_TYPES)
DM_ABILITY_ENUM(ModelType, DM_MODEL_TYPES)
DM_ABILITY_ENUM(ModelChangeType, DM_MODEL_CHANGE_TYPES)
DM_ABILITY_ENUM(ModifierPropertyType, DM_MODIFIER_PROPERTY_TYPES)
DM_ABILITY_ENUM(ModifierPropertyCalcType, DM_MODIFIER_PROPERTY_CALC_TYPES)
DM_ABILITY_ENUM(ModifierState, DM_MODIFIER_STATES)
DM_ABILITY_ENUM(SpecialStateType, DM_SPECIAL_STATE_TYPES)
DM_ABILITY_ENUM(ProjectileTail, DM_PROJECTILE_TAILS)
DM_ABILITY_ENUM(SplitProjectileSubType, DM_SPLIT_PROJECTILE_SUB_TYPES)
DM_ABILITY_ENUM(EvalMethod, DM_EVAL_METHODS)
DM_ABILITY_ENUM(AttackAreaAttachType, DM_ATTACK_AREA_ATTACH_TYPES)
DM_ABILITY_ENUM(AnimatorParameterKind, DM_ANIMATOR_PARAMETER_KINDS)

template <>
const EnumInfo& EnumInfoOf<GamePlay::CFEase>();
template <>
const EnumInfo& EnumInfoOf<GamePlay::BuffType>();

/// True when the flag set `value` has any bit of `flag`.
template <typename E>
constexpr bool HasFlag(E value, E flag)
{
    return (static_cast<std::int32_t>(value) & static_cast<std::int32_t>(flag)) != 0;
}

template <typename E>
constexpr E CombineFlags(E a, E b)
{
    return static_cast<E>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

}  // namespace AbilitySystem

#undef DM_ABILITY_ENUM
