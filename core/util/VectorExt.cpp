/*
 * Converts between angles, vectors and rotations in floats, and does rotation, force and box-edge
 * work in fixed point. The functions keep no state, so calls may come in any order. The
 * closest-point query builds on the pivot rotation: it turns the position into a frame where the
 * box is axis-aligned, picks the point there and turns it back.
 */
#include "core/util/VectorExt.h"

#include "engine/fixmath/FixedMath.h"
#include "engine/fixmath/FixedQuaternion.h"

#include "core/util/FixedStep.h"

#include <algorithm>
#include <cmath>

namespace
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedQuaternion;
using dm::engine::fixmath::FixedVector2;
using dm::engine::fixmath::FixedVector3;
using dm::engine::scene::Vector2;

constexpr float kDeg2Rad = 0.017453292f;
constexpr float kRad2Deg = 57.29578f;

}  // namespace

Vector2 VectorExt::VectorFromAngle(float input)
{
    return {std::cos(input * kDeg2Rad), std::sin(input * kDeg2Rad)};
}

float VectorExt::AngleFromVector(Vector2 input)
{
    return std::atan2(input.x, input.y) * kRad2Deg;
}

Vector2 VectorExt::GetPointOnCircle(float angle, float radius)
{
    return {std::cos(angle * kDeg2Rad) * radius, std::sin(angle * kDeg2Rad) * radius};
}

dm::engine::scene::Quaternion VectorExt::RotationZFromVectorDirection(FixedVector2 direction)
{
    // Atan2 measures from +x while the rotation starts from +y, hence the 90 degrees taken off:
    // direction (1, 0) gives 0 - 90 = -90, and (0, 1) gives 90 - 90 = 0.
    const Fixed a = dm::engine::fixmath::Atan2(direction.y, direction.x) * Fixed::FromFloat(kRad2Deg) -
                    Fixed::FromInt(90);
    const FixedQuaternion q =
        FixedQuaternion::AngleAxis(a, FixedVector3{Fixed::Zero(), Fixed::Zero(), Fixed::One()});
    return {q.x.ToFloat(), q.y.ToFloat(), q.z.ToFloat(), q.w.ToFloat()};
}

FixedVector3 VectorExt::RotatePointAroundPivot(FixedVector3 point, FixedVector3 pivot, FixedVector3 angles)
{
    // Only the offset from the pivot is turned, so a point equal to the pivot stays where it is.
    return FixedQuaternion::Euler(angles) * (point - pivot) + pivot;
}

FixedVector3 VectorExt::FlipYAndZ(FixedVector3 input)
{
    return {input.x, input.z, input.y};
}

FixedVector2 VectorExt::AddForce(FixedVector2 amount, ForceMode forceMode, float mass)
{
    const Fixed inverse = Fixed::One() / Fixed::FromFloat(mass);
    const FixedVector2 impulse{amount.x * inverse, amount.y * inverse};
    if (forceMode == ForceMode::Impulse)
    {
        return impulse;
    }
    return {impulse.x * dm::core::kFixedStep, impulse.y * dm::core::kFixedStep};
}

FixedVector2 VectorExt::ClosestPointOnBoxColliderEdge(FixedVector2 position,
                                                      const dm::engine::scene::Transform& box, Vector2 size)
{
    const auto centre = box.Position();
    const auto scale = box.LocalScale();
    // Half extents after scaling: size.x 4 with scale.x 0.5 gives halfX 1, so the unrotated box
    // spans centre.x - 1 to centre.x + 1.
    const float halfX = size.x * scale.x * 0.5f;
    const float halfY = size.y * scale.y * 0.5f;
    const float minX = centre.x - halfX, maxX = centre.x + halfX;
    const float minY = centre.y - halfY, maxY = centre.y + halfY;
    const float theta = box.EulerAngles().z;
    const FixedVector3 pivot{Fixed::FromFloat(centre.x), Fixed::FromFloat(centre.y),
                             Fixed::FromFloat(centre.z)};
    const FixedVector3 zTurn{Fixed::Zero(), Fixed::Zero(), Fixed::FromFloat(theta)};

    // Turning the position back by the box's angle lets plain comparisons with the min and max
    // values stand in for a test against a rotated box.
    const FixedVector3 local = RotatePointAroundPivot({position.x, position.y, Fixed::Zero()}, pivot, -zTurn);
    const float lx = local.x.ToFloat();
    const float ly = local.y.ToFloat();
    FixedVector3 best;
    // The box has no depth and lies at the object's z, so it holds the point only when that z is 0.
    const bool inside = lx >= minX && lx <= maxX && ly >= minY && ly <= maxY && centre.z == 0.0f;
    if (inside)
    {
        const Fixed fMinX = Fixed::FromFloat(minX), fMaxX = Fixed::FromFloat(maxX);
        const Fixed fMinY = Fixed::FromFloat(minY), fMaxY = Fixed::FromFloat(maxY);
        best = {fMinX, local.y, Fixed::Zero()};
        // Each later edge must be strictly nearer to replace the current best. With x from -2 to
        // 2, y from -1 to 1 and local (1.5, 0.8), the distances are left 3.5, right 0.5, top 0.2
        // and bottom 1.8, so the result is (1.5, 1).
        Fixed d = Abs(local.x - fMinX);
        if (Abs(fMaxX - local.x) < d)
        {
            best = {fMaxX, local.y, Fixed::Zero()};
            d = Abs(fMaxX - local.x);
        }
        if (Abs(fMaxY - local.y) < d)
        {
            best = {local.x, fMaxY, Fixed::Zero()};
            d = Abs(fMaxY - local.y);
        }
        if (Abs(fMinY - local.y) < d)
        {
            best = {local.x, fMinY, Fixed::Zero()};
        }
    }
    else
    {
        // Clamping each axis gives the nearest point: with the same box, (5, 0.5) becomes (2,
        // 0.5). A position within the rectangle of a box whose z is not 0 also comes here, and the
        // clamp leaves it unmoved.
        best = {Fixed::FromFloat(std::clamp(lx, minX, maxX)), Fixed::FromFloat(std::clamp(ly, minY, maxY)),
                Fixed::Zero()};
    }
    const FixedVector3 back = RotatePointAroundPivot(best, pivot, zTurn);
    return {back.x, back.y};
}
