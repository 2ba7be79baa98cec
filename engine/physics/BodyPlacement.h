#pragma once

#include <box2d/box2d.h>

namespace dm::engine::physics
{

/// b2Body::SetTransform(position, angle) of Box2D 2.4.1, bit for bit: the body's transform and sweep,
/// each proxy's box, the same tree (node ids, free list, child order, boxes, heights, moved flags),
/// the same move buffer and the world's new-contacts flag. Box2D's own call is made where it would
/// allocate or refuse (a locked world). True when the body's proxies are left so that placing it again
/// on the same transform would change nothing (never after Box2D's own call).
bool PlaceBody(b2Body& body, const b2Vec2& position, float angle);

}  // namespace dm::engine::physics
