/*
 * Answers movement questions for actors: whether a line is clear, whether the next step, a lunge
 * or a dash ends in a hazard, and which moving floor lies under a point. Positions and lengths are
 * fixed-point; float values are converted before use. The physics world and step length come from
 * the actor context, which may be absent, so helpers return null or a default instead of failing.
 * Layer masks are gathered afresh by LevelLayerSettings::Current for a query. The dash check is
 * the largest user: it predicts two points on the dash, corrects them for floors and walls, then
 * tests them.
 */
#include "battle/level/LevelExt.h"

#include "engine/fixmath/FixedMath.h"
#include "engine/physics/FixedPhysics.h"
#include "engine/scene/Transform.h"

#include "core/util/FixedStep.h"

#include "battle/entity/Actor.h"
#include "battle/entity/ActorContext.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/level/LevelManager.h"
#include "battle/level/LevelServices.h"

#include <array>
#include <optional>

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;

namespace
{

// Null when no context is set or the context has no physics, so callers have to test the result
// before using it.
dm::engine::physics::FixedPhysics* Physics()
{
    const ActorContext* context = Actor::Context();
    return context != nullptr ? context->physics : nullptr;
}

// A ray from `from` along d for d's length: d.Normalized() divides by that same length, so it is
// worked out once.
std::optional<dm::engine::physics::FixedCastHit> RaycastAlong(
    const dm::engine::physics::FixedPhysics& physics, FixedVector2 from, FixedVector2 d,
    dm::engine::physics::LayerMask mask)
{
    const Fixed length = d.Magnitude();
    return physics.Raycast(from, FixedVector2::Normalized(d, length), length, mask);
}

Fixed Stat(const Actor& actor, PropertyType type)
{
    return BattleExtension::GetProperty(actor, type);
}

// One slot is enough because only the existence of a hit matters, not which collider it is.
// Without physics the answer is false.
bool AnyAt(FixedVector2 point, dm::engine::physics::LayerMask mask)
{
    dm::engine::physics::FixedPhysics* physics = Physics();
    std::array<dm::engine::physics::ColliderHandle, 1> hit{};
    return physics != nullptr && physics->OverlapPoint(point, mask, hit) > 0;
}

}  // namespace

// Merges the masks by priority: the level manager's settings first, then the actor context for
// whatever is still zero. A zero mask therefore counts as "not set" and can't be used to switch a
// layer off.
LevelLayerSettings LevelLayerSettings::Current()
{
    LevelLayerSettings s;
    if (const LevelManager* manager = LevelManager::Instance())
    {
        s = manager->layerSettings;
    }
    if (const ActorContext* context = Actor::Context())
    {
        if (s.obstacleLayer == 0)
        {
            s.obstacleLayer = context->obstacleLayer;
        }
        if (s.waterLayer == 0)
        {
            s.waterLayer = context->waterLayer;
        }
        if (s.actorLayer == 0)
        {
            s.actorLayer = context->actorLayer;
        }
    }
    // Floors have their own fallback, outside the context block, so they are filled in even when
    // there is no actor context.
    if (s.floorLayers == 0)
    {
        s.floorLayers = BattleUtil::levelLayers().floorLayers;
    }
    return s;
}

// Power from multiplications and square roots alone, so the result stays in fixed point. Example:
// an exponent of 2.5 gives base * base from the whole part, then one factor of sqrt(base) for the
// half.
Fixed LevelExt::Pow(Fixed base, Fixed exponent)
{
    // Tested before the base, so zero to the power zero is one. Negative exponents also give one,
    // not a reciprocal.
    if (exponent <= Fixed::Zero())
    {
        return Fixed::One();
    }
    if (base <= Fixed::Zero())
    {
        return Fixed::Zero();
    }
    Fixed result = Fixed::One();
    // Whole steps, at most 64 (a factor below one has long reached zero by then).
    std::int64_t whole = Floor(exponent).ToInt();
    for (std::int64_t i = 0; i < whole && i < 64; ++i)
    {
        result = result * base;
    }
    // The fraction bit by bit: base^(1/2), base^(1/4), ... from repeated square roots.
    std::int64_t fraction = (exponent - Floor(exponent)).Raw();
    Fixed root = base;
    // Bit 31 of the raw value is worth one half, bit 30 a quarter, and so on. The root is taken on
    // each pass, even for a clear bit, to keep it in step with the bit. For 0.75 both top bits are
    // set, giving sqrt(base) times the fourth root. Bits below 12 are dropped as negligible.
    for (int bit = 31; bit >= 12 && fraction != 0; --bit)
    {
        root = dm::engine::fixmath::Sqrt(root);
        if ((fraction & (std::int64_t{1} << bit)) != 0)
        {
            result = result * root;
        }
    }
    return result;
}

// Water blocks the line as well as obstacles. Without physics nothing can block it, so the answer
// is true.
bool LevelExt::IsInLineOfSight(Vec2 position, Vec2 targetPoint)
{
    dm::engine::physics::FixedPhysics* physics = Physics();
    if (physics == nullptr)
    {
        return true;
    }
    const LevelLayerSettings layers = LevelLayerSettings::Current();
    return !RaycastAlong(*physics, position, targetPoint - position,
                         layers.obstacleLayer | layers.waterLayer);
}

bool LevelExt::IsInLineOfSight(const Entity& entity, Vec2 targetPoint)
{
    return IsInLineOfSight(entity.TS_Position(), targetPoint);
}

bool LevelExt::IsInLineOfSight(const dm::engine::scene::Transform& transform, Vec2 targetPoint)
{
    const dm::engine::scene::Vector3 p = transform.Position();
    return IsInLineOfSight(FixedVector2::FromFloat({p.x, p.y}), targetPoint);
}

// The radius is widened by 15 percent, so a position just beside a hazard already counts: a radius
// of 1 is tested as 1.15.
bool LevelExt::IsPositionOverHazard(const Actor& actor, Vec2 position)
{
    return BattleUtil::IsPositionOverHazard(position,
                                            actor.physicsColliderRadius() * Fixed::FromFloat(1.15f));
}

bool LevelExt::IsPositionTouchingHazard(const Actor& actor, Vec2 position, int minContactPoints)
{
    return BattleUtil::IsPositionTouchingHazard(
        position, actor.physicsColliderRadius() * Fixed::FromFloat(1.15f), minContactPoints);
}

// Three tests in order: the next physics step must touch a hazard, the actor must not already be
// well inside one, and the point two radii ahead along the velocity must be over a hazard too. The
// last test keeps a mere graze of an edge from counting.
bool LevelExt::ActorWillMoveIntoHazard(const Actor& actor)
{
    const Vec2 p = actor.TS_Position();
    const Vec2 v = actor.velocity;
    const Fixed radius = actor.physicsColliderRadius();
    const ActorContext* context = Actor::Context();
    const Fixed step = context != nullptr ? context->fixedTime : dm::core::kFixedStep;
    const Vec2 next = p + v * step;
    const Fixed r = radius * Fixed::FromFloat(0.95f);
    if (BattleUtil::HazardContactPoints(next, r, false) < 1)
    {
        return false;
    }
    // With eight or more contact points at the current position the actor is already in the
    // hazard, so this is not a move into it.
    if (BattleUtil::HazardContactPoints(p, r, true) >= 8)
    {
        return false;
    }
    return IsPositionOverHazard(actor, p + v.Normalized() * radius * Fixed::FromInt(2));
}

// True exactly when movingFloor is set; the output is cleared first, so an earlier value never
// survives. Only a single overlapping collider is examined, and it must carry the tag and belong
// to a floor listed in the current level.
bool LevelExt::IsPointOnMovingFloor(const Actor& actor, Vec2 position, MovingFloor*& movingFloor)
{
    movingFloor = nullptr;
    dm::engine::physics::FixedPhysics* physics = Physics();
    if (physics == nullptr)
    {
        return false;
    }
    std::array<dm::engine::physics::ColliderHandle, 1> hit{};
    // The count is tested before the tag because hit[0] holds a collider only after a hit.
    if (physics->OverlapCircle(position, actor.physicsColliderRadius(),
                               LevelLayerSettings::Current().floorLayers, hit) == 0 ||
        !physics->World().CompareTag(hit[0], "MovingFloor"))
    {
        return false;
    }
    if (const LevelManager* manager = LevelManager::Instance(); manager != nullptr && manager->currentLevel)
    {
        for (MovingFloor* floor : manager->currentLevel->allMovingFloors)
        {
            if (floor->collider != nullptr && floor->collider->handle == hit[0])
            {
                movingFloor = floor;
                break;
            }
        }
    }
    return movingFloor != nullptr;
}

// The direction is used as given, so it should have length one: the end point is the direction
// times the reach. A wall or water on the way shortens the lunge to the hit point, and only that
// end is tested for hazards.
bool LevelExt::IsLungeSafe(const Actor& player, Vec2 attackDirection)
{
    const Vec2 p = player.TS_Position();
    const Fixed reach = Stat(player, PropertyType::attackDistance);
    Vec2 end = p + attackDirection * reach;
    if (dm::engine::physics::FixedPhysics* physics = Physics())
    {
        const LevelLayerSettings layers = LevelLayerSettings::Current();
        if (const auto hit =
                physics->Raycast(p, attackDirection, reach, layers.obstacleLayer | layers.waterLayer))
        {
            end = hit->point;
        }
    }
    return !IsPositionOverHazard(player, end);
}

bool LevelExt::IsDashSafe(const Actor& player, Vec2 dashDirection, bool andNoObstaclesInTheWay,
                          bool allowOutOfBounds, bool allowHazardInFrontOfEndPoint, bool debugGizmos)
{
    return IsDashSafeFromPosition(player, player.TS_Position(), dashDirection, andNoObstaclesInTheWay,
                                  allowOutOfBounds, allowHazardInFrontOfEndPoint, debugGizmos);
}

// pInv is the end of the invulnerable stretch and pEnd the end of the whole dash. Both are shifted
// by drift and floor motion, then become p1 and p2, which a wall may redirect. The hazard tests at
// the end cover p1, p2 and their middle, not the stretch before p1.
bool LevelExt::IsDashSafeFromPosition(const Actor& player, Vec2 start, Vec2 dashDirection,
                                      bool andNoObstaclesInTheWay, bool allowOutOfBounds,
                                      bool allowHazardInFrontOfEndPoint, bool)
{
    const Vec2 dir = dashDirection.Normalized();
    const Fixed dInv = Stat(player, PropertyType::dashDistanceInvulnerable);
    const Fixed dd = Stat(player, PropertyType::dashDistance);
    const Fixed duration = Stat(player, PropertyType::dashDuration);
    const ActorContext* context = Actor::Context();
    const Fixed step = context != nullptr ? context->fixedTime : dm::core::kFixedStep;

    // Where the current motion carries the dash.
    const Vec2 drift = player.velocity * Pow(player.drag, duration / step) * Fixed::FromFloat(0.8f);
    Vec2 pInv = start + dir * dInv + drift;
    Vec2 pEnd = start + dir * dd + drift;

    // Landing on a floor the player does not ride: the floor moves on meanwhile.
    const LevelServices& services = LevelServices::Current();
    MovingFloor* riding = services.ridingFloor ? services.ridingFloor(player) : nullptr;
    MovingFloor* landing = nullptr;
    if (!IsPointOnMovingFloor(player, pInv, landing))
    {
        IsPointOnMovingFloor(player, pEnd, landing);
    }
    if (landing != nullptr && landing != riding)
    {
        // Shifting the points back by the floor's travel lets them be tested against the floor
        // where it stands now. A floor moving right at 2 for 0.5 seconds moves both points 1 to
        // the left.
        pInv -= landing->velocity * duration;
        pEnd -= landing->velocity * duration;
    }
    dm::engine::physics::FixedPhysics* physics = Physics();
    const LevelLayerSettings layers = LevelLayerSettings::Current();
    // Riding a floor: the share of the path still on it moves with it.
    if (riding != nullptr && physics != nullptr)
    {
        Fixed k = Fixed::One();
        const Vec2 back = start - pInv;
        // The ray runs backwards from pInv, so its hit on the ridden floor marks the edge where
        // the dash leaves it. With start at 0, pInv at 4 and the edge at 1, k is 0.25 and a
        // quarter of the floor's travel is added. If another collider or nothing is hit, k stays
        // one.
        if (const auto hit = RaycastAlong(*physics, pInv, back, layers.floorLayers);
            hit && riding->collider != nullptr && hit->collider == riding->collider->handle)
        {
            const Fixed whole = (pInv - start).Magnitude();
            if (whole > Fixed::Zero())
            {
                k = (hit->point - start).Magnitude() / whole;
            }
        }
        pInv += riding->velocity * duration * k;
        pEnd += riding->velocity * duration * k;
    }

    Vec2 p1 = pInv;
    Vec2 p2 = pEnd;
    const Fixed r = player.physicsColliderRadius();
    if (physics != nullptr)
    {
        if (const auto hit =
                physics->CircleCast(start, r, dir, (pEnd - start).Magnitude(), layers.obstacleLayer))
        {
            // With this skill a wall doesn't bend the path, so p1 and p2 stay as predicted, unless
            // the caller asked for a clear way.
            if (BattleExtension::HasSkill(player, PowerupType::DashThroughWalls))
            {
                if (andNoObstaclesInTheWay)
                {
                    return false;
                }
            }
            else
            {
                const Vec2 h = hit->point;
                const Vec2 n = hit->normal;
                // A wall close to the end is tolerated: with a dash distance of 5, a hit within
                // 1.5 of pEnd does not refuse the dash.
                if (andNoObstaclesInTheWay && (h - pEnd).Magnitude() > dd * Fixed::FromFloat(0.3f))
                {
                    return false;
                }
                // There must be floor both at the hit and one unit before it, or the slide along
                // the wall would start over a gap.
                if (!AnyAt(h, layers.floorLayers) || !AnyAt(h - dir, layers.floorLayers))
                {
                    return false;
                }
                // Steps back from the contact by about a radius to get the actor's centre,
                // blending the wall normal with the current motion. Moving straight at the wall
                // with radius 0.5, the centre lies 0.525 off it.
                const Vec2 q =
                    h - FixedVector2::LerpUnclamped(-n, player.velocity.Normalized(), Fixed::Half()) * r *
                            Fixed::FromFloat(1.05f);
                const Vec2 u = pInv - q;
                // Removes the part of the remaining path that points into the wall, leaving the
                // slide along it. With n = (-1, 0) and u = (3, 1) the dot product is -3, so s is
                // (0, 1).
                const Vec2 s = u - n * FixedVector2::Dot(u, n);
                p1 = q + s;
                p2 = p1 + s.Normalized() * (dd - dInv);
            }
        }
    }
    const Vec2 middle = (p1 + p2) * Fixed::Half();
    if (!allowOutOfBounds)
    {
        const LevelManager* manager = LevelManager::Instance();
        if (manager != nullptr && (!manager->IsInBounds(p1) || !manager->IsInBounds(p2)))
        {
            return false;
        }
    }
    // Looks one unit past the end along the original dash direction, even when a wall has turned
    // the path.
    if (!allowHazardInFrontOfEndPoint && IsPositionOverHazard(player, p2 + dir))
    {
        return false;
    }
    if (IsPositionOverHazard(player, p1) || IsPositionOverHazard(player, middle))
    {
        return false;
    }
    return !IsPositionOverHazard(player, p2);
}

}  // namespace GamePlay
