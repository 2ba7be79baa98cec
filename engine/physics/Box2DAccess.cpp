/*
 * Defines the member pointer constants that MemberOf returns, one for each tag declared in the
 * header. Each grant instantiates a template explicitly with a private member as its argument, and
 * a friend function carries the pointer out to a constant. A new member needs both its tag in the
 * header and its grant here.
 */
#include "engine/physics/Box2DAccess.h"

namespace dm::engine::physics::box2d_access
{
namespace
{

// The friend is the one way out of the instantiation, whose argument may name a private member.
template <typename Tag, typename Tag::Type Pointer>
struct Grant
{
    // Each instantiation defines the overload of Granted for its own tag, so two tags of the same
    // type would define it twice.
    friend constexpr typename Tag::Type Granted(Tag) { return Pointer; }
};

}  // namespace

// The redeclaration of Granted makes the friend visible to ordinary lookup. As it is constexpr,
// the constant is set before any dynamic initializer runs. The header's extern declaration gives
// the constant external linkage, which a const at namespace scope would otherwise lack.
#define DM_BOX2D_GRANT(Name, Class, Field)      \
    namespace                                   \
    {                                           \
    constexpr Name::Type Granted(Name);         \
    template struct Grant<Name, &Class::Field>; \
    }                                           \
    const Name::Type k##Name = Granted(Name{})

DM_BOX2D_GRANT(Tree, b2BroadPhase, m_tree);
DM_BOX2D_GRANT(MoveBuffer, b2BroadPhase, m_moveBuffer);
DM_BOX2D_GRANT(MoveCount, b2BroadPhase, m_moveCount);
DM_BOX2D_GRANT(Root, b2DynamicTree, m_root);
DM_BOX2D_GRANT(Nodes, b2DynamicTree, m_nodes);
// Has the class and type of MoveCount; only the Id, 5 against 2, keeps their tags apart.
DM_BOX2D_GRANT(MoveCapacity, b2BroadPhase, m_moveCapacity);
DM_BOX2D_GRANT(NodeCount, b2DynamicTree, m_nodeCount);
DM_BOX2D_GRANT(NodeCapacity, b2DynamicTree, m_nodeCapacity);
DM_BOX2D_GRANT(FreeList, b2DynamicTree, m_freeList);
DM_BOX2D_GRANT(InsertionCount, b2DynamicTree, m_insertionCount);
DM_BOX2D_GRANT(BodyTransform, b2Body, m_xf);
DM_BOX2D_GRANT(BodySweep, b2Body, m_sweep);
DM_BOX2D_GRANT(BodyWorld, b2Body, m_world);
DM_BOX2D_GRANT(FixtureProxies, b2Fixture, m_proxies);
DM_BOX2D_GRANT(FixtureProxyCount, b2Fixture, m_proxyCount);
DM_BOX2D_GRANT(ContactManager, b2World, m_contactManager);
DM_BOX2D_GRANT(NewContacts, b2World, m_newContacts);
DM_BOX2D_GRANT(BodyFlags, b2Body, m_flags);
DM_BOX2D_GRANT(BodyIslandIndex, b2Body, m_islandIndex);
DM_BOX2D_GRANT(BodyLinearVelocity, b2Body, m_linearVelocity);
DM_BOX2D_GRANT(BodyAngularVelocity, b2Body, m_angularVelocity);
DM_BOX2D_GRANT(BodyForce, b2Body, m_force);
DM_BOX2D_GRANT(BodyTorque, b2Body, m_torque);
DM_BOX2D_GRANT(BodyInvMass, b2Body, m_invMass);
DM_BOX2D_GRANT(BodyInvInertia, b2Body, m_invI);
DM_BOX2D_GRANT(BodySleepTime, b2Body, m_sleepTime);
DM_BOX2D_GRANT(ContactFlags, b2Contact, m_flags);
DM_BOX2D_GRANT(Locked, b2World, m_locked);
DM_BOX2D_GRANT(InvDt0, b2World, m_inv_dt0);
DM_BOX2D_GRANT(StepComplete, b2World, m_stepComplete);
DM_BOX2D_GRANT(StackAllocator, b2World, m_stackAllocator);
DM_BOX2D_GRANT(StackAllocation, b2StackAllocator, m_allocation);
DM_BOX2D_GRANT(StackMaxAllocation, b2StackAllocator, m_maxAllocation);
// Solve is a function, so this constant is called through a world, as (world.*pointer)(step).
DM_BOX2D_GRANT(WorldSolve, b2World, Solve);

#undef DM_BOX2D_GRANT

}  // namespace dm::engine::physics::box2d_access
