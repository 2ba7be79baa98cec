/*
 * Gives the battle's particle effects fixed content numbers. The values are written out because
 * they have gaps, such as 1 to 4 and 7 to 17, so adding or moving a row leaves the other numbers
 * alone. No member is 0, so a value-initialised PFXType matches none of them, and code indexing by
 * these numbers must allow for the holes.
 */
#pragma once

#include <cstdint>

namespace GamePlay
{

/// The kinds of pooled particle effects the battle plays, by their content numbers.
enum class PFXType : std::int32_t
{
    DiscSpawn = 1,
    ShieldPop = 4,
    Debris = 5,
    Splash = 6,
    Splatter = 7,
    SplashMini = 17,
    SparkleBurst = 23,
    LevelUpgrade = 36,
    PlayerStun = 37,
    PlayerToxic = 38,
    PlayerCounterDamage = 40,
    PlayerHitGround = 41,
    WeaponGlow = 42,
    PlayerHitGroundFreeze = 43,
    RecoverAOE = 45,
    JumpCharge = 46,
    JumpMelee = 47,
    RenZu_Skill_GongQuan = 49,
    RenZu_Skill_Kaihuo = 50,
    RenZu_Skill_XuLi = 51,
    Effect_Lead_YaoZu_Skill_xuli = 52,
    Effect_Lead_YaoZu_Skill_Boom = 53,
    Effect_Lead_MoRenZhanShi_Chixu_WuYa = 56,
    Effect_Lead_MoRenZhanShi_Skill_Chixu = 57,
    Effect_Lead_MoRenZhanShi_Skill_Xuli = 58,
    Effect_Lead_BingXueZu_Skill_Xui_Boom = 60,
    Effect_Lead_BingXueZu_Skill_Xuli = 61,
    Effect_Lead_BanShen_Skill_Xuli = 63,
    Effect_Lead_BanShen_Skill_Xuli_Boom = 64,
    Effect_Lead_JingLing_Skill_Xuli = 66,
    Effect_Lead_JingLing_Skill_Xuli_Boom = 67,
    Effect_Lead_MoZu_Skill_Xuli = 70,
    Effect_Lead_MoZu_Skill_Xuli_Boom = 71,
    Effect_Lead_MoZu_Skill_Xuli_Boom_1 = 72,
    Effect_Buff_FireShield = 73,
    Effect_Monster_Die = 75,
    Effect_Monster_Die_Snow = 76,
};

}  // namespace GamePlay
