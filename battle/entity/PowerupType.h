/*
 * Defines the powerup kinds as one macro list that is expanded here into the enum and in the
 * source file into the name tables, so a new row reaches the enum and both lookups together. The
 * row's name is also the text PowerupTypeFromName accepts, so renaming a member changes which
 * table entries resolve. Names and numbers do not map one to one: CounterDamage becomes 20, which
 * turns back into ThrowDamage. None is both a listed name and the answer for unknown text, so a
 * caller cannot tell the two apart from the result.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Powerup kinds: name, number. Tables name them by member name; ThrowDamage and CounterDamage share 20.
// clang-format off
#define DM_POWERUP_TYPES(X)          \
    X(None, 0)                       \
    X(MoveFaster, 1)                 \
    X(DashThroughWalls, 2)           \
    X(Reversal, 3)                   \
    X(Shield, 4)                     \
    X(TeleportDisc, 7)               \
    X(FireDisc, 8)                   \
    X(ExtraDisc, 9)                  \
    X(SlimeDisc, 10)                 \
    X(Disguise, 11)                  \
    X(TimeImmune, 12)                \
    X(ControlledDisc, 13)            \
    X(ShrinkingBounds, 14)           \
    X(MaxHP, 16)                     \
    X(RecoverHP, 17)                 \
    X(MeleeSpeed, 18)                \
    X(ThrowRange, 19)                \
    X(ThrowDamage, 20)               \
    X(CounterDamage, 20)             \
    X(MeleeDamage, 21)               \
    X(BiggerDisc, 22)                \
    X(SlowDown, 23)                  \
    X(Leech, 24)                     \
    X(Stun, 25)                      \
    X(Toxic, 26)                     \
    X(Rage, 27)                      \
    X(Sniper, 28)                    \
    X(Bump, 29)                      \
    X(BackDamageUp, 31)              \
    X(QuickFreeze, 32)               \
    X(FreezDamageUp, 33)             \
    X(JumpDamageUp, 34)              \
    X(JumpHitGround, 35)             \
    X(OverExcited, 36)               \
    X(SpMaxPowerup, 37)              \
    X(LossSP, 38)                    \
    X(MaxSP, 39)                     \
    X(ForwardMulti, 40)              \
    X(OrderMulti, 41)                \
    X(CrossMulti, 42)                \
    X(ObliqueMulti, 43)              \
    X(BackMulti, 44)                 \
    X(StunTrap, 45)                  \
    X(FrozenTrap, 46)                \
    X(FireToxinTrap, 47)             \
    X(RecoverAOE, 48)                \
    X(DashMoveFaster, 49)            \
    X(QuickOutFight, 50)             \
    X(DashStealth, 51)               \
    X(Critical, 53)                  \
    X(MultipleMelee, 55)             \
    X(Ultimate_Potshoot, 56)         \
    X(Ultimate_JumpSmash, 57)        \
    X(SubtractFireDamage, 58)        \
    X(SubtractFreezeTime, 59)        \
    X(SubtractMeleeDamage, 60)       \
    X(SubtractThrowDamage, 61)       \
    X(AddSkillAttackDamage, 62)      \
    X(BeHitInvlunerable, 63)         \
    X(BreakthroughReturnHP, 64)      \
    X(ChargeMeleeBump, 65)           \
    X(DamageDeepen, 66)              \
    X(DashInvlunerable, 67)          \
    X(DiscBounceDamage, 68)          \
    X(DiscMultipleDamage, 69)        \
    X(DropHighestProbability, 70)    \
    X(FullHPAddDamage, 71)           \
    X(KillMoveFaster, 72)            \
    X(KillReturnHP, 73)              \
    X(LossHpExchangeAttackSpeed, 74) \
    X(MoveSpeedDamage, 75)           \
    X(OutOfFightCritical, 76)        \
    X(UltimateAttackSpeedDamage, 77) \
    X(UltimateNextDamage, 78)        \
    X(UltimateReturnHP, 79)          \
    X(DorderDeath, 80)               \
    X(AttackSkillUpgrade, 81)        \
    X(SurvivalSkillUpgrade, 82)      \
    X(TechniqueSkillUpgrade, 83)     \
    X(Recover, 84)                   \
    X(DiscReturn, 85)                \
    X(DiscBounce, 86)                \
    X(DiscThroughActor, 87)          \
    X(DiscThroughWall, 88)           \
    X(ExplosiveDisc, 89)             \
    X(MultiDisc, 90)                 \
    X(ParryDisc, 91)                 \
    X(HitMultiMarbles, 92)           \
    X(Disc, 93)                      \
    X(ThroughWall, 94)
// clang-format on

enum class PowerupType : std::int32_t
{
// The number comes from the row and not from its position, so reordering rows keeps the values;
// the exception in effect is the pair sharing 20, where the earlier row supplies the printed name.
// Numbers 5, 6, 15, 30, 52 and 54 have no member, so counting from 0 to 94 passes through values
// that print as decimal text.
#define DM_POWERUP_ENUM(name, value) name = value,
    // ThrowDamage and CounterDamage become equal enumerators: comparing them yields true, and a
    // switch cannot have a case for both. DM_POWERUP_TYPES itself stays defined after this header,
    // since the name tables expand it again.
    DM_POWERUP_TYPES(DM_POWERUP_ENUM)
#undef DM_POWERUP_ENUM
};

/// The member of that exact (case-sensitive) name; None for a text that names no member.
PowerupType PowerupTypeFromName(std::string_view name);
/// The first member name of the value (ThrowDamage for 20); the decimal text for a value no member has.
std::string PowerupTypeName(PowerupType type);
