#include "battle/entity/Actor.h"

#include <cstdint>
#include <optional>

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using dm::engine::physics::FixedCastHit;

namespace
{

const Fixed kSkin = Fixed::FromRaw(0x28F5C28);  // 0.01

/// The last vector the drag's clamp measured and its length, in raw units: the move that follows
/// measures the same vector again unless the clamp shortened it. A length depends on the vector alone,
/// so the kept one serves any equal vector, whichever actor asks; the zero vector's is zero.
struct MeasuredVector
{
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t length = 0;
};
constinit thread_local MeasuredVector t_measured{};

Fixed Measure(FixedVector2 v)
{
    const Fixed length = v.Magnitude();
    t_measured = {v.x.Raw(), v.y.Raw(), length.Raw()};
    return length;
}

Fixed LengthOf(FixedVector2 v)
{
    if (v.x.Raw() == t_measured.x && v.y.Raw() == t_measured.y)
    {
        return Fixed::FromRaw(t_measured.length);
    }
    return v.Magnitude();
}

FixedVector2 PositionOf(ActorContext& ctx, CollisionBehaviour* behaviour,
                        dm::engine::physics::ColliderHandle col)
{
    if (Entity* entity = behaviour != nullptr ? behaviour->AsEntity() : nullptr)
    {
        return entity->TS_Position();
    }
    return ctx.physics->Position(ctx.physics->World().BodyOf(col));
}

}  // namespace

void Actor::PenetrateActors()
{
    ActorContext* const ctx = Context();
    if (!ctx || !ctx->physics || !isAlive() || !ctx->characterCollider)
    {
        return;
    }
    auto& physics = *ctx->physics;
    const FixedVector2 pos = TS_Position();
    const int n = physics.OverlapCircle(pos, physicsColliderRadius(), ctx->actorLayer, touchingObstacles);
    // The actor's own collider is nearly always the only hit: it shares the body without asking.
    std::optional<dm::engine::physics::BodyHandle> ownBody;
    for (int i = 0; i < n; ++i)
    {
        const auto col = touchingObstacles[static_cast<std::size_t>(i)];
        if (col == physicsCollider)
        {
            continue;
        }
        if (!ownBody)
        {
            ownBody = physics.World().BodyOf(physicsCollider);
        }
        if (physics.World().BodyOf(col) == *ownBody)
        {
            continue;
        }
        CollisionBehaviour* behaviour = ctx->behaviourOf ? ctx->behaviourOf(col) : nullptr;
        if (behaviour == this)
        {
            continue;
        }
        velocity += pos - PositionOf(*ctx, behaviour, col);
        return;
    }
}

void Actor::CheckForSquishing(LayerMask layerMask, int recursionDepth)
{
    ActorContext* const ctx = Context();
    if (!ctx || !ctx->physics || recursionDepth >= kMaxSquishDepth)
    {
        return;
    }
    auto& physics = *ctx->physics;
    if (!physics.World().IsEnabled(physicsCollider))
    {
        return;
    }
    const Fixed r = physicsColliderRadius() + (-kSkin);
    const FixedVector2 pos = TS_Position();
    const int n = physics.OverlapCircle(pos, r, layerMask, touchingObstacles);
    for (int i = 0; i < n; ++i)
    {
        const auto col = touchingObstacles[static_cast<std::size_t>(i)];
        if (col == physicsCollider)
        {
            continue;
        }
        const auto sep = physics.World().Distance(col, physicsCollider);
        if (!sep.valid || !sep.overlapped)
        {
            continue;
        }
        // The push out of the obstacle, multiplied in single precision as the physics reports it.
        const FixedVector2 s{Fixed::FromFloat(-(sep.normal.x * sep.distance)),
                             Fixed::FromFloat(-(sep.normal.y * sep.distance))};
        FixedVector2 h;
        if (auto hit = physics.CircleCast(pos, r, s.Normalized(), s.Magnitude(), layerMask))
        {
            h = hit->normal;
        }
        const FixedVector2 a = s - h * FixedVector2::Dot(s, h);
        TS_Position(pos + a);
        velocity += a * ctx->fixedTime;
        // The body follows at once, so the next pass measures what is left of the overlap instead of
        // pushing the same amount again.
        physics.SetTransform(physics.World().BodyOf(physicsCollider), TS_Position(), Fixed::Zero());
        physics.World().SyncTransforms();
        CheckForSquishing(layerMask, recursionDepth + 1);
        return;
    }
}

void Actor::CalculateVelocityDrag()
{
    // The same test as a positive length without its root: a nonzero sum of squares has a root of at
    // least 2^-16.
    if (!(velocity.SqrMagnitude() > Fixed::Zero()))
    {
        velocity = {};
        return;
    }
    velocity = velocity * drag;
    // FixedVector2::ClampMagnitude, with the length measured once and kept for the move.
    const Fixed limit = speedLimit();
    const Fixed length = Measure(velocity);
    if (!(length <= limit))
    {
        velocity =
            limit <= Fixed::Zero() ? FixedVector2{} : FixedVector2::Normalized(velocity, length) * limit;
    }
}

FixedVector2 Actor::CheckForCollisions(FixedVector2 amount)
{
    if (!isAlive())
    {
        // A dead body passes through other actors until Reset; set once, not toggled per call.
        collisionLayer &= ~ActorLayers();
    }
    const Fixed length = LengthOf(amount);
    if (!(length > Fixed::Zero()))
    {
        return amount;
    }
    return CollideWithObstacles(amount, 0, length, touchingTriggers);
}

FixedVector2 Actor::CollideWithObstacles(FixedVector2 inAmount, int depth, Fixed length,
                                         std::span<FixedCastHit> hits)
{
    ActorContext* const context = Context();
    if (!context || !context->physics)
    {
        return inAmount;
    }
    auto& ctx = *context;
    const LayerMask mask = collisionLayer | ctx.waterLayer;
    const FixedVector2 pos = TS_Position();
    const FixedVector2 direction = FixedVector2::Normalized(inAmount, length);
    const int n = ctx.physics->CircleCastAll(pos, physicsColliderRadius(), direction, length * ctx.fixedTime,
                                             mask, hits);
    if (n <= 0)
    {
        return inAmount;
    }
    FixedVector2 result = inAmount;
    int obstacleHits = 0;
    for (int i = 0; i < n; ++i)
    {
        const FixedCastHit& hit = hits[static_cast<std::size_t>(i)];
        const FixedVector2 hn = hit.normal;
        CollisionEnter2D(hn, hit.collider);
        CollisionBehaviour* b = ctx.behaviourOf ? ctx.behaviourOf(hit.collider) : nullptr;
        if (b)
        {
            const FixedVector2 d = (PositionOf(ctx, b, hit.collider) - pos).Normalized();
            b->CollisionEnter2D(d, physicsCollider);
            if (Entity* entity = b->AsEntity(); entity != nullptr && entity->AsActor() != nullptr)
            {
                if (ctx.characterCollider)
                {
                    result = (hit.centroid - pos) - direction * kSkin;
                }
                continue;
            }
        }
        ++obstacleHits;
        if (obstacleHits > 1 || depth + 1 >= kMaxSlideDepth)
        {
            velocity = {};
            StopWithObstacles();
            return {};
        }
        const FixedVector2 slide = result - hn * FixedVector2::Dot(result, hn) - result.Normalized() * kSkin;
        // The nested slide keeps its own hits (these are still being walked), made only when it is.
        std::array<FixedCastHit, kScratchSize> nested;
        result = CollideWithObstacles(slide, depth + 1, slide.Magnitude(), nested);
        velocity = result;
    }
    return result;
}

void Actor::DispatchContact(const dm::engine::physics::ContactEvent& event, CollisionBehaviour* part,
                            void (CollisionBehaviour::*handler)(ColliderHandle))
{
    if (event.self == physicsCollider)
    {
        (this->*handler)(event.other);
    }
    else if (part != nullptr)
    {
        (part->*handler)(event.other);
    }
}

}  // namespace GamePlay
