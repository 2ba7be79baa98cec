#pragma once

#include <box2d/box2d.h>

namespace dm::engine::physics
{

/// b2World::Step(dt, velocityIterations, positionIterations) of Box2D 2.4.1, bit for bit. A step
/// whose islands are all a lone body (no touching solid contact, no joint), without the continuous
/// pass, is solved here on Box2D's own bodies, tree and move buffer; any other goes to Box2D's
/// island solver, and any with the continuous pass or no time to Box2D's Step. Only the world's
/// profile timers are left as they were. True when the islands were solved here.
bool StepWorld(b2World& world, float dt, int32 velocityIterations, int32 positionIterations);

}  // namespace dm::engine::physics
