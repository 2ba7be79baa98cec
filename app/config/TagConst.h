#pragma once

#include <string_view>

/// Object tags of colliders and map objects; each value is its own name.
struct TagConst
{
    static constexpr std::string_view DamageCollider = "DamageCollider";
    static constexpr std::string_view MeleeCollider = "MeleeCollider";
    static constexpr std::string_view ShieldCollider = "ShieldCollider";
    static constexpr std::string_view PickupCollider = "PickupCollider";
    static constexpr std::string_view DisarmCollider = "DisarmCollider";
    static constexpr std::string_view DeadCollider = "DeadCollider";
    static constexpr std::string_view Player = "Player";
    static constexpr std::string_view Monster = "Monster";
    static constexpr std::string_view Disc = "Disc";
    static constexpr std::string_view Switch = "Switch";
    static constexpr std::string_view MovingObstacle = "MovingObstacle";
    static constexpr std::string_view InteractiveObstacle = "InteractiveObstacle";
    static constexpr std::string_view MovingFloor = "MovingFloor";
    static constexpr std::string_view Plant = "Plant";
    static constexpr std::string_view Teleportal = "Teleportal";
    static constexpr std::string_view Explosion = "Explosion";
    static constexpr std::string_view ExplosionFreeze = "ExplosionFreeze";
    static constexpr std::string_view ExplosionFire = "ExplosionFire";
    static constexpr std::string_view ExplosionToxic = "ExplosionToxic";
};
