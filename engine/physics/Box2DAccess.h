#pragma once

#include <box2d/box2d.h>

namespace dm::engine::physics::box2d_access
{

// Box2D 2.4 keeps the move buffer, the tree's nodes and a body's placement private, and offers no
// way to walk or set them without its checks. An explicit instantiation may name a private member,
// and one of each may stand in a program: Box2DAccess.cpp holds them, and hands the member pointers
// out as constants, so nothing here depends on where the members lie.
template <typename Class, typename T, int Id>
struct Member
{
    using Type = T Class::*;
};

#define DM_BOX2D_MEMBER(Name, Class, T, Field, Id) \
    using Name = Member<Class, T, Id>;             \
    extern const Name::Type k##Name;               \
    inline Name::Type MemberOf(Name)               \
    {                                              \
        return k##Name;                            \
    }

DM_BOX2D_MEMBER(Tree, b2BroadPhase, b2DynamicTree, m_tree, 0);
DM_BOX2D_MEMBER(MoveBuffer, b2BroadPhase, int32*, m_moveBuffer, 1);
DM_BOX2D_MEMBER(MoveCount, b2BroadPhase, int32, m_moveCount, 2);
DM_BOX2D_MEMBER(Root, b2DynamicTree, int32, m_root, 3);
DM_BOX2D_MEMBER(Nodes, b2DynamicTree, b2TreeNode*, m_nodes, 4);
DM_BOX2D_MEMBER(MoveCapacity, b2BroadPhase, int32, m_moveCapacity, 5);
DM_BOX2D_MEMBER(NodeCount, b2DynamicTree, int32, m_nodeCount, 6);
DM_BOX2D_MEMBER(NodeCapacity, b2DynamicTree, int32, m_nodeCapacity, 7);
DM_BOX2D_MEMBER(FreeList, b2DynamicTree, int32, m_freeList, 8);
DM_BOX2D_MEMBER(InsertionCount, b2DynamicTree, int32, m_insertionCount, 9);
DM_BOX2D_MEMBER(BodyTransform, b2Body, b2Transform, m_xf, 10);
DM_BOX2D_MEMBER(BodySweep, b2Body, b2Sweep, m_sweep, 11);
DM_BOX2D_MEMBER(BodyWorld, b2Body, b2World*, m_world, 12);
DM_BOX2D_MEMBER(FixtureProxies, b2Fixture, b2FixtureProxy*, m_proxies, 13);
DM_BOX2D_MEMBER(FixtureProxyCount, b2Fixture, int32, m_proxyCount, 14);
DM_BOX2D_MEMBER(ContactManager, b2World, b2ContactManager, m_contactManager, 15);
DM_BOX2D_MEMBER(NewContacts, b2World, bool, m_newContacts, 16);
DM_BOX2D_MEMBER(BodyFlags, b2Body, uint16, m_flags, 17);
DM_BOX2D_MEMBER(BodyIslandIndex, b2Body, int32, m_islandIndex, 18);
DM_BOX2D_MEMBER(BodyLinearVelocity, b2Body, b2Vec2, m_linearVelocity, 19);
DM_BOX2D_MEMBER(BodyAngularVelocity, b2Body, float, m_angularVelocity, 20);
DM_BOX2D_MEMBER(BodyForce, b2Body, b2Vec2, m_force, 21);
DM_BOX2D_MEMBER(BodyTorque, b2Body, float, m_torque, 22);
DM_BOX2D_MEMBER(BodyInvMass, b2Body, float, m_invMass, 23);
DM_BOX2D_MEMBER(BodyInvInertia, b2Body, float, m_invI, 24);
DM_BOX2D_MEMBER(BodySleepTime, b2Body, float, m_sleepTime, 25);
DM_BOX2D_MEMBER(ContactFlags, b2Contact, uint32, m_flags, 26);
DM_BOX2D_MEMBER(Locked, b2World, bool, m_locked, 27);
DM_BOX2D_MEMBER(InvDt0, b2World, float, m_inv_dt0, 28);
DM_BOX2D_MEMBER(StepComplete, b2World, bool, m_stepComplete, 29);
DM_BOX2D_MEMBER(StackAllocator, b2World, b2StackAllocator, m_stackAllocator, 30);
DM_BOX2D_MEMBER(StackAllocation, b2StackAllocator, int32, m_allocation, 31);
DM_BOX2D_MEMBER(StackMaxAllocation, b2StackAllocator, int32, m_maxAllocation, 32);
// A member function is granted alike: b2World::Solve, the island pass of a step.
DM_BOX2D_MEMBER(WorldSolve, b2World, void(const b2TimeStep&), Solve, 33);

#undef DM_BOX2D_MEMBER

}  // namespace dm::engine::physics::box2d_access
