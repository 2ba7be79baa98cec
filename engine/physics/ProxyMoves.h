#pragma once

#include "engine/physics/Box2DAccess.h"

#include <box2d/box2d.h>

#include <bit>
#include <cstdint>

namespace dm::engine::physics
{

/// A body's rotation for its angle turned from angle to newAngle. Box2D sets the rotation from the
/// angle wherever it sets the angle (a body's creation, SetTransform, the solvers' transforms, the
/// time-of-impact advance), and so does PlaceBody: an angle of the same bits keeps the rotation.
inline void Turn(b2Rot& rotation, float angle, float newAngle)
{
    if (std::bit_cast<std::uint32_t>(newAngle) != std::bit_cast<std::uint32_t>(angle))
    {
        rotation.Set(newAngle);
    }
}

/// How many broad-phase proxies a body's fixtures hold: the most a move of it buffers.
inline int32 ProxyCount(const b2Body& body)
{
    int32 proxies = 0;
    for (const b2Fixture* f = body.GetFixtureList(); f != nullptr; f = f->GetNext())
    {
        proxies += f->*box2d_access::MemberOf(box2d_access::FixtureProxyCount{});
    }
    return proxies;
}

/// The proxies of body's fixtures swept from one transform to another as b2Fixture::Synchronize
/// moves them (Box2D 2.4.1): each proxy's box, the same tree edits and the same move buffer of the
/// body's broad phase, which must have room for ProxyCount(body) more. A transform that did not
/// change is passed as both.
void MoveProxies(b2BroadPhase& broadPhase, b2Body& body, const b2Transform& from, const b2Transform& to);

}  // namespace dm::engine::physics
