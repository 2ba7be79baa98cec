/*
 * Steers a monster along a requested path by publishing moveDir, which every MoveOnPath call
 * clears and rebuilds. A target is set first, CreatePath then asks for a path to it from the
 * owner's position, and repeated MoveOnPath calls advance currentWaypoint, push towards it and
 * look for obstacles. A detour replaces targetPosition alone, so it shapes the next request rather
 * than the current path. InitPathSettings has to come first: without an owner, CreatePath and
 * MoveOnPath return early.
 */
#include "battle/ai/SeekerBase.h"

#include "battle/ai/BotStreams.h"
#include "battle/entity/Actor.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleUtil.h"
#include "battle/level/LevelExt.h"
#include "battle/level/LevelManager.h"

namespace GamePlay
{

using namespace BotGeometry;

void SeekerBase::InitPathSettings(Actor& owner)
{
    PathFollower::InitPathSettings();
    mtransf = &owner;
}

void SeekerBase::SetTraget(Entity& node)
{
    // CreatePath reads the position copied here, not targetObject.
    targetObject = &node;
    SetTraget(PositionOf(node));
}

void SeekerBase::SetTraget(Vec3 position)
{
    targetPosition = position;
}

void SeekerBase::CreatePath()
{
    if (mtransf == nullptr)
    {
        return;
    }
    const Vec3 position = PositionOf(*mtransf);
    if (Vec3::Distance(position, targetPosition) < nextWaypointDistance)
    {
        // Already close enough, so nothing is requested; hasPath stays as it was and no callback
        // runs.
        reachedEndOfPath = true;
        return;
    }
    LevelManager* level = LevelManager::Instance();
    const dm::engine::nav::GraphMask mask =
        level != nullptr ? level->GetBestGraphForTarget(position, targetPosition) : 0;
    reachedEndOfPath = false;
    // Without a level there is nothing to ask: the next update finds no path and stops.
    recalculatingPath = RequestPath(position, targetPosition, mask);
}

bool SeekerBase::IsPositionCloseToCurrentWaypoint(Vec3 position) const
{
    return Vec3::Distance(position, GetCurrentWaypointPosition()) < nextWaypointDistance;
}

void SeekerBase::MoveOnPath(PathEndDelegate onEndReached)
{
    moveDir = {};
    if (mtransf == nullptr)
    {
        return;
    }
    if (!hasPath)
    {
        if (!recalculatingPath)
        {
            StopMove();
        }
        return;
    }
    const Vec3 position = PositionOf(*mtransf);
    const int count = WaypointCount();
    // The index is checked before the waypoint is read, and several close waypoints can be passed
    // in one update. With 5 waypoints, stepping from 3 to 4 makes the last one current; if it lies
    // on a hazard the index becomes 5, the loop ends and the move finishes like a completed path,
    // callback included.
    while (currentWaypoint < count && IsPositionCloseToCurrentWaypoint(position))
    {
        ++currentWaypoint;
        if (currentWaypoint == count - 1 &&
            BattleUtil::IsPointOnHazard(ToFixed(GetCurrentWaypointPosition())))
        {
            // The path would lead onto the hazard: it ends before it.
            currentWaypoint = count;
        }
    }
    if (currentWaypoint < count)
    {
        PushControllerTowardsNextWaypoint();
        // Both checks may move targetPosition. The fire's detour is worked out from position and
        // facing, not from the old target, so it replaces one just made around an actor.
        AvoidOtherActors();
        AvoidFire();
        return;
    }
    // Stopping comes before the callback; the other way round, it would overwrite the flags of a
    // path the callback had just requested.
    StopMove();
    if (onEndReached)
    {
        onEndReached();
    }
}

void SeekerBase::StopMove()
{
    hasPath = false;
    reachedEndOfPath = true;
    moveDir = {};
}

void SeekerBase::PushControllerTowardsNextWaypoint()
{
    if (mtransf != nullptr && currentWaypoint < WaypointCount())
    {
        PushTowards(PositionOf(*mtransf), GetCurrentWaypointPosition());
    }
}

void SeekerBase::Clearup()
{
    mtransf = nullptr;
    targetObject = nullptr;
    hasPath = false;
    targetPosition = {};
    moveDir = {};
    currentWaypoint = 0;
    recalculatingPath = false;
    ReleaseGraphs();
}

void SeekerBase::AvoidOtherActors()
{
    const ActorContext* context = Actor::Context();
    if (context != nullptr)
    {
        DivertAroundObjectsOnLayer(context->actorLayer);
    }
}

void SeekerBase::AvoidFire()
{
    Vec3 probe;
    if (mtransf != nullptr && AnyFire() && FireAhead(PositionOf(*mtransf), FacingOf(*mtransf), probe))
    {
        DivertPath(probe);
    }
}

void SeekerBase::DivertAroundObjectsOnLayer(dm::engine::physics::LayerMask layer)
{
    if (mtransf == nullptr)
    {
        return;
    }
    const ActorContext* context = Actor::Context();
    dm::engine::physics::BodyHandle self;
    if (context != nullptr && context->physics != nullptr)
    {
        self = context->physics->World().BodyOf(mtransf->physicsCollider);
    }
    const auto hit = Probe(PositionOf(*mtransf), layer, self);
    // An obstacle out of the monster's line of sight causes no detour.
    if (hit && LevelExt::IsInLineOfSight(*mtransf, ToFixed(Vec2f{hit->point.x, hit->point.y})))
    {
        DivertPath({hit->point.x, hit->point.y, 0.0f});
    }
}

void SeekerBase::DivertPath(Vec3 avoidPosition)
{
    if (mtransf == nullptr)
    {
        return;
    }
    targetPosition = DivertedTarget(PositionOf(*mtransf), FacingOf(*mtransf), avoidPosition,
                                    BattleContext::Current().Stream(kMonsterSeekerStream));
}

}  // namespace GamePlay
