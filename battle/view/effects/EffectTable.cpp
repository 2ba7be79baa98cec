/*
 * Maps each kind of effect to its member name and template file through one constant table. All
 * lookups walk that table from the top and compare values, so they need neither a sorted table nor
 * kinds without gaps. The path lookup builds on the file lookup and passes its empty result on,
 * which lets a caller test a single empty string for both an unknown kind and a kind without a
 * template.
 */
#include "battle/view/effects/EffectTable.h"

#include <array>
#include <string>

namespace GamePlay
{

namespace
{

// The array takes its length from the rows, so a new kind needs only a new row. Member and file
// names are separate columns because they often differ: Debris uses "DebrisPFX2" and DiscDropped
// uses "Weapons_drop_tips". A row with {} as its file is still found by name but has nothing to
// load. Since the first match wins, a second row with the same kind or member name would never be
// reached by the lookups.
constexpr std::array kRows = std::to_array<EffectRow>({
    {PFXType::None, "None", {}},
    {PFXType::DiscSpawn, "DiscSpawn", "DiscSpawnPFX"},
    {PFXType::SpawnBurst, "SpawnBurst", "SpawnBurstPFX"},
    {PFXType::GroundSlam, "GroundSlam", "GroundSlamPFX"},
    {PFXType::ShieldPop, "ShieldPop", "ShieldPopPFX"},
    {PFXType::Debris, "Debris", "DebrisPFX2"},
    {PFXType::Splash, "Splash", "WaterSplashPFX"},
    {PFXType::Splatter, "Splatter", "SplatterPFX"},
    {PFXType::OOBBurst, "OOBBurst", "OOBBurstPFX"},
    {PFXType::FireBurst, "FireBurst", "FireBurstPFX"},
    {PFXType::Disarm, "Disarm", "DisarmPFX"},
    {PFXType::LeafBurst, "LeafBurst", {}},
    {PFXType::WaterBubbles, "WaterBubbles", "WaterBubblesPFX"},
    {PFXType::SteamBurst, "SteamBurst", "SteamBurstPFX"},
    {PFXType::CrateSmash, "CrateSmash", "CrateSmashPFX"},
    {PFXType::SplashMini, "SplashMini", "WaterSplashMiniPFX"},
    {PFXType::CloudPuff, "CloudPuff", "CloudPuffPFX"},
    {PFXType::CloudPuffMini, "CloudPuffMini", "CloudPuffMiniPFX"},
    {PFXType::DiscFloatingOnWater, "DiscFloatingOnWater", "DiscFloatingOnWaterPFX"},
    {PFXType::DiscFloatingOnClouds, "DiscFloatingOnClouds", "DiscFloatingOnCloudsPFX"},
    {PFXType::SparkleBurst, "SparkleBurst", "SparkleBurstPFX"},
    {PFXType::Teleport, "Teleport", "TeleportPFX"},
    {PFXType::Explosion, "Explosion", "ExplosionPFX"},
    {PFXType::ExplosionDebris, "ExplosionDebris", "ExplosionDebrisPFX"},
    {PFXType::ExplosionMini, "ExplosionMini", "ExplosionMiniPFX"},
    {PFXType::ExplosionFire, "ExplosionFire", "ExplosionFirePFX"},
    {PFXType::ExplosionFreeze, "ExplosionFreeze", "ExplosionFreezePFX"},
    {PFXType::ExplosionFreezeMini, "ExplosionFreezeMini", "ExplosionFreezeMiniPFX"},
    {PFXType::TeleportExit, "TeleportExit", "TeleportExitPFX"},
    {PFXType::DiscTrail, "DiscTrail", "DiscTrail"},
    {PFXType::DiscDropped, "DiscDropped", "Weapons_drop_tips"},
    {PFXType::ExplosionToxic, "ExplosionToxic", "ExplosionToxicPFX"},
    {PFXType::ExplosionToxicMini, "ExplosionToxicMini", "ExplosionToxicMiniPFX"},
    {PFXType::LevelUpgrade, "LevelUpgrade", "Effect_Buff_upgrade"},
    {PFXType::PlayerStun, "PlayerStun", "Effect_Buff_vertigo"},
    {PFXType::PlayerToxic, "PlayerToxic", "Effect_Buff_poison"},
    {PFXType::PlayerRage, "PlayerRage", "Effect_Buff_anger"},
    {PFXType::PlayerCounterDamage, "PlayerCounterDamage", "Effect_Buff_ReturnDamage"},
    {PFXType::PlayerHitGround, "PlayerHitGround", "Effect_Skill_GroundFissure"},
    {PFXType::WeaponGlow, "WeaponGlow", "Effect_Buff_WeaponGlow"},
    {PFXType::PlayerHitGroundFreeze, "PlayerHitGroundFreeze", "Effect_Skill_GroundFissureFreeze"},
    {PFXType::PlayerHitGroundDamage, "PlayerHitGroundDamage", "Effect_Scene_TrapBoom_Vertigo"},
    {PFXType::RecoverAOE, "RecoverAOE", "Effect_Skill_Recovery"},
    {PFXType::JumpCharge, "JumpCharge", "Effect_JumpCharge"},
    {PFXType::JumpMelee, "JumpMelee", "Effect_JumpMelee"},
    {PFXType::Effect_Skill_zhizhuwang, "Effect_Skill_zhizhuwang", "Effect_Skill_zhizhuwang"},
    {PFXType::RenZu_Skill_GongQuan, "RenZu_Skill_GongQuan", "RenZu_Skill_GongQuan"},
    {PFXType::RenZu_Skill_Kaihuo, "RenZu_Skill_Kaihuo", "RenZu_Skill_Kaihuo"},
    {PFXType::RenZu_Skill_XuLi, "RenZu_Skill_XuLi", "RenZu_Skill_XuLi"},
    {PFXType::Effect_Lead_YaoZu_Skill_xuli, "Effect_Lead_YaoZu_Skill_xuli", "Effect_Lead_YaoZu_Skill_xuli"},
    {PFXType::Effect_Lead_YaoZu_Skill_Boom, "Effect_Lead_YaoZu_Skill_Boom", "Effect_Lead_YaoZu_Skill_Boom"},
    {PFXType::Effect_Lead_MoRenZhanShi_Chixu_WuYa, "Effect_Lead_MoRenZhanShi_Chixu_WuYa",
     "Effect_Lead_MoRenZhanShi_Chixu_WuYa"},
    {PFXType::Effect_Lead_MoRenZhanShi_Skill_Chixu, "Effect_Lead_MoRenZhanShi_Skill_Chixu",
     "Effect_Lead_MoRenZhanShi_Skill_Chixu"},
    {PFXType::Effect_Lead_MoRenZhanShi_Skill_Xuli, "Effect_Lead_MoRenZhanShi_Skill_Xuli",
     "Effect_Lead_MoRenZhanShi_Skill_Xuli"},
    {PFXType::Effect_Lead_BingXueZu_Skill_Chixu, "Effect_Lead_BingXueZu_Skill_Chixu",
     "Effect_Lead_BingXueZu_Skill_Chixu"},
    {PFXType::Effect_Lead_BingXueZu_Skill_Xui_Boom, "Effect_Lead_BingXueZu_Skill_Xui_Boom",
     "Effect_Lead_BingXueZu_Skill_Xui_Boom"},
    {PFXType::Effect_Lead_BingXueZu_Skill_Xuli, "Effect_Lead_BingXueZu_Skill_Xuli",
     "Effect_Lead_BingXueZu_Skill_Xuli"},
    {PFXType::Effect_Lead_BanShen_Skill_Chixu, "Effect_Lead_BanShen_Skill_Chixu",
     "Effect_Lead_BanShen_Skill_Chixu"},
    {PFXType::Effect_Lead_BanShen_Skill_Xuli, "Effect_Lead_BanShen_Skill_Xuli",
     "Effect_Lead_BanShen_Skill_Xuli"},
    {PFXType::Effect_Lead_BanShen_Skill_Xuli_Boom, "Effect_Lead_BanShen_Skill_Xuli_Boom",
     "Effect_Lead_BanShen_Skill_Xuli_Boom"},
    {PFXType::Effect_Lead_JingLing_Skill_Chixu, "Effect_Lead_JingLing_Skill_Chixu",
     "Effect_Lead_JingLing_Skill_Chixu"},
    {PFXType::Effect_Lead_JingLing_Skill_Xuli, "Effect_Lead_JingLing_Skill_Xuli",
     "Effect_Lead_JingLing_Skill_Xuli"},
    {PFXType::Effect_Lead_JingLing_Skill_Xuli_Boom, "Effect_Lead_JingLing_Skill_Xuli_Boom",
     "Effect_Lead_JingLing_Skill_Xuli_Boom"},
    {PFXType::Effect_Lead_MoZu_Skill_Chixu, "Effect_Lead_MoZu_Skill_Chixu", "Effect_Lead_MoZu_Skill_Chixu"},
    {PFXType::Effect_Lead_MoZu_Skill_Chixu_Boom, "Effect_Lead_MoZu_Skill_Chixu_Boom",
     "Effect_Lead_MoZu_Skill_Chixu_Boom"},
    {PFXType::Effect_Lead_MoZu_Skill_Xuli, "Effect_Lead_MoZu_Skill_Xuli", "Effect_Lead_MoZu_Skill_Xuli"},
    {PFXType::Effect_Lead_MoZu_Skill_Xuli_Boom, "Effect_Lead_MoZu_Skill_Xuli_Boom",
     "Effect_Lead_MoZu_Skill_Xuli_Boom"},
    {PFXType::Effect_Lead_MoZu_Skill_Xuli_Boom_1, "Effect_Lead_MoZu_Skill_Xuli_Boom_1",
     "Effect_Lead_MoZu_Skill_Xuli_Boom_1"},
    {PFXType::Effect_Buff_FireShield, "Effect_Buff_FireShield", "Effect_Buff_FireShield"},
    {PFXType::Effect_Hit_point, "Effect_Hit_point", "Effect_Hit_point"},
    {PFXType::Effect_Monster_Die, "Effect_Monster_Die", "Effect_Monster_Die"},
    {PFXType::Effect_Monster_Die_Snow, "Effect_Monster_Die_Snow", "Effect_Monster_Die_Snow"},
});

}  // namespace

// The span looks straight into the constant table, which exists for the whole run, so a caller may
// keep it without copying the rows.
std::span<const EffectRow> EffectRows()
{
    return kRows;
}

// The returned view points at a string literal and stays valid for the whole run. A kind can come
// from a plain number in effect data, so a value without a row is an expected input and not an
// error.
std::string_view EffectFileOf(PFXType type)
{
    for (const EffectRow& row : kRows)
    {
        if (row.type == type)
        {
            return row.file;
        }
    }
    // Gives the same empty view as a row without a file, so the two cases cannot be told apart
    // from the result alone.
    return {};
}

// Builds a new string on each call. Splash, for example, has the file "WaterSplashPFX" and gives
// "Assets/HotfixRes/Prefab/Effect/ParticleEffectBind/WaterSplashPFX.prefab".
std::string EffectPathOf(PFXType type)
{
    const std::string_view file = EffectFileOf(type);
    // Without this check a kind with no template would give the folder followed by a bare
    // ".prefab", which looks like a path but names no effect.
    if (file.empty())
    {
        return {};
    }
    // The view is copied into a string first because a literal and a string_view cannot be joined
    // with + directly.
    return "Assets/HotfixRes/Prefab/Effect/ParticleEffectBind/" + std::string(file) + ".prefab";
}

// The match is exact, including case, and is made on the member column, not the file: "Splash" is
// found, while "WaterSplashPFX" is not.
std::optional<PFXType> EffectTypeNamed(std::string_view member)
{
    for (const EffectRow& row : kRows)
    {
        if (row.member == member)
        {
            // The name "None" is a row too, so it returns PFXType::None, which differs from the
            // empty optional for an unknown name. Callers have to treat the two separately.
            return row.type;
        }
    }
    return std::nullopt;
}

}  // namespace GamePlay
