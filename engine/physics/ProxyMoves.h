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

namespace tree_edit
{

using namespace box2d_access;

// b2DynamicTree::MoveProxy's test (2.4.1): true when the leaf's tree box no longer holds the box or
// is too large for it, with the fat box it is then given.
inline bool Refits(const b2AABB& treeBox, const b2AABB& aabb, const b2Vec2& displacement, b2AABB& fat)
{
    const b2Vec2 r(b2_aabbExtension, b2_aabbExtension);
    fat.lowerBound = aabb.lowerBound - r;
    fat.upperBound = aabb.upperBound + r;
    const b2Vec2 d = b2_aabbMultiplier * displacement;
    if (d.x < 0.0f)
    {
        fat.lowerBound.x += d.x;
    }
    else
    {
        fat.upperBound.x += d.x;
    }
    if (d.y < 0.0f)
    {
        fat.lowerBound.y += d.y;
    }
    else
    {
        fat.upperBound.y += d.y;
    }
    if (treeBox.Contains(aabb))
    {
        b2AABB huge;
        huge.lowerBound = fat.lowerBound - 4.0f * r;
        huge.upperBound = fat.upperBound + 4.0f * r;
        if (huge.Contains(treeBox))
        {
            return false;
        }
    }
    return true;
}

// b2DynamicTree's leaf moves (2.4.1) without its checks, on its own nodes.
class TreeEdit
{
public:
    explicit TreeEdit(b2DynamicTree& tree)
        : nodes_(tree.*MemberOf(Nodes{})),
          root_(tree.*MemberOf(Root{})),
          freeList_(tree.*MemberOf(FreeList{})),
          nodeCount_(tree.*MemberOf(NodeCount{})),
          insertionCount_(tree.*MemberOf(InsertionCount{}))
    {
    }

    // The rest of b2DynamicTree::MoveProxy, once Refits says so.
    void Reinsert(int32 proxyId, const b2AABB& fat)
    {
        RemoveLeaf(proxyId);
        nodes_[proxyId].aabb = fat;
        InsertLeaf(proxyId);
        nodes_[proxyId].moved = true;
    }

private:
    // Removing a leaf below the root frees its parent, which the insertion that follows takes back;
    // a lone leaf is inserted as the root. So the free list is never found empty here.
    int32 AllocateNode()
    {
        const int32 id = freeList_;
        b2TreeNode& node = nodes_[id];
        freeList_ = node.next;
        node.parent = b2_nullNode;
        node.child1 = b2_nullNode;
        node.child2 = b2_nullNode;
        node.height = 0;
        node.userData = nullptr;
        node.moved = false;
        ++nodeCount_;
        return id;
    }

    void FreeNode(int32 id)
    {
        nodes_[id].next = freeList_;
        nodes_[id].height = -1;
        freeList_ = id;
        --nodeCount_;
    }

    // The bounds and height of an internal node from its children's.
    void Refit(b2TreeNode& node)
    {
        const b2TreeNode& child1 = nodes_[node.child1];
        const b2TreeNode& child2 = nodes_[node.child2];
        node.height = 1 + b2Max(child1.height, child2.height);
        node.aabb.Combine(child1.aabb, child2.aabb);
    }

    // The walk from index to the root, balancing and refitting each node on the way.
    void Climb(int32 index)
    {
        while (index != b2_nullNode)
        {
            index = Balance(index);
            Refit(nodes_[index]);
            index = nodes_[index].parent;
        }
    }

    void InsertLeaf(int32 leaf)
    {
        ++insertionCount_;
        if (root_ == b2_nullNode)
        {
            root_ = leaf;
            nodes_[root_].parent = b2_nullNode;
            return;
        }
        const b2AABB leafBox = nodes_[leaf].aabb;
        int32 index = root_;
        while (!nodes_[index].IsLeaf())
        {
            const b2TreeNode& node = nodes_[index];
            const int32 child1 = node.child1;
            const int32 child2 = node.child2;
            const float area = node.aabb.GetPerimeter();
            b2AABB combined;
            combined.Combine(node.aabb, leafBox);
            const float combinedArea = combined.GetPerimeter();
            const float cost = 2.0f * combinedArea;
            const float inheritanceCost = 2.0f * (combinedArea - area);
            const auto descentCost = [&](int32 child)
            {
                const b2TreeNode& c = nodes_[child];
                b2AABB box;
                box.Combine(leafBox, c.aabb);
                if (c.IsLeaf())
                {
                    return box.GetPerimeter() + inheritanceCost;
                }
                const float oldArea = c.aabb.GetPerimeter();
                const float newArea = box.GetPerimeter();
                return (newArea - oldArea) + inheritanceCost;
            };
            const float cost1 = descentCost(child1);
            const float cost2 = descentCost(child2);
            if (cost < cost1 && cost < cost2)
            {
                break;
            }
            index = cost1 < cost2 ? child1 : child2;
        }
        const int32 sibling = index;
        const int32 oldParent = nodes_[sibling].parent;
        const int32 newParent = AllocateNode();
        b2TreeNode& parent = nodes_[newParent];
        parent.parent = oldParent;
        parent.userData = nullptr;
        parent.aabb.Combine(leafBox, nodes_[sibling].aabb);
        parent.height = nodes_[sibling].height + 1;
        if (oldParent != b2_nullNode)
        {
            if (nodes_[oldParent].child1 == sibling)
            {
                nodes_[oldParent].child1 = newParent;
            }
            else
            {
                nodes_[oldParent].child2 = newParent;
            }
        }
        else
        {
            root_ = newParent;
        }
        parent.child1 = sibling;
        parent.child2 = leaf;
        nodes_[sibling].parent = newParent;
        nodes_[leaf].parent = newParent;
        Climb(nodes_[leaf].parent);
    }

    void RemoveLeaf(int32 leaf)
    {
        if (leaf == root_)
        {
            root_ = b2_nullNode;
            return;
        }
        const int32 parent = nodes_[leaf].parent;
        const int32 grandParent = nodes_[parent].parent;
        const int32 sibling = nodes_[parent].child1 == leaf ? nodes_[parent].child2 : nodes_[parent].child1;
        if (grandParent != b2_nullNode)
        {
            if (nodes_[grandParent].child1 == parent)
            {
                nodes_[grandParent].child1 = sibling;
            }
            else
            {
                nodes_[grandParent].child2 = sibling;
            }
            nodes_[sibling].parent = grandParent;
            FreeNode(parent);
            Climb(grandParent);
        }
        else
        {
            root_ = sibling;
            nodes_[sibling].parent = b2_nullNode;
            FreeNode(parent);
        }
    }

    // b2DynamicTree::Balance: a rotation when one child is two or more levels taller. grow is the
    // taller child, which takes iA's place; its taller child stays with it, the shorter goes to iA
    // in the place (slot) grow held.
    int32 Balance(int32 iA)
    {
        b2TreeNode* const a = nodes_ + iA;
        if (a->IsLeaf() || a->height < 2)
        {
            return iA;
        }
        const int32 iB = a->child1;
        const int32 iC = a->child2;
        const int32 balance = nodes_[iC].height - nodes_[iB].height;
        if (balance > 1)
        {
            return Rotate(iA, iC, iB, &b2TreeNode::child2);
        }
        if (balance < -1)
        {
            return Rotate(iA, iB, iC, &b2TreeNode::child1);
        }
        return iA;
    }

    int32 Rotate(int32 iA, int32 iUp, int32 iStay, int32 b2TreeNode::*slot)
    {
        b2TreeNode* const a = nodes_ + iA;
        b2TreeNode* const up = nodes_ + iUp;
        const b2TreeNode* const stay = nodes_ + iStay;
        const int32 iF = up->child1;
        const int32 iG = up->child2;
        b2TreeNode* const f = nodes_ + iF;
        b2TreeNode* const g = nodes_ + iG;
        up->child1 = iA;
        up->parent = a->parent;
        a->parent = iUp;
        if (up->parent != b2_nullNode)
        {
            if (nodes_[up->parent].child1 == iA)
            {
                nodes_[up->parent].child1 = iUp;
            }
            else
            {
                nodes_[up->parent].child2 = iUp;
            }
        }
        else
        {
            root_ = iUp;
        }
        const bool keepF = f->height > g->height;
        const int32 iKeep = keepF ? iF : iG;
        const int32 iGive = keepF ? iG : iF;
        b2TreeNode* const keep = nodes_ + iKeep;
        b2TreeNode* const give = nodes_ + iGive;
        up->child2 = iKeep;
        a->*slot = iGive;
        give->parent = iA;
        a->aabb.Combine(stay->aabb, give->aabb);
        up->aabb.Combine(a->aabb, keep->aabb);
        a->height = 1 + b2Max(stay->height, give->height);
        up->height = 1 + b2Max(a->height, keep->height);
        return iUp;
    }

    b2TreeNode* nodes_;
    int32& root_;
    int32& freeList_;
    int32& nodeCount_;
    int32& insertionCount_;
};

}  // namespace tree_edit

/// The proxies of body's fixtures swept from one transform to another as b2Fixture::Synchronize
/// moves them (Box2D 2.4.1): each proxy's box, the same tree edits and the same move buffer of the
/// body's broad phase, which must have room for ProxyCount(body) more. A transform that did not
/// change is passed as both.
inline void MoveProxies(b2BroadPhase& broadPhase, b2Body& body, const b2Transform& from,
                        const b2Transform& to)
{
    using namespace box2d_access;
    b2DynamicTree& tree = broadPhase.*MemberOf(Tree{});
    const b2TreeNode* const nodes = tree.*MemberOf(Nodes{});
    const bool still = &from == &to;
    for (b2Fixture* f = body.GetFixtureList(); f != nullptr; f = f->GetNext())
    {
        const b2Shape& shape = *f->GetShape();
        b2FixtureProxy* const begin = f->*MemberOf(FixtureProxies{});
        b2FixtureProxy* const end = begin + f->*MemberOf(FixtureProxyCount{});
        for (b2FixtureProxy* proxy = begin; proxy != end; ++proxy)
        {
            // Of one transform both boxes are the same, bit for bit, and so is their union; the
            // displacement is then the difference of the centre with itself (NaN past a huge box).
            b2Vec2 displacement;
            if (still)
            {
                shape.ComputeAABB(&proxy->aabb, to, proxy->childIndex);
                const b2Vec2 centre = proxy->aabb.GetCenter();
                displacement = centre - centre;
            }
            else
            {
                b2AABB start;
                b2AABB box;
                shape.ComputeAABB(&start, from, proxy->childIndex);
                shape.ComputeAABB(&box, to, proxy->childIndex);
                proxy->aabb.Combine(start, box);
                displacement = box.GetCenter() - start.GetCenter();
            }
            const int32 id = proxy->proxyId;
            b2AABB fat;
            if (tree_edit::Refits(nodes[id].aabb, proxy->aabb, displacement, fat))
            {
                tree_edit::TreeEdit(tree).Reinsert(id, fat);
                (broadPhase.*MemberOf(MoveBuffer{}))[(broadPhase.*MemberOf(MoveCount{}))++] = id;
            }
        }
    }
}

}  // namespace dm::engine::physics
