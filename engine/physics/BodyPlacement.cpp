#include "engine/physics/BodyPlacement.h"

#include "engine/physics/Box2DAccess.h"
#include "engine/physics/ProxyMoves.h"

namespace dm::engine::physics
{

using namespace box2d_access;

bool PlaceBody(b2Body& body, const b2Vec2& position, float angle)
{
    b2World& world = *(body.*MemberOf(BodyWorld{}));
    b2BroadPhase& broadPhase = (world.*MemberOf(ContactManager{})).m_broadPhase;
    // Each proxy may be buffered once; Box2D grows a full buffer. A buffer with room for every proxy
    // needs no count.
    const int32 room = broadPhase.*MemberOf(MoveCapacity{}) - broadPhase.*MemberOf(MoveCount{});
    if (world.IsLocked() || (broadPhase.GetProxyCount() > room && ProxyCount(body) > room))
    {
        body.SetTransform(position, angle);
        return false;
    }
    b2Transform& xf = body.*MemberOf(BodyTransform{});
    b2Sweep& sweep = body.*MemberOf(BodySweep{});
    Turn(xf.q, sweep.a, angle);
    xf.p = position;
    sweep.c = b2Mul(xf, sweep.localCenter);
    sweep.a = angle;
    sweep.c0 = sweep.c;
    sweep.a0 = angle;
    const bool settled = MoveProxies(broadPhase, body, xf, xf);
    world.*MemberOf(NewContacts{}) = true;
    return settled;
}

}  // namespace dm::engine::physics
