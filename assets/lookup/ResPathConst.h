/*
 * Declares one getter per object template plus a constant table describing the same set, so code
 * can either ask for one path or walk them all. The getters depend on the resolver slot being
 * filled first; the table does not.
 */
#pragma once

#include <array>
#include <string>
#include <string_view>

/// The object templates of battle objects, projectiles, head bars and effects. Each read resolves
/// its short name through the object-template slot again (nothing is cached).
class ResPathConst
{
public:
    ResPathConst() = delete;

    // Returns by value, so a caller that needs the path often can keep its own copy, at the price
    // of missing a later change of the slot's function.
    static std::string PLAYER_PREFAB();
    static std::string MONSTER_PREFAB();
    static std::string DOPPELGANGER_PREFAB();
    static std::string ACTOR_COMMON_APPEAR();
    static std::string PLAYER_APPEARANCE_PREFAB();
    static std::string MONSTER_APPEAR();
    static std::string COMMON_APPEAR();
    static std::string PROJECTILE_APPEAR();
    static std::string DISC_PREFAB();
    static std::string SIMPLE_DISC_PREFAB();
    static std::string BULLET_PREFAB();
    static std::string CHAIN_PREFAB();
    static std::string EXPOSION_PHYSICS_PREFAB();
    static std::string AMULET_BALL_PREFAB();
    static std::string AMULET_SHIELD_PREFAB();
    static std::string AMULET_BALL_GROUP_PREFAB();
    static std::string DISC_APPEARANCE_PREFAB();
    static std::string SIMPLE_DISC_APPEARANCE_PREFAB();
    static std::string EXPOSION_APPRARANCE_PREFAB();
    static std::string LINEAR_BULLET_PREFAB();
    static std::string SPLIT_BULLET_PREFAB();
    static std::string PARABOLIC_PREFAB();
    static std::string TRACK_PREFAB();
    static std::string MARBLE_PREFAB();
    static std::string AIM_ASSISTANT_PREFAB();
    static std::string ULTIMATE_AIM_ASSISTANT_PREFAB();
    static std::string HAT_PREFAB();
    static std::string HAT_DEBRIS_PREFAB();
    static std::string VFX_RICO_PREFAB();
    static std::string IMPACT_LINE_PREFAB();
    static std::string IMPACT_LINE_MINI_PREFAB();
    static std::string EXPAND_HORIZON_APPRARANCE_PREFAB();
    static std::string PLAYER_HUD_PREFAB();
    static std::string MONSTER_HUD();
    static std::string MONSTER_BOSS_HUD();
    static std::string PLAYER_OFF_SCREEN_PREFAB();
    static std::string MONSTER_OFF_SCREEN_PREFAB();
    static std::string OnFire_PFX_PREFAB();
    static std::string Frozen_Block_PREFAB();
    static std::string Frozen_PFX_PREFAB();
    static std::string DustTrail2_PFX_PREFAB();
    static std::string Sliding_PFX_PREFAB();
    static std::string CELL_FIRE_PFX();
    static std::string CELL_STEAM_PFX();
    static std::string CELL_FIRE_GLOW_PFX();
    static std::string CELL_ICE_SPARKLE_PFX();
    static std::string CELL_LEAF_BURST_PFX();
    static std::string CELL_LEAF_BURST_AUTUMN_PFX();

    // One table row. The views point at string literals, so copying an Entry is cheap and the copy
    // stays valid.
    struct Entry
    {
        // Spelled exactly as the getter, including its mixed case, as in "OnFire_PFX_PREFAB".
        std::string_view property;
        // The same text the getter hands to the resolver; keep the two equal.
        std::string_view shortName;
        // No slash at either end: "Projectile/Disc" stands for
        // "Assets/HotfixRes/Prefab/Projectile/Disc".
        std::string_view folder;  ///< below "Assets/HotfixRes/Prefab/"
    };
    /// Every property with its short name and folder, in declaration order.
    static const std::array<Entry, 48>& Entries();
};
