/*
 * Plays one random stream of operations on two Box2D worlds and requires them to stay identical,
 * one body being moved by SetTransform and its twin by PlaceBody. Each random value is drawn once
 * and handed to both worlds, since a draw made for one alone would set them apart. Box2D's private
 * tree, move buffer and body state are read through the member pointers of box2d_access. The
 * comparison runs after every operation, so a failure names the operation at which the worlds
 * parted.
 */
#include "engine/physics/BodyPlacement.h"
#include "engine/physics/Box2DAccess.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace dm::engine::physics::testing
{
namespace
{

using namespace box2d_access;

template <typename T>
bool SameBytes(const T& a, const T& b)
{
    // Compares bits, not values: a NaN equals a NaN of the same bits, while 0.0 and -0.0 differ. T
    // must have no padding, whose bytes would be compared too.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// A world whose bodies carry their number as user data, so that two worlds' proxies can be matched.
struct World
{
    std::unique_ptr<b2World> world = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
    // Not owned: the b2World frees its bodies. An index must mean the same body in both worlds, so
    // additions and removals are made in both alike.
    std::vector<b2Body*> bodies;

    b2BroadPhase& BroadPhase() { return (*world.*MemberOf(ContactManager{})).m_broadPhase; }
    // The tag is qualified because the plain name Tree means this method here.
    b2DynamicTree& Tree() { return BroadPhase().*MemberOf(box2d_access::Tree{}); }
};

// A proxy's place: its body's number, its fixture's place on the body, its child.
std::string ProxyName(const void* userData)
{
    // The tree's inner nodes carry no user data; only leaves point to a proxy.
    if (userData == nullptr)
    {
        return "none";
    }
    const auto* proxy = static_cast<const b2FixtureProxy*>(userData);
    b2Body* body = proxy->fixture->GetBody();
    int ordinal = 0;
    // Ends without a null check because a proxy's fixture is in its own body's list. Box2D puts
    // new fixtures at the head, so 0 is the newest.
    for (const b2Fixture* f = body->GetFixtureList(); f != proxy->fixture; f = f->GetNext())
    {
        ++ordinal;
    }
    // For example "7/0/2" is child 2 of the newest fixture on body 7. Addresses could not be
    // compared, as they differ between the worlds.
    return std::to_string(body->GetUserData().pointer) + "/" + std::to_string(ordinal) + "/" +
           std::to_string(proxy->childIndex);
}

// Every field of both trees, move buffers and bodies; the first difference, or empty.
std::string Difference(World& a, World& b)
{
    b2DynamicTree& ta = a.Tree();
    b2DynamicTree& tb = b.Tree();
    // Comes first because equal capacities are what keep the node loop within both arrays.
    if (ta.*MemberOf(Root{}) != tb.*MemberOf(Root{}) ||
        ta.*MemberOf(FreeList{}) != tb.*MemberOf(FreeList{}) ||
        ta.*MemberOf(NodeCount{}) != tb.*MemberOf(NodeCount{}) ||
        ta.*MemberOf(NodeCapacity{}) != tb.*MemberOf(NodeCapacity{}) ||
        ta.*MemberOf(InsertionCount{}) != tb.*MemberOf(InsertionCount{}))
    {
        return "tree counts";
    }
    const b2TreeNode* na = ta.*MemberOf(Nodes{});
    const b2TreeNode* nb = tb.*MemberOf(Nodes{});
    // Runs to the capacity rather than the node count, since free nodes lie scattered among the
    // used ones.
    for (int32 i = 0; i < ta.*MemberOf(NodeCapacity{}); ++i)
    {
        const b2TreeNode& x = na[i];
        const b2TreeNode& y = nb[i];
        // Box2D keeps a free node's link in the same storage as parent and gives it height -1, so
        // this also compares the order of the free list.
        if (x.parent != y.parent || x.height != y.height)
        {
            return "node " + std::to_string(i);
        }
        // Of a free node only the link is kept: the rest is stale or, past a growth, never written.
        if (x.height >= 0 && (!SameBytes(x.aabb, y.aabb) || x.child1 != y.child1 || x.child2 != y.child2 ||
                              x.moved != y.moved || ProxyName(x.userData) != ProxyName(y.userData)))
        {
            return "node " + std::to_string(i);
        }
    }
    b2BroadPhase& ba = a.BroadPhase();
    b2BroadPhase& bb = b.BroadPhase();
    const int32 count = ba.*MemberOf(MoveCount{});
    // The counts are tested before memcmp so that its length fits both buffers. The order of the
    // entries has to match, not only their set.
    if (count != bb.*MemberOf(MoveCount{}) || ba.*MemberOf(MoveCapacity{}) != bb.*MemberOf(MoveCapacity{}) ||
        std::memcmp(ba.*MemberOf(MoveBuffer{}), bb.*MemberOf(MoveBuffer{}), sizeof(int32) * count) != 0)
    {
        return "move buffer";
    }
    if (*a.world.*MemberOf(NewContacts{}) != *b.world.*MemberOf(NewContacts{}))
    {
        return "new contacts";
    }
    for (std::size_t i = 0; i < a.bodies.size(); ++i)
    {
        b2Body& x = *a.bodies[i];
        b2Body& y = *b.bodies[i];
        if (!SameBytes(x.*MemberOf(BodyTransform{}), y.*MemberOf(BodyTransform{})) ||
            !SameBytes(x.*MemberOf(BodySweep{}), y.*MemberOf(BodySweep{})))
        {
            return "body " + std::to_string(i);
        }
        // Only f is tested for the end: twins are built from equal shape streams and so have
        // equally long fixture lists.
        for (b2Fixture *f = x.GetFixtureList(), *g = y.GetFixtureList(); f != nullptr;
             f = f->GetNext(), g = g->GetNext())
        {
            for (int32 k = 0; k < f->*MemberOf(FixtureProxyCount{}); ++k)
            {
                const b2FixtureProxy& p = (f->*MemberOf(FixtureProxies{}))[k];
                const b2FixtureProxy& q = (g->*MemberOf(FixtureProxies{}))[k];
                if (!SameBytes(p.aabb, q.aabb) || p.proxyId != q.proxyId)
                {
                    return "proxy of body " + std::to_string(i);
                }
            }
        }
    }
    return {};
}

struct Sequence
{
    // Becomes part of the test's name, where GoogleTest takes only letters, digits and
    // underscores.
    const char* name;
    unsigned seed;
    int operations;
    // Creation stops at this many bodies, and removal needs more than half of it: with 40, at
    // least 21 must exist.
    std::size_t maxBodies;
};

class BodyPlacementSequence : public ::testing::TestWithParam<Sequence>
{
};

// One random sequence of creations, removals, small and large moves, still moves and steps, applied
// to two worlds: one placed by Box2D, one by PlaceBody. Boxes run from points to huge ones that
// overflow their perimeters.
TEST_P(BodyPlacementSequence, LeavesTheWorldAsBox2DDoes)
{
    const Sequence& sequence = GetParam();
    std::mt19937 random(sequence.seed);
    const auto uniform = [&random](float low, float high)
    { return std::uniform_real_distribution<float>(low, high)(random); };
    const auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    constexpr std::array<float, 5> kScales{2.0f, 30.0f, 1.0e4f, 1.0e30f, 1.0e37f};
    const auto coordinate = [&]
    {
        // Three draws in four use scale 2 or 30; the fourth picks among all five, so about 15 in
        // 100 coordinates come from the huge scales.
        const float scale = kScales[static_cast<std::size_t>(pick(4) == 0 ? pick(5) : pick(2))];
        return uniform(-scale, scale);
    };
    World a;
    World b;
    // Raised once both twins are made and never reused, so after a removal a body's number no
    // longer equals its index.
    std::uintptr_t named = 0;
    int fullBuffers = 0;
    // A body sent to infinity leaves NaN in its fat boxes and so in its ancestors' boxes, where the
    // order of each union's operands shows; one at a time, and no step meets it.
    std::optional<std::size_t> far;
    int farMoves = 0;
    int moves = 0;
    // The generator is taken by value, so both calls start from the same state and build the same
    // fixtures.
    const auto create = [&](World& w, std::mt19937 shapes, b2BodyType type, b2Vec2 position, float angle)
    {
        b2BodyDef def;
        def.type = type;
        def.position = position;
        def.angle = angle;
        def.userData.pointer = named;
        b2Body* body = w.world->CreateBody(&def);
        // A dynamic body's mass of a huge shape would not be finite.
        const float hugeFrom = type == b2_dynamicBody ? 2.0f : 0.95f;
        const int fixtures = 1 + std::uniform_int_distribution<int>(0, 2)(shapes);
        for (int i = 0; i < fixtures; ++i)
        {
            const int kind = std::uniform_int_distribution<int>(0, 4)(shapes);
            const float s = std::uniform_real_distribution<float>(0.0f, 1.0f)(shapes);
            b2FixtureDef fixture;
            fixture.density = 1.0f;
            // The shapes are declared outside the branches because the definition only points at
            // one, which must live until CreateFixture has cloned it.
            b2CircleShape circle;
            b2PolygonShape box;
            b2EdgeShape edge;
            b2ChainShape chain;
            b2PolygonShape polygon;
            if (kind == 4)
            {
                // Three to eight corners round an ellipse, whose box takes each corner in turn.
                const int corners = 3 + std::uniform_int_distribution<int>(0, 5)(shapes);
                std::array<b2Vec2, b2_maxPolygonVertices> points{};
                // The 0.05 keeps both radii above zero, so the corners cannot fall on one line,
                // which a polygon does not accept.
                const float rx = 0.05f + 5.0f * s;
                const float ry = 0.05f + std::uniform_real_distribution<float>(0.0f, 5.0f)(shapes);
                for (int k = 0; k < corners; ++k)
                {
                    const float turn =
                        (static_cast<float>(k) + 0.3f * s) * 2.0f * b2_pi / static_cast<float>(corners);
                    points[static_cast<std::size_t>(k)].Set(s + rx * std::cos(turn), ry * std::sin(turn));
                }
                polygon.Set(points.data(), corners);
                fixture.shape = &polygon;
            }
            else if (kind == 0)
            {
                // As s does not pass 1, a limit of 2 rules the huge radius out, while 0.95 lets
                // about one in twenty through. Below 0.1 the circle is a point.
                circle.m_radius = s < 0.1f ? 0.0f : (s > hugeFrom ? 1.0e36f : s * 3.0f);
                circle.m_p.Set(s, -s);
                fixture.shape = &circle;
            }
            else if (kind == 1)
            {
                const float h = s > hugeFrom ? 1.0e30f : 0.01f + s * 4.0f;
                box.SetAsBox(h, 0.5f * h, b2Vec2(s, 0.0f), s);
                fixture.shape = &box;
            }
            else if (kind == 2)
            {
                edge.SetTwoSided(b2Vec2(-s, 0.0f), b2Vec2(1.0f, s));
                fixture.shape = &edge;
            }
            else
            {
                // Five points make four edges, each a child with its own proxy, so a single
                // fixture can add four entries to the move buffer.
                std::array<b2Vec2, 5> points{};
                for (std::size_t k = 0; k < points.size(); ++k)
                {
                    points[k].Set(static_cast<float>(k), s * static_cast<float>(k % 2));
                }
                chain.CreateChain(points.data(), static_cast<int32>(points.size()), points.front(),
                                  points.back());
                fixture.shape = &chain;
            }
            body->CreateFixture(&fixture);
        }
        w.bodies.push_back(body);
    };
    for (int op = 0; op < sequence.operations; ++op)
    {
        const int kind = pick(10);
        // An empty world gets a body whatever was drawn, because the other branches pick from the
        // list.
        if ((kind == 0 && a.bodies.size() < sequence.maxBodies) || a.bodies.empty())
        {
            constexpr std::array<b2BodyType, 3> kTypes{b2_staticBody, b2_kinematicBody, b2_dynamicBody};
            const b2BodyType type = kTypes[static_cast<std::size_t>(pick(3))];
            const b2Vec2 position(coordinate(), coordinate());
            const float angle = uniform(-4.0f, 4.0f);
            const std::mt19937 shapes(random());
            create(a, shapes, type, position, angle);
            create(b, shapes, type, position, angle);
            ++named;
        }
        else if (kind == 1 && a.bodies.size() > sequence.maxBodies / 2 && !far)
        {
            const auto i = static_cast<std::size_t>(pick(static_cast<int>(a.bodies.size())));
            for (World* w : {&a, &b})
            {
                w->world->DestroyBody(w->bodies[i]);
                w->bodies.erase(w->bodies.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        else if (kind == 2 && !far)
        {
            // A step of no time updates contacts and empties the move buffer but moves no body.
            a.world->Step(0.0f, 8, 3);
            b.world->Step(0.0f, 8, 3);
        }
        else
        {
            // In place of a step, the far body comes back.
            const bool back = kind == 2;
            // Kind 2 gets here only while far is set, so reading it is valid.
            const auto i = back ? *far : static_cast<std::size_t>(pick(static_cast<int>(a.bodies.size())));
            b2Vec2 position = a.bodies[i]->GetPosition();
            float angle = a.bodies[i]->GetAngle();
            if (kind == 3 && !far && pick(8) == 0)
            {
                position.x = (pick(2) == 0 ? 1.0f : -1.0f) * std::numeric_limits<float>::infinity();
                far = i;
                ++farMoves;
            }
            else if (kind == 3 || back)
            {
                position.Set(coordinate(), coordinate());
                far = far == i ? std::nullopt : far;
                angle = uniform(-10.0f, 10.0f);
            }
            else if (kind != 4)
            {
                // Box2D fattens boxes by 0.1, so a reach of 0.02 often leaves the tree untouched
                // while 0.6 often reinserts the leaf. Kinds 0 and 1 also land here when their own
                // branch is closed.
                const float reach = kind == 5 ? 0.02f : 0.6f;
                position += b2Vec2(uniform(-reach, reach), uniform(-reach, reach));
                angle += uniform(-reach, reach);
            }
            int32 proxies = 0;
            for (const b2Fixture* f = b.bodies[i]->GetFixtureList(); f != nullptr; f = f->GetNext())
            {
                proxies += f->*MemberOf(FixtureProxyCount{});
            }
            // Counted before the move, which itself fills the buffer. With capacity 16 and 14
            // entries, a chain's 4 proxies exceed the 2 free places and add one.
            fullBuffers +=
                proxies > b.BroadPhase().*MemberOf(MoveCapacity{}) - b.BroadPhase().*MemberOf(MoveCount{});
            ++moves;
            a.bodies[i]->SetTransform(position, angle);
            PlaceBody(*b.bodies[i], position, angle);
        }
        const std::string difference = Difference(a, b);
        // Stops at the first difference, since later ones would only follow from it.
        ASSERT_EQ(difference, "") << "after operation " << op;
    }
    // Both of PlaceBody's paths were taken.
    EXPECT_GT(fullBuffers, 0);
    EXPECT_GT(farMoves, 0);
    // For 4000 operations, more than 1000 moves must have found room in the buffer.
    EXPECT_GT(moves - fullBuffers, sequence.operations / 4);
}

INSTANTIATE_TEST_SUITE_P(Sequences, BodyPlacementSequence,
                         ::testing::Values(Sequence{"FewBodies", 1, 4000, 3}, Sequence{"Tens", 2, 4000, 40},
                                           Sequence{"Hundreds", 3, 3000, 300}),
                         [](const ::testing::TestParamInfo<Sequence>& param) { return param.param.name; });

}  // namespace
}  // namespace dm::engine::physics::testing
