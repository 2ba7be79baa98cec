#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FloatVector2.h"

#include <cstdint>

namespace GamePlay
{

class Actor;

/// The kinds of a hero's disc: its own throw, a burst disc, a volley disc.
enum class DiscType : std::int32_t
{
    Normal = 0,
    Mini = 1,
    Multi = 2,
};

/// A disc hit as the throw damage reads it: who threw the disc, how it has flown and where it is. The
/// disc fills it at the moment of the hit, before the hit is counted.
struct DiscHit
{
    Actor* owner = nullptr;
    /// A hero's own disc (its jump, volley and model factors apply); false for other projectiles.
    bool playerDisc = false;
    DiscType discType = DiscType::Normal;
    /// Thrown during a jump boost.
    bool jumpDamageUp = false;
    /// Carries the Disc powerup's model.
    bool discmodel = false;
    dm::engine::fixmath::Fixed damageRate = dm::engine::fixmath::Fixed::One();
    std::int32_t bounceNum = 0;
    /// Actors hit before this one.
    std::int32_t hitCount = 0;
    std::int32_t throughActorCount = 0;
    /// The disc's scene position: the hit point of the back-hit test.
    dm::engine::fixmath::FloatVector2 position;
};

/// The kinds of pooled particle effects the combat code plays.
enum class PFXType : std::int32_t
{
    Splash = 6,
    Splatter = 7,
    SplashMini = 17,
    SparkleBurst = 23,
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

/// The joints of a fighter's view that effects attach to.
enum class JointDefine : std::int32_t
{
    None = 0,
    Hud = 1,
    RightHand = 4,
};

}  // namespace GamePlay
