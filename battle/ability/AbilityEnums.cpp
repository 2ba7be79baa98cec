#include "battle/ability/AbilityEnums.h"

namespace AbilitySystem
{

#define DM_ENUM_INFO_MEMBER(name, value) EnumMember{#name, value},
#define DM_ENUM_INFO(Type, Name, LIST)                                 \
    template <>                                                        \
    const EnumInfo& EnumInfoOf<Type>()                                 \
    {                                                                  \
        static const EnumInfo info{Name, {LIST(DM_ENUM_INFO_MEMBER)}}; \
        return info;                                                   \
    }

DM_ENUM_INFO(AbilityEventType, "AbilityEventType", DM_ABILITY_EVENT_TYPES)
DM_ENUM_INFO(BehaviorType, "BehaviorType", DM_BEHAVIOR_TYPES)
DM_ENUM_INFO(AbilityPriority, "AbilityPriority", DM_ABILITY_PRIORITIES)
DM_ENUM_INFO(AbilityAttachType, "AbilityAttachType", DM_ABILITY_ATTACH_TYPES)
DM_ENUM_INFO(DamageType, "DamageType", DM_DAMAGE_TYPES)
DM_ENUM_INFO(TargetTeamType, "TargetTeamType", DM_TARGET_TEAM_TYPES)
DM_ENUM_INFO(TargetUnitType, "TargetUnitType", DM_TARGET_UNIT_TYPES)
DM_ENUM_INFO(TargetFlags, "TargetFlags", DM_TARGET_FLAGS)
DM_ENUM_INFO(TargetType, "TargetType", DM_TARGET_TYPES)
DM_ENUM_INFO(AreaCenterType, "AreaCenterType", DM_AREA_CENTER_TYPES)
DM_ENUM_INFO(EffectPointType, "EffectPointType", DM_EFFECT_POINT_TYPES)
DM_ENUM_INFO(EffectFollowType, "EffectFollowType", DM_EFFECT_FOLLOW_TYPES)
DM_ENUM_INFO(ModelType, "ModelType", DM_MODEL_TYPES)
DM_ENUM_INFO(ModelChangeType, "ModelChangeType", DM_MODEL_CHANGE_TYPES)
DM_ENUM_INFO(ModifierPropertyType, "ModifierPropertyType", DM_MODIFIER_PROPERTY_TYPES)
DM_ENUM_INFO(ModifierPropertyCalcType, "ModifierPropertyCalcType", DM_MODIFIER_PROPERTY_CALC_TYPES)
DM_ENUM_INFO(SpecialStateType, "SpecialStateType", DM_SPECIAL_STATE_TYPES)
DM_ENUM_INFO(ProjectileTail, "ProjectileTail", DM_PROJECTILE_TAILS)
DM_ENUM_INFO(SplitProjectileSubType, "SplitProjectileSubType", DM_SPLIT_PROJECTILE_SUB_TYPES)
DM_ENUM_INFO(EvalMethod, "EvalMethod", DM_EVAL_METHODS)
DM_ENUM_INFO(AttackAreaAttachType, "AttackAreaAttachType", DM_ATTACK_AREA_ATTACH_TYPES)
DM_ENUM_INFO(AnimatorParameterKind, "AnimatorParameterKind", DM_ANIMATOR_PARAMETER_KINDS)

template <>
const EnumInfo& EnumInfoOf<ModifierState>()
{
    static const EnumInfo info{"ModifierState", {}};
    return info;
}

// clang-format off
#define DM_CF_EASES(X)  \
    X(None, 0)          \
    X(Linear, 1)        \
    X(InBack, 2)        \
    X(InBounce, 3)      \
    X(InCirc, 4)        \
    X(InCubic, 5)       \
    X(InElastic, 6)     \
    X(InExpo, 7)        \
    X(InQuad, 8)        \
    X(InQuart, 9)       \
    X(InQuint, 10)      \
    X(InSine, 11)       \
    X(OutBack, 12)      \
    X(OutBounce, 13)    \
    X(OutCirc, 14)      \
    X(OutCubic, 15)     \
    X(OutElastic, 16)   \
    X(OutExpo, 17)      \
    X(OutQuad, 18)      \
    X(OutQuart, 19)     \
    X(OutQuint, 20)     \
    X(OutSine, 21)      \
    X(InOutBack, 22)    \
    X(InOutBounce, 23)  \
    X(InOutCirc, 24)    \
    X(InOutCubic, 25)   \
    X(InOutElastic, 26) \
    X(InOutExpo, 27)    \
    X(InOutQuad, 28)    \
    X(InOutQuart, 29)   \
    X(InOutQuint, 30)   \
    X(InOutSine, 31)
// clang-format on
DM_ENUM_INFO(GamePlay::CFEase, "CFEase", DM_CF_EASES)

// clang-format off
#define DM_BUFF_TYPES(X) \
    X(Rage, 0)           \
    X(Stealth, 1)        \
    X(Invlunerable, 2)   \
    X(JumpDamageUp, 3)   \
    X(Toxic, 4)          \
    X(Immovable, 5)      \
    X(Slide, 6)          \
    X(MaxSP, 7)          \
    X(Freeze, 8)         \
    X(OnFire, 9)         \
    X(Slime, 10)         \
    X(MoveRate, 11)      \
    X(Stun, 12)          \
    X(Pushback, 13)      \
    X(Drill, 14)         \
    X(Unstoppable, 15)   \
    X(Movement, 16)      \
    X(FeignDeath, 17)    \
    X(Enwind, 18)        \
    X(Ghost, 19)         \
    X(DamageDeepen, 20)  \
    X(Weak, 21)          \
    X(Revenge, 22)       \
    X(Stiff, 23)         \
    X(None, 99999)
// clang-format on
DM_ENUM_INFO(GamePlay::BuffType, "BuffType", DM_BUFF_TYPES)

// The member lists above must agree with the enumerations they describe.
#define DM_ENUM_CHECK(name, value) static_assert(static_cast<int>(GamePlay::CFEase::name) == (value));
DM_CF_EASES(DM_ENUM_CHECK)
#undef DM_ENUM_CHECK
#define DM_ENUM_CHECK(name, value) static_assert(static_cast<int>(GamePlay::BuffType::name) == (value));
DM_BUFF_TYPES(DM_ENUM_CHECK)
#undef DM_ENUM_CHECK

}  // namespace AbilitySystem
