#pragma once

#include "battle/ai/PathFollower.h"

namespace GamePlay
{

class Actor;

/// The path follower of a monster: requests a path to a target over the level's graphs, follows it
/// waypoint by waypoint and publishes the steering vector `moveDir`, steering around other actors and
/// burning cells. The monster owns one and forwards its target, path and stop calls to it; its
/// behaviour-tree movement tasks step it once per tree update. Detours draw from the battle's
/// monster-seeker stream.
class SeekerBase : public PathFollower
{
public:
    /// The monster whose position and facing are read; none until InitPathSettings.
    Actor* mtransf = nullptr;
    /// The object followed when the target was given as one.
    Entity* targetObject = nullptr;

    /// The path-finding set-up, and the owner.
    void InitPathSettings(Actor& owner);
    void SetTraget(Entity& node);
    /// Only moves the target; no path is requested.
    void SetTraget(Vec3 position);
    /// A request from the monster to the target; a target within 1.5 only ends the move.
    virtual void CreatePath();
    /// One update of the path: steering, detours, the end of the path and its callback.
    virtual void MoveOnPath(PathEndDelegate onEndReached = {});
    virtual void StopMove();
    virtual void PushControllerTowardsNextWaypoint();
    /// When the monster goes: every reference dropped (the end flag keeps its value).
    virtual void Clearup();

    void AvoidOtherActors();
    void AvoidFire();
    void DivertAroundObjectsOnLayer(dm::engine::physics::LayerMask layer);
    /// Moves only the target: the path in progress is kept until CreatePath.
    void DivertPath(Vec3 avoidPosition);
    Vec3 GetCurrentWaypointPosition() const { return WorldWaypoint(currentWaypoint, nullptr); }
    bool IsPositionCloseToCurrentWaypoint(Vec3 position) const;
};

}  // namespace GamePlay
