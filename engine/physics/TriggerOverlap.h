#pragma once

#include <box2d/box2d.h>

#include <cmath>

namespace dm::engine::physics
{

/// b2TestOverlap of two circles, the same bit for bit: Box2D's distance of one vertex each (their
/// centres placed by b2Mul, the length of their difference), then its radii step (apart only when
/// farther than both radii and than b2_epsilon, and then by the distance less their sum), then its
/// test against 10 b2_epsilon. Box2D's distance runs its whole search for these two vertices only to
/// find nothing better.
inline bool CirclesOverlap(const b2CircleShape& a, const b2Transform& xfA, const b2CircleShape& b,
                           const b2Transform& xfB)
{
    const b2Vec2 pa = b2Mul(xfA, a.m_p);
    const b2Vec2 pb = b2Mul(xfB, b.m_p);
    const float dx = pa.x - pb.x;
    const float dy = pa.y - pb.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    const float radii = a.m_radius + b.m_radius;
    if (!(distance > radii && distance > b2_epsilon))
    {
        return true;
    }
    return distance - radii < 10.0f * b2_epsilon;
}

/// b2TestOverlap of two one-piece shapes, a as Box2D's contact has it first.
inline bool TriggerOverlap(const b2Shape& a, const b2Transform& xfA, const b2Shape& b, const b2Transform& xfB)
{
    if (a.GetType() == b2Shape::e_circle && b.GetType() == b2Shape::e_circle)
    {
        return CirclesOverlap(static_cast<const b2CircleShape&>(a), xfA, static_cast<const b2CircleShape&>(b),
                              xfB);
    }
    return b2TestOverlap(&a, 0, &b, 0, xfA, xfB);
}

}  // namespace dm::engine::physics
