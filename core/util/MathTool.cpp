/*
 * Works on the ground plane (x and z) and treats facing as a turn about the y axis. Distance and
 * direction first go through the projection in GetVector2, so height plays no part in them. The
 * nearest-point functions work in full 3D, and the short overload delegates to the long one with
 * the mode that clamps to the segment.
 */
#include "core/util/MathTool.h"

using dm::engine::scene::Transform;
using dm::engine::scene::Vector2;
using dm::engine::scene::Vector3;

bool MathTool::IsFacingRight(const Transform& t)
{
    return !(t.LocalEulerAngles().y > 0.0f);
}

void MathTool::FacingRight(Transform& t)
{
    t.SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
}

void MathTool::FacingLeft(Transform& t)
{
    t.SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
}

Vector2 MathTool::GetVector2(Vector3 a)
{
    return {a.x, a.z};
}

float MathTool::GetDistance(const Transform& a, const Transform& b)
{
    return (GetVector2(a.Position()) - GetVector2(b.Position())).Magnitude();
}

Vector2 MathTool::GetDirection(const Transform& a, const Transform& b)
{
    return GetVector2(b.Position()) - GetVector2(a.Position());
}

Vector3 MathTool::GetNearstPointInLine(Vector3 start, Vector3 end, Vector3 targetPoint)
{
    float factor = 0.0f;
    return GetNearstPointInLine(start, end, targetPoint, factor, -1);
}

// Projects the target on the line with t = d·(target - start) / |d|², then clamps by mode. With
// start (0,0,0), end (10,0,0) and target (15,3,0), t is 150 / 100 = 1.5: modes -1 and 0 give end,
// 1 and 2 give (15,0,0). factor keeps the unclamped 1.5.
Vector3 MathTool::GetNearstPointInLine(Vector3 start, Vector3 end, Vector3 targetPoint, float& factor,
                                       int needExtend)
{
    const Vector3 d = end - start;
    const float squared = Vector3::Dot(d, d);
    // Ends closer than about 1e-5 count as one point, which keeps the division below away from
    // zero.
    if (squared < 9.9999994e-11f)
    {
        factor = 0.0f;
        return start;
    }
    const float t = (Vector3::Dot(d, targetPoint) - Vector3::Dot(d, start)) / squared;
    factor = t;
    const Vector3 onLine = start + d * t;
    const bool before = t < 0.0f;
    const bool after = t > 1.0f;
    switch (needExtend)
    {
        case -1:
            return before ? start : after ? end : onLine;
        case 0:
            return after ? end : onLine;
        case 1:
            return before ? start : onLine;
        case 2:
            return onLine;
        default:
            return before || after ? Vector3::Zero() : onLine;
    }
}
