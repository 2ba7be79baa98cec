#pragma once

#include "engine/physics/PhysicsWorldImpl.h"

#include <box2d/box2d.h>

#include <vector>

namespace dm::engine::physics
{

namespace broad_phase_access
{

// Box2D 2.4 keeps the move buffer and the tree's nodes private, and offers no way to walk them. An
// explicit instantiation may name a private member; the member pointer leaves it through a friend,
// so nothing here depends on where the members lie.
template <typename Class, typename T, int Id>
struct Member
{
    using Type = T Class::*;
};
using Tree = Member<b2BroadPhase, b2DynamicTree, 0>;
using MoveBuffer = Member<b2BroadPhase, int32*, 1>;
using MoveCount = Member<b2BroadPhase, int32, 2>;
using Root = Member<b2DynamicTree, int32, 3>;
using Nodes = Member<b2DynamicTree, b2TreeNode*, 4>;

constexpr Tree::Type MemberOf(Tree);
constexpr MoveBuffer::Type MemberOf(MoveBuffer);
constexpr MoveCount::Type MemberOf(MoveCount);
constexpr Root::Type MemberOf(Root);
constexpr Nodes::Type MemberOf(Nodes);

template <typename Tag, typename Tag::Type Pointer>
struct Grant
{
    friend constexpr typename Tag::Type MemberOf(Tag) { return Pointer; }
};

template struct Grant<Tree, &b2BroadPhase::m_tree>;
template struct Grant<MoveBuffer, &b2BroadPhase::m_moveBuffer>;
template struct Grant<MoveCount, &b2BroadPhase::m_moveCount>;
template struct Grant<Root, &b2DynamicTree::m_root>;
template struct Grant<Nodes, &b2DynamicTree::m_nodes>;

}  // namespace broad_phase_access

/// b2BroadPhase::UpdatePairs (Box2D 2.4.1) without its pair buffer: visit(userDataA, userDataB) for
/// each new pair, the same pairs in the same order, where Box2D would call AddPair. Then the moved
/// flags are cleared and the move buffer emptied, as it does. stack is scratch, kept by the caller.
///
/// Box2D queries the tree with each buffered proxy's fat box, popping a node from a stack and pushing
/// both children of an internal node that touches the box (child1, then child2); a leaf that touches
/// it forms a pair unless it is the proxy itself or a moved proxy of a larger id (that one's own
/// query finds the pair). Here a child is tested before it is pushed: a node that does not touch the
/// box does nothing when popped, so the nodes that do are met in the same order. Box2D gathers all
/// pairs before it hands them on; handing each on at once is the same, since AddPair and the contact
/// filter change neither the tree nor a moved flag.
template <typename Visit>
void ForEachNewPair(b2BroadPhase& broadPhase, std::vector<int32>& stack, Visit&& visit)
{
    using namespace broad_phase_access;
    static_assert(b2BroadPhase::e_nullProxy == b2_nullNode);
    const int32* const moves = broadPhase.*MemberOf(MoveBuffer{});
    int32& moveCount = broadPhase.*MemberOf(MoveCount{});
    const b2DynamicTree& tree = broadPhase.*MemberOf(Tree{});
    const int32 root = tree.*MemberOf(Root{});
    b2TreeNode* const nodes = tree.*MemberOf(Nodes{});
    for (int32 i = 0; i < moveCount && root != b2_nullNode; ++i)
    {
        const int32 query = moves[i];
        if (query == b2BroadPhase::e_nullProxy)
        {
            continue;
        }
        const b2AABB box = nodes[query].aabb;
        stack.clear();
        if (BoxesTouch(nodes[root].aabb, box))
        {
            stack.push_back(root);
        }
        while (!stack.empty())
        {
            const int32 id = stack.back();
            stack.pop_back();
            const b2TreeNode& node = nodes[id];
            if (node.IsLeaf())
            {
                if (id != query && !(node.moved && id > query))
                {
                    const bool queryFirst = query < id;
                    visit(nodes[queryFirst ? query : id].userData, nodes[queryFirst ? id : query].userData);
                }
                continue;
            }
            if (BoxesTouch(nodes[node.child1].aabb, box))
            {
                stack.push_back(node.child1);
            }
            if (BoxesTouch(nodes[node.child2].aabb, box))
            {
                stack.push_back(node.child2);
            }
        }
    }
    for (int32 i = 0; i < moveCount; ++i)
    {
        if (moves[i] != b2BroadPhase::e_nullProxy)
        {
            nodes[moves[i]].moved = false;
        }
    }
    moveCount = 0;
}

}  // namespace dm::engine::physics
