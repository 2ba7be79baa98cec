#pragma once

#include "engine/physics/Box2DAccess.h"

#include <box2d/box2d.h>
#include <emmintrin.h>
#include <xmmintrin.h>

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

// A box as one vector: lowerBound.x, lowerBound.y, upperBound.x, upperBound.y.
inline __m128 Load(const b2AABB& box)
{
    return _mm_loadu_ps(&box.lowerBound.x);
}

inline void Store(b2AABB& box, __m128 v)
{
    _mm_storeu_ps(&box.lowerBound.x, v);
}

// b2AABB::Combine(a, b): b2Min's a < b ? a : b is minps(a, b) lane by lane, NaN and signed zeros
// alike, and b2Max's a > b ? a : b is maxps(a, b).
inline __m128 Union(__m128 a, __m128 b)
{
    return _mm_shuffle_ps(_mm_min_ps(a, b), _mm_max_ps(a, b), _MM_SHUFFLE(3, 2, 1, 0));
}

// b2AABB::GetPerimeter: 2 * (wx + wy).
inline float Perimeter(__m128 box)
{
    const __m128 w = _mm_sub_ps(_mm_movehl_ps(box, box), box);
    return 2.0f * (_mm_cvtss_f32(w) + _mm_cvtss_f32(_mm_shuffle_ps(w, w, _MM_SHUFFLE(1, 1, 1, 1))));
}

// The perimeters of four boxes, lane by lane, by the same operations.
inline __m128 Perimeters(__m128 a, __m128 b, __m128 c, __m128 d)
{
    const __m128 ab = _mm_sub_ps(_mm_movehl_ps(b, a), _mm_movelh_ps(a, b));
    const __m128 cd = _mm_sub_ps(_mm_movehl_ps(d, c), _mm_movelh_ps(c, d));
    const __m128 wx = _mm_shuffle_ps(ab, cd, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 wy = _mm_shuffle_ps(ab, cd, _MM_SHUFFLE(3, 1, 3, 1));
    return _mm_mul_ps(_mm_set1_ps(2.0f), _mm_add_ps(wx, wy));
}

// b2DynamicTree::MoveProxy's test (2.4.1): true when the leaf's tree box no longer holds the box
// or is too large for it, with the fat box it is then given. displacement is in the low lanes.
// A bound less the extension is lower + (-extension), bit for bit, and never -0, so a lane that
// takes no part of the displacement may add +0 unchanged.
inline bool Refits(const b2AABB& treeBox, __m128 box, __m128 displacement, __m128& fat)
{
    constexpr float e = b2_aabbExtension;
    constexpr float huge = 4.0f * e;
    const __m128 d = _mm_mul_ps(_mm_set1_ps(b2_aabbMultiplier), displacement);
    const __m128 both = _mm_movelh_ps(d, d);
    // d < 0 moves the lower bound, else the upper one.
    const __m128 upper = _mm_castsi128_ps(_mm_set_epi32(-1, -1, 0, 0));
    const __m128 moved = _mm_xor_ps(_mm_cmplt_ps(both, _mm_setzero_ps()), upper);
    fat = _mm_add_ps(_mm_add_ps(box, _mm_set_ps(e, e, -e, -e)), _mm_and_ps(moved, both));
    const __m128 tree = Load(treeBox);
    // a.Contains(b): a's lower bounds at most b's, b's upper bounds at most a's.
    const auto contains = [](__m128 a, __m128 b) {
        return ((_mm_movemask_ps(_mm_cmple_ps(a, b)) & 3) | (_mm_movemask_ps(_mm_cmple_ps(b, a)) & 12)) == 15;
    };
    return !contains(tree, box) || !contains(_mm_add_ps(fat, _mm_set_ps(huge, huge, -huge, -huge)), tree);
}

// b2AABB::GetCenter in the low lanes: 0.5 * (lower + upper).
inline __m128 Centre(__m128 box)
{
    return _mm_mul_ps(_mm_set1_ps(0.5f), _mm_add_ps(box, _mm_movehl_ps(box, box)));
}

// b2DynamicTree's leaf moves (2.4.1) without its checks, on its own nodes.
class TreeEdit
{
public:
    explicit TreeEdit(b2DynamicTree& tree)
        : nodes_(tree.*box2d_access::MemberOf(box2d_access::Nodes{})),
          root_(tree.*box2d_access::MemberOf(box2d_access::Root{})),
          freeList_(tree.*box2d_access::MemberOf(box2d_access::FreeList{})),
          nodeCount_(tree.*box2d_access::MemberOf(box2d_access::NodeCount{})),
          insertionCount_(tree.*box2d_access::MemberOf(box2d_access::InsertionCount{}))
    {
    }

    // The rest of b2DynamicTree::MoveProxy, once Refits says so.
    void Reinsert(int32 proxyId, __m128 fat)
    {
        RemoveLeaf(proxyId);
        Store(nodes_[proxyId].aabb, fat);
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

    // The walk from index to the root, balancing and refitting each node on the way. The walk
    // only meets internal nodes. A rotation leaves the node that took iA's place refitted from its
    // children by the very operations Box2D's refit then repeats, so only a node left as it stood
    // is refitted here; each child's height and box are read once.
    void Climb(int32 index)
    {
        while (index != b2_nullNode)
        {
            b2TreeNode& a = nodes_[index];
            const int32 i1 = a.child1;
            const int32 i2 = a.child2;
            const b2TreeNode& c1 = nodes_[i1];
            const b2TreeNode& c2 = nodes_[i2];
            const int32 h1 = c1.height;
            const int32 h2 = c2.height;
            const int32 balance = h2 - h1;
            // Seldom out of balance: that test first.
            if ((balance > 1 || balance < -1) && a.height >= 2) [[unlikely]]
            {
                const int32 up = balance > 1 ? Rotate(index, i2, i1, &b2TreeNode::child2)
                                             : Rotate(index, i1, i2, &b2TreeNode::child1);
                index = nodes_[up].parent;
                continue;
            }
            a.height = 1 + b2Max(h1, h2);
            Store(a.aabb, Union(Load(c1.aabb), Load(c2.aabb)));
            index = a.parent;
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
        const __m128 leafBox = Load(nodes_[leaf].aabb);
        int32 index = root_;
        const b2TreeNode* node = nodes_ + index;
        if (!node->IsLeaf())
        {
            // A node's perimeter is its parent's oldArea of it, of the same box.
            __m128 box = Load(node->aabb);
            float area = Perimeter(box);
            for (;;)
            {
                const int32 child1 = node->child1;
                const int32 child2 = node->child2;
                const b2TreeNode& c1 = nodes_[child1];
                const b2TreeNode& c2 = nodes_[child2];
                const __m128 box1 = Load(c1.aabb);
                const __m128 box2 = Load(c2.aabb);
                const float combinedArea = Perimeter(Union(box, leafBox));
                const float cost = 2.0f * combinedArea;
                const float inheritanceCost = 2.0f * (combinedArea - area);
                // newArea of each child, then oldArea (unused of a leaf).
                alignas(16) float areas[4];
                _mm_store_ps(areas, Perimeters(Union(leafBox, box1), Union(leafBox, box2), box1, box2));
                const float cost1 = (c1.IsLeaf() ? areas[0] : areas[0] - areas[2]) + inheritanceCost;
                const float cost2 = (c2.IsLeaf() ? areas[1] : areas[1] - areas[3]) + inheritanceCost;
                if (cost < cost1 && cost < cost2)
                {
                    break;
                }
                const bool first = cost1 < cost2;
                index = first ? child1 : child2;
                node = first ? &c1 : &c2;
                if (node->IsLeaf())
                {
                    break;
                }
                box = first ? box1 : box2;
                area = first ? areas[2] : areas[3];
            }
        }
        const int32 sibling = index;
        const int32 oldParent = nodes_[sibling].parent;
        const int32 newParent = AllocateNode();
        b2TreeNode& parent = nodes_[newParent];
        parent.parent = oldParent;
        parent.userData = nullptr;
        // Box2D's box of the new parent is written over by the climb, which starts at it.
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

    // b2DynamicTree::Balance's rotation, when one child of iA is two or more levels taller. up is
    // the taller child, which takes iA's place; its taller child stays with it, the shorter goes to
    // iA in the place (slot) up held.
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
        const __m128 aBox = Union(Load(stay->aabb), Load(give->aabb));
        Store(a->aabb, aBox);
        Store(up->aabb, Union(aBox, Load(keep->aabb)));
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

// b2Shape::ComputeAABB (2.4.1) of a circle or a polygon, by the same operations, in their order;
// Box2D's own call for the rest.
inline void ShapeBox(const b2Shape& shape, b2AABB& box, const b2Transform& xf, int32 childIndex)
{
    if (shape.m_type == b2Shape::e_circle)
    {
        const auto& circle = static_cast<const b2CircleShape&>(shape);
        const b2Vec2 p = xf.p + b2Mul(xf.q, circle.m_p);
        box.lowerBound.Set(p.x - circle.m_radius, p.y - circle.m_radius);
        box.upperBound.Set(p.x + circle.m_radius, p.y + circle.m_radius);
    }
    else if (shape.m_type == b2Shape::e_polygon)
    {
        const auto& polygon = static_cast<const b2PolygonShape&>(shape);
        b2Vec2 lower = b2Mul(xf, polygon.m_vertices[0]);
        b2Vec2 upper = lower;
        for (int32 i = 1; i < polygon.m_count; ++i)
        {
            const b2Vec2 v = b2Mul(xf, polygon.m_vertices[i]);
            lower = b2Min(lower, v);
            upper = b2Max(upper, v);
        }
        const b2Vec2 r(polygon.m_radius, polygon.m_radius);
        box.lowerBound = lower - r;
        box.upperBound = upper + r;
    }
    else
    {
        shape.ComputeAABB(&box, xf, childIndex);
    }
}

/// The proxies of body's fixtures swept from one transform to another as b2Fixture::Synchronize
/// moves them (Box2D 2.4.1): each proxy's box, the same tree edits and the same move buffer of the
/// body's broad phase, which must have room for ProxyCount(body) more. A transform that did not
/// change is passed as both; true then when a second move to it would change nothing (a proxy
/// left in place is so; a re-inserted one unless its box is not finite).
inline bool MoveProxies(b2BroadPhase& broadPhase, b2Body& body, const b2Transform& from,
                        const b2Transform& to)
{
    using namespace box2d_access;
    b2DynamicTree& tree = broadPhase.*MemberOf(Tree{});
    const b2TreeNode* const nodes = tree.*MemberOf(Nodes{});
    const bool still = &from == &to;
    bool settled = still;
    for (b2Fixture* f = body.GetFixtureList(); f != nullptr; f = f->GetNext())
    {
        const b2Shape& shape = *f->GetShape();
        b2FixtureProxy* const begin = f->*MemberOf(FixtureProxies{});
        b2FixtureProxy* const end = begin + f->*MemberOf(FixtureProxyCount{});
        for (b2FixtureProxy* proxy = begin; proxy != end; ++proxy)
        {
            // Of one transform both boxes are the same, bit for bit, and so is their union; the
            // displacement is then the difference of the centre with itself (NaN past a huge box).
            __m128 box;
            __m128 displacement;
            if (still)
            {
                ShapeBox(shape, proxy->aabb, to, proxy->childIndex);
                box = tree_edit::Load(proxy->aabb);
                const __m128 centre = tree_edit::Centre(box);
                displacement = _mm_sub_ps(centre, centre);
            }
            else
            {
                b2AABB start;
                b2AABB finish;
                ShapeBox(shape, start, from, proxy->childIndex);
                ShapeBox(shape, finish, to, proxy->childIndex);
                const __m128 startBox = tree_edit::Load(start);
                const __m128 endBox = tree_edit::Load(finish);
                box = tree_edit::Union(startBox, endBox);
                tree_edit::Store(proxy->aabb, box);
                displacement = _mm_sub_ps(tree_edit::Centre(endBox), tree_edit::Centre(startBox));
            }
            const int32 id = proxy->proxyId;
            __m128 fat;
            if (tree_edit::Refits(nodes[id].aabb, box, displacement, fat))
            {
                tree_edit::TreeEdit(tree).Reinsert(id, fat);
                (broadPhase.*MemberOf(MoveBuffer{}))[(broadPhase.*MemberOf(MoveCount{}))++] = id;
                // A zero displacement is a finite box, whose fat box holds it as the test asks.
                settled = settled && (_mm_movemask_ps(_mm_cmpeq_ps(displacement, _mm_setzero_ps())) & 3) == 3;
            }
        }
    }
    return settled;
}

}  // namespace dm::engine::physics
