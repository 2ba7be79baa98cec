/*
 * Turns fixed short names into project paths by passing each one to
 * PathDefine::PrefabsPathHandler, and lists the same names with their folders in one table. The
 * getters hold no state: the path comes from whatever function the slot holds at the moment of the
 * call. A call made before the slot is filled logs an error and returns an empty string, while the
 * same call made later succeeds. The getters and the table don't read each other, so a changed
 * short name has to be edited in both.
 */
#include "assets/lookup/ResPathConst.h"

#include "assets/lookup/PathDefine.h"

using Quillmere::Define::PathDefine;

// The pattern for the getters below: the literal is the lookup key, not a path, and carries
// neither folder nor extension. Callers should be ready for an empty result, which is what an
// unfilled slot gives.
std::string ResPathConst::PLAYER_PREFAB()
{
    return PathDefine::PrefabsPathHandler("Player");
}

std::string ResPathConst::MONSTER_PREFAB()
{
    return PathDefine::PrefabsPathHandler("Monster");
}

std::string ResPathConst::DOPPELGANGER_PREFAB()
{
    return PathDefine::PrefabsPathHandler("Doppelganger");
}

std::string ResPathConst::ACTOR_COMMON_APPEAR()
{
    return PathDefine::PrefabsPathHandler("ActorCommonAppear");
}

// The key is plain "Appearance", without the "Player" that the property name has.
std::string ResPathConst::PLAYER_APPEARANCE_PREFAB()
{
    return PathDefine::PrefabsPathHandler("Appearance");
}

std::string ResPathConst::MONSTER_APPEAR()
{
    return PathDefine::PrefabsPathHandler("MonsterAppear");
}

std::string ResPathConst::COMMON_APPEAR()
{
    return PathDefine::PrefabsPathHandler("CommonAppear");
}

std::string ResPathConst::PROJECTILE_APPEAR()
{
    return PathDefine::PrefabsPathHandler("ProjectileAppear");
}

std::string ResPathConst::DISC_PREFAB()
{
    return PathDefine::PrefabsPathHandler("Disc");
}

std::string ResPathConst::SIMPLE_DISC_PREFAB()
{
    return PathDefine::PrefabsPathHandler("SimpleDisc");
}

std::string ResPathConst::BULLET_PREFAB()
{
    return PathDefine::PrefabsPathHandler("Bullet");
}

std::string ResPathConst::CHAIN_PREFAB()
{
    return PathDefine::PrefabsPathHandler("Chain");
}

// Resolves "Explosion", the physics object; the visual one has its own key in
// EXPOSION_APPRARANCE_PREFAB. Both sit in the folder "Powerup/Explosion" in the table.
std::string ResPathConst::EXPOSION_PHYSICS_PREFAB()
{
    return PathDefine::PrefabsPathHandler("Explosion");
}

std::string ResPathConst::AMULET_BALL_PREFAB()
{
    return PathDefine::PrefabsPathHandler("AmuletBall");
}

// The key differs entirely from the property name, so a search for "AmuletShield" does not find
// it; search for "DunPai" instead.
std::string ResPathConst::AMULET_SHIELD_PREFAB()
{
    return PathDefine::PrefabsPathHandler("DunPai");
}

std::string ResPathConst::AMULET_BALL_GROUP_PREFAB()
{
    return PathDefine::PrefabsPathHandler("AmuletBallGroup");
}

// Easy to mix up with the next getter: this one asks for "PlayerDiscAppear", while the simple
// disc's appearance has the shorter key "DiscAppear".
std::string ResPathConst::DISC_APPEARANCE_PREFAB()
{
    return PathDefine::PrefabsPathHandler("PlayerDiscAppear");
}

std::string ResPathConst::SIMPLE_DISC_APPEARANCE_PREFAB()
{
    return PathDefine::PrefabsPathHandler("DiscAppear");
}

// The spelling "ExplosionApprarance" is part of the key and is repeated in the table. Changing it
// here alone would make this getter and its table row ask for different names.
std::string ResPathConst::EXPOSION_APPRARANCE_PREFAB()
{
    return PathDefine::PrefabsPathHandler("ExplosionApprarance");
}

// The key is just "Linear"; the word "Bullet" appears only in the property name.
std::string ResPathConst::LINEAR_BULLET_PREFAB()
{
    return PathDefine::PrefabsPathHandler("Linear");
}

std::string ResPathConst::SPLIT_BULLET_PREFAB()
{
    return PathDefine::PrefabsPathHandler("SplitBullet");
}

std::string ResPathConst::PARABOLIC_PREFAB()
{
    return PathDefine::PrefabsPathHandler("Parabolic");
}

// Property and key differ in form here: TRACK against "Tracking".
std::string ResPathConst::TRACK_PREFAB()
{
    return PathDefine::PrefabsPathHandler("Tracking");
}

std::string ResPathConst::MARBLE_PREFAB()
{
    return PathDefine::PrefabsPathHandler("Marble");
}

std::string ResPathConst::AIM_ASSISTANT_PREFAB()
{
    return PathDefine::PrefabsPathHandler("AimAssistant");
}

std::string ResPathConst::ULTIMATE_AIM_ASSISTANT_PREFAB()
{
    return PathDefine::PrefabsPathHandler("UltimateAimAssistant");
}

// The hat and its debris are separate templates, "HatCrown" and "HatDebrisCrown"; replacing the
// hat's look means changing both keys and both table rows.
std::string ResPathConst::HAT_PREFAB()
{
    return PathDefine::PrefabsPathHandler("HatCrown");
}

std::string ResPathConst::HAT_DEBRIS_PREFAB()
{
    return PathDefine::PrefabsPathHandler("HatDebrisCrown");
}

std::string ResPathConst::VFX_RICO_PREFAB()
{
    return PathDefine::PrefabsPathHandler("VFXRico");
}

std::string ResPathConst::IMPACT_LINE_PREFAB()
{
    return PathDefine::PrefabsPathHandler("ImpactLine");
}

std::string ResPathConst::IMPACT_LINE_MINI_PREFAB()
{
    return PathDefine::PrefabsPathHandler("ImpactLineMini");
}

// The key ends in "Mono" and starts with "Throw", neither of which the property name hints at.
std::string ResPathConst::EXPAND_HORIZON_APPRARANCE_PREFAB()
{
    return PathDefine::PrefabsPathHandler("ThrowExpandHorizonMono");
}

std::string ResPathConst::PLAYER_HUD_PREFAB()
{
    return PathDefine::PrefabsPathHandler("UIPlayerHUD");
}

std::string ResPathConst::MONSTER_HUD()
{
    return PathDefine::PrefabsPathHandler("UIMonsterHUD");
}

std::string ResPathConst::MONSTER_BOSS_HUD()
{
    return PathDefine::PrefabsPathHandler("UIBossHUD");
}

// The player's pointer has the unprefixed key "UIOffscreenPointer"; the monsters' one adds
// "Monster" after "UI".
std::string ResPathConst::PLAYER_OFF_SCREEN_PREFAB()
{
    return PathDefine::PrefabsPathHandler("UIOffscreenPointer");
}

std::string ResPathConst::MONSTER_OFF_SCREEN_PREFAB()
{
    return PathDefine::PrefabsPathHandler("UIMonsterOffscreenPointer");
}

// This key names one particular effect, unlike the generic keys of its neighbours, and its table
// row places it alone in "Effect/Ability".
std::string ResPathConst::OnFire_PFX_PREFAB()
{
    return PathDefine::PrefabsPathHandler("Effect_Boss_HuoYanLingZhu_buff");
}

std::string ResPathConst::Frozen_Block_PREFAB()
{
    return PathDefine::PrefabsPathHandler("ActorFrozenBlock");
}

std::string ResPathConst::Frozen_PFX_PREFAB()
{
    return PathDefine::PrefabsPathHandler("ActorFrozenPFX");
}

std::string ResPathConst::DustTrail2_PFX_PREFAB()
{
    return PathDefine::PrefabsPathHandler("DustTrail2");
}

std::string ResPathConst::Sliding_PFX_PREFAB()
{
    return PathDefine::PrefabsPathHandler("SlidingPFX");
}

// This and the next five getters ask for cell effects, which share the folder "Effect/Cell" in the
// table. Note that the glow's key, "CellFireGlow", lacks the "PFX" ending of the other five.
std::string ResPathConst::CELL_FIRE_PFX()
{
    return PathDefine::PrefabsPathHandler("CellFirePFX");
}

std::string ResPathConst::CELL_STEAM_PFX()
{
    return PathDefine::PrefabsPathHandler("CellSteamPFX");
}

std::string ResPathConst::CELL_FIRE_GLOW_PFX()
{
    return PathDefine::PrefabsPathHandler("CellFireGlow");
}

std::string ResPathConst::CELL_ICE_SPARKLE_PFX()
{
    return PathDefine::PrefabsPathHandler("CellIceSparklePFX");
}

std::string ResPathConst::CELL_LEAF_BURST_PFX()
{
    return PathDefine::PrefabsPathHandler("CellLeafBurstPFX");
}

std::string ResPathConst::CELL_LEAF_BURST_AUTUMN_PFX()
{
    return PathDefine::PrefabsPathHandler("CellLeafBurstAutumnPFX");
}

// Reads only constants, so it works before any resolver slot is filled and can serve to check the
// resolver's answers: for "CHAIN_PREFAB" the row gives short name "Chain" and folder
// "Projectile/Disc".
const std::array<ResPathConst::Entry, 48>& ResPathConst::Entries()
{
    // Built once, on the first call, and kept for the rest of the program, which is why a
    // reference can be returned. The size must match the rows: a 49th row would not compile, while
    // a removed row would leave a last entry of three empty views.
    static const std::array<Entry, 48> entries{{
        {"PLAYER_PREFAB", "Player", "Entity"},
        {"MONSTER_PREFAB", "Monster", "Monster"},
        {"DOPPELGANGER_PREFAB", "Doppelganger", "Entity"},
        {"ACTOR_COMMON_APPEAR", "ActorCommonAppear", "Entity"},
        {"PLAYER_APPEARANCE_PREFAB", "Appearance", "Entity"},
        {"MONSTER_APPEAR", "MonsterAppear", "Monster"},
        {"COMMON_APPEAR", "CommonAppear", "Entity"},
        {"PROJECTILE_APPEAR", "ProjectileAppear", "Projectile"},
        {"DISC_PREFAB", "Disc", "Projectile/Disc"},
        {"SIMPLE_DISC_PREFAB", "SimpleDisc", "Projectile/Disc"},
        {"BULLET_PREFAB", "Bullet", "Projectile/Disc"},
        {"CHAIN_PREFAB", "Chain", "Projectile/Disc"},
        {"EXPOSION_PHYSICS_PREFAB", "Explosion", "Powerup/Explosion"},
        {"AMULET_BALL_PREFAB", "AmuletBall", "Projectile/Disc"},
        {"AMULET_SHIELD_PREFAB", "DunPai", "Projectile/Disc"},
        {"AMULET_BALL_GROUP_PREFAB", "AmuletBallGroup", "Projectile/Disc"},
        {"DISC_APPEARANCE_PREFAB", "PlayerDiscAppear", "Projectile/Disc"},
        {"SIMPLE_DISC_APPEARANCE_PREFAB", "DiscAppear", "Projectile/Disc"},
        {"EXPOSION_APPRARANCE_PREFAB", "ExplosionApprarance", "Powerup/Explosion"},
        {"LINEAR_BULLET_PREFAB", "Linear", "Projectile/Linear"},
        {"SPLIT_BULLET_PREFAB", "SplitBullet", "Projectile"},
        {"PARABOLIC_PREFAB", "Parabolic", "Projectile/Parabolic"},
        {"TRACK_PREFAB", "Tracking", "Projectile/Tracking"},
        {"MARBLE_PREFAB", "Marble", "Projectile"},
        {"AIM_ASSISTANT_PREFAB", "AimAssistant", "Entity"},
        {"ULTIMATE_AIM_ASSISTANT_PREFAB", "UltimateAimAssistant", "Entity"},
        {"HAT_PREFAB", "HatCrown", "Other"},
        {"HAT_DEBRIS_PREFAB", "HatDebrisCrown", "Other"},
        {"VFX_RICO_PREFAB", "VFXRico", "Other"},
        {"IMPACT_LINE_PREFAB", "ImpactLine", "Other"},
        {"IMPACT_LINE_MINI_PREFAB", "ImpactLineMini", "Other"},
        {"EXPAND_HORIZON_APPRARANCE_PREFAB", "ThrowExpandHorizonMono", "Powerup"},
        {"PLAYER_HUD_PREFAB", "UIPlayerHUD", "Entity/Hud"},
        {"MONSTER_HUD", "UIMonsterHUD", "Entity/Hud"},
        {"MONSTER_BOSS_HUD", "UIBossHUD", "Entity/Hud"},
        {"PLAYER_OFF_SCREEN_PREFAB", "UIOffscreenPointer", "Entity/Hud"},
        {"MONSTER_OFF_SCREEN_PREFAB", "UIMonsterOffscreenPointer", "Entity/Hud"},
        {"OnFire_PFX_PREFAB", "Effect_Boss_HuoYanLingZhu_buff", "Effect/Ability"},
        {"Frozen_Block_PREFAB", "ActorFrozenBlock", "Effect"},
        {"Frozen_PFX_PREFAB", "ActorFrozenPFX", "Effect"},
        {"DustTrail2_PFX_PREFAB", "DustTrail2", "Effect"},
        {"Sliding_PFX_PREFAB", "SlidingPFX", "Effect"},
        {"CELL_FIRE_PFX", "CellFirePFX", "Effect/Cell"},
        {"CELL_STEAM_PFX", "CellSteamPFX", "Effect/Cell"},
        {"CELL_FIRE_GLOW_PFX", "CellFireGlow", "Effect/Cell"},
        {"CELL_ICE_SPARKLE_PFX", "CellIceSparklePFX", "Effect/Cell"},
        {"CELL_LEAF_BURST_PFX", "CellLeafBurstPFX", "Effect/Cell"},
        {"CELL_LEAF_BURST_AUTUMN_PFX", "CellLeafBurstAutumnPFX", "Effect/Cell"},
    }};
    return entries;
}
