#pragma once

#include "engine/fixmath/EngineRandom.h"
#include "engine/fixmath/FixedVector2.h"
#include "engine/fixmath/FixedVector3.h"
#include "engine/fixmath/VectorMath.h"
#include "engine/nav/NavWorld.h"
#include "engine/nav/Path.h"
#include "engine/nav/PathModifiers.h"
#include "engine/nav/PathRequester.h"
#include "engine/physics/PhysicsHandles.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"

#include "battle/entity/Entity.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>

namespace GamePlay
{

class MovingFloor;

/// The path modifier that drops the last waypoint of a path ending beside an obstacle or the graph's
/// border (order 49, before the smoothing).
class PathEdgeModifier : public dm::engine::nav::EdgeModifier
{
public:
    void ApplyDo(dm::engine::nav::Path& path, const dm::engine::nav::NavWorld& world) { Apply(path, world); }
};

/// Float geometry on the arena plane, shared by the bots and the monsters' seekers.
namespace BotGeometry
{
using Vec3 = dm::engine::scene::Vector3;
using Vec2f = dm::engine::scene::Vector2;

Vec3 ToVec3(dm::engine::fixmath::FixedVector2 v);
dm::engine::fixmath::FixedVector2 ToFixed(Vec3 v);
dm::engine::fixmath::FixedVector2 ToFixed(Vec2f v);
/// Asked many times a step: inline.
inline Vec3 PositionOf(const Entity& entity)
{
    const auto p = entity.position();
    return {p.x, p.y, p.z};
}
/// The unit facing (the transform's up) on the plane.
Vec3 FacingOf(const Entity& entity);
/// The 2D dot product of the normalised direction from `from` to `to` with the facing.
float DotTowards(Vec3 from, Vec3 facing, Vec3 to);
float Distance2D(Vec3 a, Vec3 b);
/// (cos, sin) of the angle in degrees, with the battle's own sine.
Vec2f VectorFromAngle(float degrees);
/// sin(t·π/2), unclamped, with the battle's own sine.
float EaseOut(float t);
/// The vector turned about z by the angle in degrees (fixed-point rotation about the pivot).
Vec3 RotateAbout(Vec3 point, Vec3 pivot, float degrees);
/// FixedVector3::Distance(a, b) < reach, answered without the square root.
bool CloserThan(dm::engine::fixmath::FixedVector3 a, dm::engine::fixmath::FixedVector3 b,
                dm::engine::fixmath::Fixed reach);
/// CloserThan on the plane (z = 0) for many pairs against one reach, squared once.
class PlaneReach
{
public:
    explicit PlaneReach(dm::engine::fixmath::Fixed reach);
    bool Holds(dm::engine::fixmath::FixedVector2 a, dm::engine::fixmath::FixedVector2 b) const;

private:
    dm::engine::fixmath::detail::UInt128 squared_ = 0;
    bool none_ = true;
};
}  // namespace BotGeometry

/// The end-of-path callback of both path followers: called synchronously, never stored; its result is
/// ignored.
class PathEndDelegate
{
public:
    PathEndDelegate() = default;
    template <typename F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, PathEndDelegate>)
        PathEndDelegate(F&& f)  // NOLINT: converts like a function reference
        : object_(const_cast<void*>(static_cast<const void*>(&f))),
          call_([](void* o) { return static_cast<bool>((*static_cast<std::remove_reference_t<F>*>(o))()); })
    {
    }
    explicit operator bool() const { return call_ != nullptr; }
    bool operator()() const { return call_ != nullptr && call_(object_); }

private:
    void* object_ = nullptr;
    bool (*call_)(void*) = nullptr;
};

/// Path finding and path following shared by the bot controller and the monsters' seeker: the level's
/// request component (tag-1 penalty, edge modifier then smoothing), the path being followed with its
/// flags, and the steering helpers. The owners add their own rules on top.
class PathFollower
{
public:
    using Vec3 = dm::engine::scene::Vector3;
    using Vec2f = dm::engine::scene::Vector2;
    using Path = dm::engine::nav::Path;

    static constexpr std::uint8_t kOutOfBoundsTag = 1;

    PathFollower();
    virtual ~PathFollower();
    PathFollower(const PathFollower&) = delete;
    PathFollower& operator=(const PathFollower&) = delete;

    Vec3 targetPosition{};
    /// The path being followed; `hasPath` false stands for none.
    Path path;
    bool hasPath = false;
    int currentWaypoint = 0;
    bool reachedEndOfPath = false;
    bool recalculatingPath = false;
    float nextWaypointDistance = 1.5f;
    float divertingDistance = 3.0f;
    Vec2f moveDir{};
    std::uint32_t outOfBoundsReluctance = 4000;

    /// The smoothing's settings (1 iteration, strength 0.5, segments of 1), the tag-1 penalty. The
    /// request component joins the level's graphs at the first request.
    void InitPathSettings();
    /// A request from start to end (in the graphs' plane) over the mask, answered through
    /// OnPathAnswer at the level's next graph update. False when there is no level to ask.
    bool RequestPath(Vec3 start, Vec3 end, dm::engine::nav::GraphMask mask);
    /// Drops an unanswered request and the tie to the level's graphs (the level is going away).
    void ReleaseGraphs();
    /// The answer (called by the request component); error answers are kept out of `path`.
    virtual void OnPathComplete(const Path& answered);

    int WaypointCount() const { return hasPath ? static_cast<int>(path.waypoints.size()) : 0; }
    /// Waypoint i in the graphs' plane (floor frame for a floor's graph).
    Vec3 LocalWaypoint(int i) const;
    /// Waypoint i in the world, through the floor's transform when given.
    Vec3 WorldWaypoint(int i, const MovingFloor* floor) const;
    /// Whether the last node-to-first rule holds: every node after the first is walkable.
    bool PathOnWalkableNodes() const;

    /// moveDir = the plane part of the normalised 3D direction from the position to the point.
    void PushTowards(Vec3 position, Vec3 point);
    /// The first hit of a ray along moveDir, divertingDistance long, skipping the owner's body.
    std::optional<dm::engine::physics::CastHit> Probe(Vec3 position, dm::engine::physics::LayerMask mask,
                                                      dm::engine::physics::BodyHandle self) const;
    /// Whether any cell burns in any grid; without one FireAhead says no wherever it is asked.
    static bool AnyFire();
    /// Whether the point 3 ahead along the facing touches a burning cell (moving floors not checked).
    static bool FireAhead(Vec3 position, Vec3 facing, Vec3& probePoint);
    /// The detour target around a point to avoid: the point turned 40-70 degrees about the position, to
    /// the side it lies on, then 3-6 farther out; two draws.
    static Vec3 DivertedTarget(Vec3 position, Vec3 facing, Vec3 avoid,
                               dm::engine::fixmath::EngineRandom& random);

private:
    // Room for a probe's hits: kept, not cleared at every probe (a cast writes whole the entries it
    // counts, and only those are read).
    mutable std::array<dm::engine::physics::CastHit, 4> probeHits_{};
    dm::engine::nav::NavWorld* nav_ = nullptr;
    std::unique_ptr<dm::engine::nav::PathRequester> requester_;
    PathEdgeModifier edge_;
    dm::engine::nav::SmoothModifier smooth_;
};

}  // namespace GamePlay
