#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <span>

namespace dm::engine::physics
{

/// A body's transform after PlaceBody left its proxies so that a move to that same transform would
/// change nothing, and the count of world steps taken then: it holds until the next step.
struct PlacedPose
{
    b2Transform transform;
    std::uint64_t step = ~std::uint64_t{0};
};

/// b2World::Step(dt, velocityIterations, positionIterations) of Box2D 2.4.1, bit for bit. A step
/// whose islands are all a lone body (no touching solid contact, no joint), without the continuous
/// pass, is solved here on Box2D's own bodies, tree and move buffer; any other goes to Box2D's
/// island solver, and any with the continuous pass or no time to Box2D's Step. Only the world's
/// profile timers are left as they were. True when the islands were solved here.
///
/// placed is indexed by a body's user data; an entry made at stepCount (the steps taken so far) spares
/// the proxy move of a body that ends the step on that very transform, which would change nothing.
bool StepWorld(b2World& world, float dt, int32 velocityIterations, int32 positionIterations,
               std::span<const PlacedPose> placed = {}, std::uint64_t stepCount = 0);

}  // namespace dm::engine::physics
