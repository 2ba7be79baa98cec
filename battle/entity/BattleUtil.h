#pragma once

#include "battle/entity/Actor.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace GamePlay
{

/// The level's layer sets the hazard queries read; the level sets them when it loads.
struct LevelLayers
{
    dm::engine::physics::LayerMask floorLayers = 0;
    dm::engine::physics::LayerMask extinguishingLayers = 0;
    dm::engine::physics::LayerMask spawnAvoidLayersClose = 0;
    dm::engine::physics::LayerMask spawnAvoidLayersFar = 0;
};

/// The current level's bounding box collider: full size and offset, in engine units.
struct LevelBox
{
    dm::engine::fixmath::FloatVector2 size;
    dm::engine::fixmath::FloatVector2 offset;
};

/// Shared battle helpers of the entity layer.
class BattleUtil
{
public:
    using Fixed = dm::engine::fixmath::Fixed;
    /// An easing curve over [0, 1]; empty for no easing.
    using Easing = std::function<Fixed(Fixed)>;

    /// One item of a mode's start-up data.
    using StaticInfoItem = std::variant<int, bool, std::string, std::vector<std::vector<int>>>;
    /// A mode's start-up data, or none.
    using StaticInfo = std::optional<std::vector<StaticInfoItem>>;

    BattleUtil() = delete;

    /// Match type, room id and combat-power log into BattleDefine; the mode's data kept per match type
    /// (replacing an earlier value of that type).
    static void SetWorldStaticInfo(int matchType, std::string roomid,
                                   std::optional<std::map<std::string, float>> prolog, StaticInfo data);
    /// None when the match type has no entry.
    static StaticInfo GetWorldStaticInfo(int matchType);
    /// Breakthrough to HeroTrial.
    static bool IsPve(int matchtype) { return matchtype >= 6 && matchtype <= 10; }
    static TeamType GetOpponentTeam(TeamType team);

    /// Start speed of a move over `distance` whose speed falls off with 1 − ease over `duration`. A
    /// duration shorter than one step counts as one step; a duration of 0 or less covers the distance in
    /// one step instead of dividing by zero.
    static Fixed InitialVelocity(Fixed distance, Fixed duration, const Easing& ease, Fixed fixedTime);

    /// BeHit once per entry, the count taken first; nothing while the battle waits for its end or the
    /// victim is missing or dead.
    static void ApplyDamege(Actor* beAttacker, const std::vector<DamageData>& damege, DamegeSource sourceType,
                            std::int64_t attackerID);

    static inline LevelLayers levelLayers;
    static inline LevelBox levelBox;

    /// Where a body moving from origin towards position may stand: inside the level box, and when the
    /// spot is in a wall or water (or isline asks for it), colliderRadius short of the first contact
    /// on the line from the origin.
    static dm::engine::fixmath::FloatVector2 SafetyPlace(dm::engine::fixmath::FloatVector2 origin,
                                                         dm::engine::fixmath::FloatVector2 position,
                                                         Fixed colliderRadius, bool isline);

    /// Samples of a round body off the floor (centre, then eight around it, the north one farther
    /// out); with the centre off the floor, ring samples on an obstacle count once more.
    static int HazardContactPoints(Actor::Vec2 position, Fixed radius, bool includeObstacles);
    static bool IsPointOnHazard(Actor::Vec2 point);
    static bool CanIceSpawnAt(Actor::Vec2 point) { return !IsPointOnHazard(point); }
    static bool CanFireSpawnAt(Actor::Vec2 point);
    static bool IsPositionOverHazard(Actor::Vec2 position, Fixed radius)
    {
        return HazardContactPoints(position, radius, true) >= 9;
    }
    static bool IsPositionTouchingHazard(Actor::Vec2 position, Fixed radius, int minContactPoints)
    {
        return HazardContactPoints(position, radius, true) > minContactPoints;
    }
    /// Nothing to avoid within 3 (close layers) or 8 (far layers), and the whole body on the floor.
    static bool IsSpawnPointClear(Actor::Vec2 possibleSpawnPoint);

    static inline std::array<Actor::Vec2, 9> hazardCollisionPoints{};

private:
    static inline std::map<int, StaticInfo> worldStaticInfo;
};

}  // namespace GamePlay
