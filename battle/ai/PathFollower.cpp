/*
 * Asks the level's graphs for paths, keeps the last good answer and offers the steering questions
 * its owners need while following it. RequestPath ties the follower to the current level's graphs,
 * and the answer comes back later through OnPathComplete, which replaces the path and starts it at
 * waypoint 0. PushTowards sets moveDir, which Probe then uses as its ray direction. The
 * BotGeometry helpers convert between the fixed-point battle state and the float vectors used
 * here.
 */
#include "battle/ai/PathFollower.h"

#include "engine/fixmath/FixedVector3.h"
#include "engine/fixmath/FloatMath.h"
#include "engine/fixmath/VectorMath.h"

#include "core/util/VectorExt.h"

#include "battle/entity/Actor.h"
#include "battle/entity/Entity.h"
#include "battle/level/CellManager.h"
#include "battle/level/LevelManager.h"
#include "battle/level/LevelObjects.h"

#include <array>
#include <cmath>

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using dm::engine::fixmath::FixedVector3;

namespace BotGeometry
{

Vec3 ToVec3(FixedVector2 v)
{
    return {v.x.ToFloat(), v.y.ToFloat(), 0.0f};
}

FixedVector2 ToFixed(Vec3 v)
{
    return {Fixed::FromFloat(v.x), Fixed::FromFloat(v.y)};
}

FixedVector2 ToFixed(Vec2f v)
{
    return {Fixed::FromFloat(v.x), Fixed::FromFloat(v.y)};
}

Vec3 FacingOf(const Entity& entity)
{
    const FixedVector2 up = (entity.TS_Rotation() * FixedVector3::Up()).XY();
    return Vec3{up.x.ToFloat(), up.y.ToFloat(), 0.0f}.Normalized();
}

float DotTowards(Vec3 from, Vec3 facing, Vec3 to)
{
    const Vec3 d = (to - from).Normalized();
    return d.x * facing.x + d.y * facing.y;
}

float Distance2D(Vec3 a, Vec3 b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

Vec2f VectorFromAngle(float degrees)
{
    constexpr float kDeg2Rad = 0.0174532924f;
    return {dm::engine::fixmath::CosF(degrees * kDeg2Rad), dm::engine::fixmath::SinF(degrees * kDeg2Rad)};
}

float EaseOut(float t)
{
    constexpr float kHalfPi = 1.57079637f;
    return dm::engine::fixmath::SinF(t * kHalfPi);
}

Vec3 RotateAbout(Vec3 point, Vec3 pivot, float degrees)
{
    const FixedVector3 turned = VectorExt::RotatePointAroundPivot(
        FixedVector3::FromFloat({point.x, point.y, point.z}),
        FixedVector3::FromFloat({pivot.x, pivot.y, pivot.z}),
        FixedVector3{Fixed::Zero(), Fixed::Zero(), Fixed::FromFloat(degrees)});
    return {turned.x.ToFloat(), turned.y.ToFloat(), turned.z.ToFloat()};
}

bool CloserThan(FixedVector3 a, FixedVector3 b, Fixed reach)
{
    // The length is floor(√N) of this same 128-bit N, and floor(√N) < r exactly when N < r².
    if (reach <= Fixed::Zero())
    {
        // The cast to unsigned below would turn a negative reach into a huge one, so it is
        // answered here.
        return false;
    }
    const FixedVector3 d = a - b;
    const auto n = dm::engine::fixmath::detail::RawSumOfSquares({d.x, d.y, d.z}) << Fixed::kFractionBits;
    const auto r = static_cast<dm::engine::fixmath::detail::UInt128>(reach.Raw());
    // Both sides are squares of raw fixed-point lengths. With r = 5, N = 24 gives a length of 4
    // and passes, while N = 25 gives 5 and fails: a distance equal to the reach does not count.
    return n < r * r;
}

PlaneReach::PlaneReach(Fixed reach) : none_(reach <= Fixed::Zero())
{
    const auto r = static_cast<dm::engine::fixmath::detail::UInt128>(none_ ? 0 : reach.Raw());
    squared_ = r * r;
}

bool PlaneReach::Holds(FixedVector2 a, FixedVector2 b) const
{
    // CloserThan's sum with a zero z, whose square adds nothing.
    const FixedVector2 d = a - b;
    return !none_ &&
           (dm::engine::fixmath::detail::RawSumOfSquares({d.x, d.y}) << Fixed::kFractionBits) < squared_;
}

}  // namespace BotGeometry

PathFollower::PathFollower() = default;
PathFollower::~PathFollower() = default;

void PathFollower::InitPathSettings()
{
    smooth_.iterations = 1;
    smooth_.strength = 0.5f;
    smooth_.maxSegmentLength = 1.0f;
}

void PathFollower::ReleaseGraphs()
{
    // Destroys the requester before forgetting the graphs it was built on. The path and hasPath
    // stay as they are, and recalculatingPath is cleared because no answer will come to clear it.
    requester_.reset();
    nav_ = nullptr;
    recalculatingPath = false;
}

bool PathFollower::RequestPath(Vec3 start, Vec3 end, dm::engine::nav::GraphMask mask)
{
    LevelManager* level = LevelManager::Instance();
    if (level == nullptr)
    {
        ReleaseGraphs();
        return false;
    }
    // The graphs are told apart by address. The modifiers are added once per requester, the edge
    // rule first, so smoothing works on the path already shortened.
    if (nav_ != &level->pathfinder || !requester_)
    {
        // The level (and its graphs) changed: a fresh request component on the new graphs.
        requester_.reset();
        nav_ = &level->pathfinder;
        requester_ = std::make_unique<dm::engine::nav::PathRequester>(*nav_);
        path.Reserve(dm::engine::nav::kReservedPathLength);
        requester_->AddModifier(edge_);
        requester_->AddModifier(smooth_);
    }
    // Copied at every request, so a change to outOfBoundsReluctance takes effect from the next
    // path on.
    requester_->tagPenalties[kOutOfBoundsTag] = outOfBoundsReluctance;
    requester_->graphMask = mask;
    // The callback holds this object's address, which the requester, owned by this object, does
    // not outlive. RequestPath does not raise recalculatingPath; that is left to the caller.
    requester_->StartPath({start.x, start.y}, {end.x, end.y},
                          [this](const Path& answer) { OnPathComplete(answer); });
    return true;
}

void PathFollower::OnPathComplete(const Path& answered)
{
    // Cleared before the error test, so a failed answer does not leave the owner waiting. On an
    // error the old path and its waypoint index stay in use.
    recalculatingPath = false;
    if (answered.IsError())
    {
        return;
    }
    path.error = answered.error;
    path.nodes.assign(answered.nodes.begin(), answered.nodes.end());
    path.waypoints.assign(answered.waypoints.begin(), answered.waypoints.end());
    path.cost = answered.cost;
    hasPath = true;
    currentWaypoint = 0;
}

PathFollower::Vec3 PathFollower::LocalWaypoint(int i) const
{
    // No range check: i must be at least 0 and below WaypointCount().
    const auto& w = path.waypoints[static_cast<std::size_t>(i)];
    return {w.x, w.y, 0.0f};
}

PathFollower::Vec3 PathFollower::WorldWaypoint(int i, const MovingFloor* floor) const
{
    const Vec3 local = LocalWaypoint(i);
    return floor != nullptr ? floor->GetTransformPoint(local) : local;
}

bool PathFollower::PathOnWalkableNodes() const
{
    // Without a path, with a single node or with no graphs to ask there is nothing to refuse, so
    // the answer is yes. The first node is left out of the test.
    if (!hasPath || path.nodes.size() <= 1 || nav_ == nullptr)
    {
        return true;
    }
    return nav_->AllWalkable(std::span<const dm::engine::nav::NodeRef>(path.nodes).subspan(1));
}

void PathFollower::PushTowards(Vec3 position, Vec3 point)
{
    // Normalised before z is dropped, so a height difference shortens the push: from (0, 0, 0) to
    // (3, 0, 4) gives moveDir (0.6, 0).
    const Vec3 d = (point - position).Normalized();
    moveDir = {d.x, d.y};
}

std::optional<dm::engine::physics::CastHit> PathFollower::Probe(Vec3 position,
                                                                dm::engine::physics::LayerMask mask,
                                                                dm::engine::physics::BodyHandle self) const
{
    const ActorContext* context = Actor::Context();
    if (context == nullptr || context->physics == nullptr)
    {
        return std::nullopt;
    }
    const Vec3 d = Vec3{moveDir.x, moveDir.y, 0.0f}.Normalized();
    if (d == Vec3{})
    {
        return std::nullopt;
    }
    const auto& world = context->physics->World();
    // A few hits are enough to step over the prober's own colliders.
    auto& hits = probeHits_;
    const int n = world.RaycastAll({position.x, position.y}, {d.x, d.y}, divertingDistance, mask, hits);
    for (int i = 0; i < n; ++i)
    {
        // An empty self handle skips nothing, so the first entry is returned whoever owns it.
        if (!self || world.BodyOf(hits[static_cast<std::size_t>(i)].collider) != self)
        {
            return hits[static_cast<std::size_t>(i)];
        }
    }
    return std::nullopt;
}

bool PathFollower::AnyFire()
{
    return CellManager::Instance().CountOf(HazardCell::CellType::Fire) > 0;
}

bool PathFollower::FireAhead(Vec3 position, Vec3 facing, Vec3& probePoint)
{
    // Written for the caller even when the answer is no.
    probePoint = position + facing * 3.0f;
    return CellManager::Instance().IsPositionTouchingCellType({probePoint.x, probePoint.y},
                                                              HazardCell::CellType::Fire, false);
}

PathFollower::Vec3 PathFollower::DivertedTarget(Vec3 position, Vec3 facing, Vec3 avoid,
                                                dm::engine::fixmath::EngineRandom& random)
{
    const Vec3 toAvoid = avoid - position;
    const float side = Vec3::Cross(facing, toAvoid).z;
    // The angle is drawn before the extra distance; swapping the two would give other detours from
    // the same random stream. A point exactly ahead or behind has side 0 and keeps the positive
    // angle. Turning keeps the distance, so an obstacle 2 away gives a target 5 to 8 away.
    float angle = random.Range(40.0f, 70.0f);
    if (side < 0.0f)
    {
        angle = -angle;
    }
    Vec3 target = BotGeometry::RotateAbout(avoid, position, angle);
    target += (target - position).Normalized() * random.Range(3.0f, 6.0f);
    return target;
}

}  // namespace GamePlay
