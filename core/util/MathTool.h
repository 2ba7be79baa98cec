#pragma once

#include "engine/scene/Transform.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"

/// Facing and ground-plane helpers for scene objects, and nearest points on lines, in single precision.
class MathTool
{
public:
    /// False when the y angle of the local rotation is above 0.
    static bool IsFacingRight(const dm::engine::scene::Transform& t);
    static void FacingRight(dm::engine::scene::Transform& t);
    static void FacingLeft(dm::engine::scene::Transform& t);
    /// The ground-plane projection (x, z).
    static dm::engine::scene::Vector2 GetVector2(dm::engine::scene::Vector3 a);
    static float GetDistance(const dm::engine::scene::Transform& a, const dm::engine::scene::Transform& b);
    /// b minus a on the ground plane, not normalised.
    static dm::engine::scene::Vector2 GetDirection(const dm::engine::scene::Transform& a,
                                                   const dm::engine::scene::Transform& b);
    /// On the segment.
    static dm::engine::scene::Vector3 GetNearstPointInLine(dm::engine::scene::Vector3 start,
                                                           dm::engine::scene::Vector3 end,
                                                           dm::engine::scene::Vector3 targetPoint);
    /// factor receives the line parameter t (0 for a degenerate line). needExtend: -1 the segment,
    /// 0 extended beyond start, 1 beyond end, 2 the whole line; any other value gives the zero vector
    /// outside the segment.
    static dm::engine::scene::Vector3 GetNearstPointInLine(dm::engine::scene::Vector3 start,
                                                           dm::engine::scene::Vector3 end,
                                                           dm::engine::scene::Vector3 targetPoint,
                                                           float& factor, int needExtend);
};
