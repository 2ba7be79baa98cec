#pragma once

#include "engine/fixmath/FixedVector2.h"
#include "engine/fixmath/FixedVector3.h"
#include "engine/scene/Quaternion.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Vector2.h"

#include <cstdint>

/// Angle and vector conversions in single precision, and the battle's fixed-point operations:
/// rotation about a pivot, the velocity change of a force, the rotation that points a sprite along
/// a direction and the closest point on the edge of a rotated box.
class VectorExt
{
public:
    /// As the engine's 2D physics names them.
    enum class ForceMode : std::uint8_t
    {
        Force = 0,
        Impulse = 1,
    };

    /// (cos, sin) of the angle in degrees: measured from +x towards +y.
    static dm::engine::scene::Vector2 VectorFromAngle(float input);
    /// Degrees from +y towards +x, in [-180, 180] (not the inverse of VectorFromAngle).
    static float AngleFromVector(dm::engine::scene::Vector2 input);
    static dm::engine::scene::Vector2 GetPointOnCircle(float angle, float radius);
    /// The rotation about z that turns +y onto the direction: (0, 1) none, (1, 0) -90 degrees.
    static dm::engine::scene::Quaternion RotationZFromVectorDirection(
        dm::engine::fixmath::FixedVector2 direction);
    /// The Euler rotation `angles` (degrees) applied to point - pivot, pivot added back.
    static dm::engine::fixmath::FixedVector3 RotatePointAroundPivot(dm::engine::fixmath::FixedVector3 point,
                                                                    dm::engine::fixmath::FixedVector3 pivot,
                                                                    dm::engine::fixmath::FixedVector3 angles);
    static dm::engine::fixmath::FixedVector3 FlipYAndZ(dm::engine::fixmath::FixedVector3 input);
    /// The velocity change: amount / mass for an impulse, times the battle's fixed step for a force.
    /// mass must not be 0.
    static dm::engine::fixmath::FixedVector2 AddForce(dm::engine::fixmath::FixedVector2 amount,
                                                      ForceMode forceMode, float mass);
    /// The point on the outline of the box of `size` (scaled by the object's local scale, centred on
    /// its world position, turned by its world z angle) nearest to a position inside it, or the nearest
    /// point of the box to one outside. Ties go to the left, right, top, then bottom edge.
    static dm::engine::fixmath::FixedVector2 ClosestPointOnBoxColliderEdge(
        dm::engine::fixmath::FixedVector2 position, const dm::engine::scene::Transform& box,
        dm::engine::scene::Vector2 size);
};
