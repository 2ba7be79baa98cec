/*
 * Wraps a PhysicsWorld for callers that work in fixed point: arguments become floats on the way
 * in, the world does the work, and its float results become fixed point on the way out. Single
 * casts convert an optional hit directly. The two casts that return many hits first collect float
 * hits in scratch_, then ConvertHits copies them to the caller's span, so each such call
 * overwrites the hits left there by the one before.
 */
#include "engine/physics/FixedPhysics.h"

#include <algorithm>

namespace dm::engine::physics
{

namespace
{

// Members call this as physics::ToFixed, because inside the class the plain name finds only the
// static overloads, which take no optional.
std::optional<FixedCastHit> ToFixed(const std::optional<CastHit>& hit)
{
    return hit ? std::optional<FixedCastHit>(FixedPhysics::ToFixed(*hit)) : std::nullopt;
}

}  // namespace

FixedCastHit FixedPhysics::ToFixed(const CastHit& hit)
{
    // Every field is converted by itself, so rounding can leave the normal slightly off unit
    // length.
    return {hit.collider,
            FixedVector2::FromFloat(hit.point),
            FixedVector2::FromFloat(hit.normal),
            FixedVector2::FromFloat(hit.centroid),
            Fixed::FromFloat(hit.distance),
            Fixed::FromFloat(hit.fraction)};
}

FixedSeparation FixedPhysics::ToFixed(const Separation& s)
{
    // The flags are copied, not derived again: an overlap shallower than 2^-32 truncates to a
    // distance of zero, and its sign is lost.
    return {FixedVector2::FromFloat(s.normal), Fixed::FromFloat(s.distance),      s.overlapped,
            FixedVector2::FromFloat(s.pointA), FixedVector2::FromFloat(s.pointB), s.valid};
}

bool FixedPhysics::SetTransform(BodyHandle body, FixedVector2 position, Fixed angleDegrees)
{
    return world_.SetTransform(body, position.ToFloat(), angleDegrees.ToFloat());
}

FixedVector2 FixedPhysics::Position(BodyHandle body) const
{
    // A position just set may read back changed: near 1000 floats are 2^-14 apart, so 1000 + 2^-20
    // returns as 1000.
    return FixedVector2::FromFloat(world_.Position(body));
}

int FixedPhysics::OverlapCircle(FixedVector2 centre, Fixed radius, LayerMask mask,
                                std::span<ColliderHandle> out) const
{
    // Handles need no conversion, so the world writes straight into out.
    return world_.OverlapCircle(centre.ToFloat(), radius.ToFloat(), mask, out);
}

int FixedPhysics::OverlapBox(FixedVector2 centre, FixedVector2 size, Fixed angleDegrees, LayerMask mask,
                             std::span<ColliderHandle> out) const
{
    return world_.OverlapBox(centre.ToFloat(), size.ToFloat(), angleDegrees.ToFloat(), mask, out);
}

int FixedPhysics::OverlapPoint(FixedVector2 point, LayerMask mask, std::span<ColliderHandle> out) const
{
    return world_.OverlapPoint(point.ToFloat(), mask, out);
}

std::optional<FixedCastHit> FixedPhysics::Raycast(FixedVector2 origin, FixedVector2 direction, Fixed distance,
                                                  LayerMask mask) const
{
    return physics::ToFixed(world_.Raycast(origin.ToFloat(), direction.ToFloat(), distance.ToFloat(), mask));
}

int FixedPhysics::RaycastAll(FixedVector2 origin, FixedVector2 direction, Fixed distance, LayerMask mask,
                             std::span<FixedCastHit> out)
{
    // The buffer only grows. The span below is still cut to out's length: after a call with room
    // for 16 hits, one with room for 4 offers the world 4.
    scratch_.resize(std::max(scratch_.size(), out.size()));
    const int n = world_.RaycastAll(origin.ToFloat(), direction.ToFloat(), distance.ToFloat(), mask,
                                    std::span<CastHit>(scratch_.data(), out.size()));
    return ConvertHits(n, out);
}

std::optional<FixedCastHit> FixedPhysics::Linecast(FixedVector2 start, FixedVector2 end, LayerMask mask) const
{
    return physics::ToFixed(world_.Linecast(start.ToFloat(), end.ToFloat(), mask));
}

std::optional<FixedCastHit> FixedPhysics::CircleCast(FixedVector2 origin, Fixed radius,
                                                     FixedVector2 direction, Fixed distance,
                                                     LayerMask mask) const
{
    return physics::ToFixed(
        world_.CircleCast(origin.ToFloat(), radius.ToFloat(), direction.ToFloat(), distance.ToFloat(), mask));
}

int FixedPhysics::CircleCastAll(FixedVector2 origin, Fixed radius, FixedVector2 direction, Fixed distance,
                                LayerMask mask, std::span<FixedCastHit> out)
{
    scratch_.resize(std::max(scratch_.size(), out.size()));
    const int n =
        world_.CircleCastAll(origin.ToFloat(), radius.ToFloat(), direction.ToFloat(), distance.ToFloat(),
                             mask, std::span<CastHit>(scratch_.data(), out.size()));
    return ConvertHits(n, out);
}

// Reads the hits the preceding cast left in scratch_. Count must not exceed out's length, as
// nothing here checks it; zero writes nothing.
int FixedPhysics::ConvertHits(int count, std::span<FixedCastHit> out) const
{
    for (int i = 0; i < count; ++i)
    {
        out[static_cast<std::size_t>(i)] = ToFixed(scratch_[static_cast<std::size_t>(i)]);
    }
    return count;
}

FixedSeparation FixedPhysics::Distance(ColliderHandle a, ColliderHandle b) const
{
    return ToFixed(world_.Distance(a, b));
}

bool FixedPhysics::ContainsPoint(ColliderHandle collider, FixedVector2 point) const
{
    return world_.ContainsPoint(collider, point.ToFloat());
}

}  // namespace dm::engine::physics
