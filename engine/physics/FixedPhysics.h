#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FixedVector2.h"
#include "engine/physics/PhysicsWorld.h"

#include <optional>
#include <span>
#include <vector>

namespace dm::engine::physics
{

using fixmath::Fixed;
using fixmath::FixedVector2;

/// A cast hit in fixed point: every float of CastHit through Fixed::FromFloat.
struct FixedCastHit
{
    ColliderHandle collider;
    FixedVector2 point;
    FixedVector2 normal;
    FixedVector2 centroid;
    Fixed distance;
    Fixed fraction;
};

/// A separation in fixed point (see Separation).
struct FixedSeparation
{
    FixedVector2 normal;
    Fixed distance;
    bool overlapped = false;
    FixedVector2 pointA;
    FixedVector2 pointB;
    bool valid = false;
};

/// The fixed-point face of a PhysicsWorld, for the battle. The physics works in single precision:
/// positions, radii, directions and distances go in through Fixed::ToFloat (the nearest float), and
/// points, normals and distances come back through Fixed::FromFloat (the float times 2^32, truncated).
/// Results, order and bad-input rules are those of PhysicsWorld.
class FixedPhysics
{
public:
    explicit FixedPhysics(PhysicsWorld& world) : world_(world) {}

    PhysicsWorld& World() const { return world_; }

    bool SetTransform(BodyHandle body, FixedVector2 position, Fixed angleDegrees);
    FixedVector2 Position(BodyHandle body) const;

    int OverlapCircle(FixedVector2 centre, Fixed radius, LayerMask mask, std::span<ColliderHandle> out) const;
    int OverlapBox(FixedVector2 centre, FixedVector2 size, Fixed angleDegrees, LayerMask mask,
                   std::span<ColliderHandle> out) const;
    int OverlapPoint(FixedVector2 point, LayerMask mask, std::span<ColliderHandle> out) const;
    std::optional<FixedCastHit> Raycast(FixedVector2 origin, FixedVector2 direction, Fixed distance,
                                        LayerMask mask) const;
    int RaycastAll(FixedVector2 origin, FixedVector2 direction, Fixed distance, LayerMask mask,
                   std::span<FixedCastHit> out);
    std::optional<FixedCastHit> Linecast(FixedVector2 start, FixedVector2 end, LayerMask mask) const;
    std::optional<FixedCastHit> CircleCast(FixedVector2 origin, Fixed radius, FixedVector2 direction,
                                           Fixed distance, LayerMask mask) const;
    /// Uses a scratch buffer of this face (grown to out's length once), so it is not const.
    int CircleCastAll(FixedVector2 origin, Fixed radius, FixedVector2 direction, Fixed distance,
                      LayerMask mask, std::span<FixedCastHit> out);
    FixedSeparation Distance(ColliderHandle a, ColliderHandle b) const;
    bool ContainsPoint(ColliderHandle collider, FixedVector2 point) const;

    static FixedCastHit ToFixed(const CastHit& hit);
    static FixedSeparation ToFixed(const Separation& separation);

private:
    int ConvertHits(int count, std::span<FixedCastHit> out) const;

    PhysicsWorld& world_;
    std::vector<CastHit> scratch_;
};

}  // namespace dm::engine::physics
