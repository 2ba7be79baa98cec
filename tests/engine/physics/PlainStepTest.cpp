/*
 * Checks that StepWorld leaves a Box2D world in the same state, bit for bit, as Box2D's own Step.
 * Two worlds are built alike and given the same changes; one is stepped by each function, then a
 * Snapshot of each is taken and the first difference is reported by name. Private Box2D fields are
 * reached through the MemberOf accessors, so hidden state such as tree links and sleep times is
 * compared too. Counters kept along the way make sure that both of StepWorld's outcomes were
 * really met.
 */
#include "engine/physics/BodyPlacement.h"
#include "engine/physics/Box2DAccess.h"
#include "engine/physics/PlainStep.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace dm::engine::physics::testing
{
namespace
{

using namespace box2d_access;

// Contacts of a fixture marked so get no response, as the engine's kinematic bodies do.
constexpr std::uintptr_t kNoResponse = 1;

// Both worlds share one listener, which is possible because it keeps no state of its own.
class Responses : public b2ContactListener
{
public:
    void PreSolve(b2Contact* contact, const b2Manifold*) override
    {
        // The two marks are joined with a bitwise or, so one marked fixture is enough to silence
        // the contact.
        if (((contact->GetFixtureA()->GetUserData().pointer | contact->GetFixtureB()->GetUserData().pointer) &
             kNoResponse) != 0)
        {
            // Box2D enables a contact again whenever it updates it, so this has to be repeated in
            // each step and cannot be done once at creation.
            contact->SetEnabled(false);
        }
    }
};

// The bytes of a world's state in a fixed order, each run of them named, so that two worlds compare
// at once and a difference is told by its name. Bodies are named by their user data, proxies by
// their body, fixture and child, so that no address enters.
class Snapshot
{
public:
    // The lists are walked in Box2D's own order and not sorted. Two worlds holding equal bodies or
    // contacts in another order therefore differ, as they should: that order steers the solver and
    // with it later results.
    explicit Snapshot(b2World& world)
    {
        Add("inverse step", world.*MemberOf(InvDt0{}));
        Add("new contacts", world.*MemberOf(NewContacts{}));
        Add("locked", world.*MemberOf(Locked{}));
        Add("step complete", world.*MemberOf(StepComplete{}));
        const b2StackAllocator& stack = world.*MemberOf(StackAllocator{});
        Add("stack", stack.*MemberOf(StackAllocation{}));
        Add("stack peak", stack.*MemberOf(StackMaxAllocation{}));
        for (b2Body* b = world.GetBodyList(); b != nullptr; b = b->GetNext())
        {
            // Add puts this name before the field's, so it has to be set before the first value of
            // each section.
            name_ = "body " + std::to_string(b->GetUserData().pointer);
            Add("", b->GetUserData().pointer);
            Add("type", b->GetType());
            Add("flags", b->*MemberOf(BodyFlags{}));
            // Box2D leaves the index unset until the body is in an island.
            if ((b->*MemberOf(BodyFlags{}) & 0x0001) != 0)
            {
                Add("island index", b->*MemberOf(BodyIslandIndex{}));
            }
            Add("transform", b->*MemberOf(BodyTransform{}));
            Add("sweep", b->*MemberOf(BodySweep{}));
            Add("velocity", b->*MemberOf(BodyLinearVelocity{}));
            Add("spin", b->*MemberOf(BodyAngularVelocity{}));
            Add("force", b->*MemberOf(BodyForce{}));
            Add("torque", b->*MemberOf(BodyTorque{}));
            Add("sleep time", b->*MemberOf(BodySleepTime{}));
            for (b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext())
            {
                for (int32 k = 0; k < f->*MemberOf(FixtureProxyCount{}); ++k)
                {
                    const b2FixtureProxy& p = (f->*MemberOf(FixtureProxies{}))[k];
                    Add("proxy box", p.aabb);
                    // The id is the index of the proxy's node in the tree, so it also ties the
                    // body to the node compared further down.
                    Add("proxy id", p.proxyId);
                }
            }
        }
        name_ = "tree";
        b2BroadPhase& broadPhase = (world.*MemberOf(ContactManager{})).m_broadPhase;
        b2DynamicTree& tree = broadPhase.*MemberOf(Tree{});
        Add("root", tree.*MemberOf(Root{}));
        Add("free list", tree.*MemberOf(FreeList{}));
        Add("nodes", tree.*MemberOf(NodeCount{}));
        Add("capacity", tree.*MemberOf(NodeCapacity{}));
        Add("insertions", tree.*MemberOf(InsertionCount{}));
        const b2TreeNode* nodes = tree.*MemberOf(Nodes{});
        // The loop covers the whole capacity and not just the nodes in use, because the chain of
        // free nodes decides which index the next proxy gets.
        for (int32 i = 0; i < tree.*MemberOf(NodeCapacity{}); ++i)
        {
            const b2TreeNode& n = nodes[i];
            name_ = "node " + std::to_string(i);
            // Box2D keeps the parent and the next free node in one union, so this reads the right
            // link for both kinds of node.
            Add("link", n.parent);
            Add("height", n.height);
            // Of a free node only the link is kept.
            if (n.height >= 0)
            {
                Add("box", n.aabb);
                Add("children", std::pair(n.child1, n.child2));
                Add("moved", n.moved);
                // The user data is an address and would differ between the worlds, so it is
                // written as a name.
                Add("proxy", Proxy(n.userData));
            }
        }
        name_ = "move buffer";
        const int32 moves = broadPhase.*MemberOf(MoveCount{});
        Add("count", moves);
        Add("capacity", broadPhase.*MemberOf(MoveCapacity{}));
        for (int32 i = 0; i < moves; ++i)
        {
            // The entries are compared in order, since Box2D looks for new pairs in that order and
            // so creates contacts in it.
            Add("entry", (broadPhase.*MemberOf(MoveBuffer{}))[i]);
        }
        name_ = "contacts";
        Add("count", world.GetContactCount());
        for (b2Contact* c = world.GetContactList(); c != nullptr; c = c->GetNext())
        {
            name_ = "contact " + Fixture(c->GetFixtureA()) + " " + Fixture(c->GetFixtureB());
            // The name itself is written as data as well, so a contact between other fixtures
            // shows up even if its numbers happen to match.
            Add("", name_);
            Add("children", std::pair(c->GetChildIndexA(), c->GetChildIndexB()));
            Add("flags", c->*MemberOf(ContactFlags{}));
            const b2Manifold& m = *c->GetManifold();
            Add("points", m.pointCount);
            // A manifold's other fields are written with its first point.
            for (int32 k = 0; k < m.pointCount; ++k)
            {
                // A point carries the impulses the next step may start from, besides its position,
                // so a difference there would surface later as a different velocity.
                Add("point", m.points[k]);
            }
            if (m.pointCount > 0)
            {
                Add("normal", m.localNormal);
                Add("local point", m.localPoint);
                Add("manifold type", m.type);
            }
        }
    }

    // The name of the first run that differs, or empty.
    std::string Difference(const Snapshot& other) const
    {
        // The comparison is by bytes, not by value: 0.0 and -0.0 count as different, while two
        // NaNs with the same bits count as equal.
        std::size_t at = 0;
        while (at < bytes_.size() && at < other.bytes_.size() && bytes_[at] == other.bytes_[at])
        {
            ++at;
        }
        if (at == bytes_.size() && at == other.bytes_.size())
        {
            return {};
        }
        for (const auto& [end, name] : names_)
        {
            // The ends rise from run to run, so the first one beyond the position names the run
            // that holds it. With runs ending at 4 and 12, a difference at byte 6 skips the first
            // and reports the second.
            if (at < end)
            {
                return name;
            }
        }
        // Reached when this snapshot is a mere beginning of the other, as each byte held here
        // belongs to a named run.
        return "length";
    }

private:
    // Names a fixture by its body and its place in the body's list. Box2D puts new fixtures at the
    // front, so "1/0" is the one added last to body 1. The fixture must still be attached to its
    // body, or the walk would not find it.
    static std::string Fixture(b2Fixture* fixture)
    {
        int ordinal = 0;
        for (const b2Fixture* f = fixture->GetBody()->GetFixtureList(); f != fixture; f = f->GetNext())
        {
            ++ordinal;
        }
        return std::to_string(fixture->GetBody()->GetUserData().pointer) + "/" + std::to_string(ordinal);
    }

    static std::string Proxy(const void* userData)
    {
        if (userData == nullptr)
        {
            return "none";
        }
        const auto* proxy = static_cast<const b2FixtureProxy*>(userData);
        return Fixture(proxy->fixture) + "/" + std::to_string(proxy->childIndex);
    }

    // This overload is preferred for strings. The template below would copy the string object
    // itself, with its pointer, instead of the text.
    void Add(const char* field, const std::string& text)
    {
        bytes_ += text;
        names_.emplace_back(bytes_.size(), name_ + " " + field);
    }

    // Copies the value as it lies in memory, so T has to be trivially copyable and free of
    // padding, whose bytes may differ between equal values. Two fields are therefore passed as a
    // pair of equal types.
    template <typename T>
    void Add(const char* field, const T& value)
    {
        bytes_.append(reinterpret_cast<const char*>(&value), sizeof(T));
        names_.emplace_back(bytes_.size(), name_ + " " + field);
    }

    // The initial value names the fields written before the first body.
    std::string name_ = "world";
    std::string bytes_;
    // For each run, the offset just past its last byte and its full name.
    std::vector<std::pair<std::size_t, std::string>> names_;
};

struct Sequence
{
    // Becomes part of the test's name, so it may hold letters and digits but no spaces.
    const char* name;
    unsigned seed;
    int steps;
    // Bodies are created below this number, and destroyed while there are more than half of it,
    // which keeps the population between empty and full.
    std::size_t maxBodies;
    // One in how many fixtures is solid, and how far apart bodies are put.
    int solidOneIn;
    float spread;
};

class PlainStepSequence : public ::testing::TestWithParam<Sequence>
{
};

// One random sequence applied to two worlds, one stepped by Box2D's Step, the other by StepWorld:
// bodies of each type and of the engine's kinematic kind, sensors and solids, touching and not,
// sleeping and woken, placed by small and large moves or on their own pose, signed zeros, velocities
// past the step's clamps, forces and torques, damping, bodies disabled, the continuous pass on and
// off, steps of no time. Every field of both worlds is compared after each step.
TEST_P(PlainStepSequence, StepsTheWorldAsBox2DDoes)
{
    const Sequence& sequence = GetParam();
    // The seed is fixed, so a failing step comes up again at the same number when the test is
    // repeated with the same build.
    std::mt19937 random(sequence.seed);
    const auto uniform = [&random](float low, float high)
    { return std::uniform_real_distribution<float>(low, high)(random); };
    const auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const auto either = [&](float value) { return pick(2) == 0 ? value : -value; };
    // Now and then a zero of either sign, a still value or one past a step's clamps.
    const auto speed = [&](float usual, float past)
    {
        // Of eight equally likely draws, one gives a signed zero, one gives the large value with
        // either sign, and six fall in the usual range.
        const int kind = pick(8);
        return kind == 0 ? either(0.0f) : kind == 1 ? either(past) : uniform(-usual, usual);
    };
    Responses responses;
    std::array<std::unique_ptr<b2World>, 2> owned{std::make_unique<b2World>(b2Vec2(0.0f, 0.0f)),
                                                  std::make_unique<b2World>(b2Vec2(0.0f, 0.0f))};
    // Plain pointers to the same worlds, so that both can be visited in a loop; the unique
    // pointers keep the ownership.
    std::array<b2World*, 2> worlds{owned[0].get(), owned[1].get()};
    std::array<std::vector<b2Body*>, 2> bodies;
    for (b2World* w : worlds)
    {
        w->SetContactListener(&responses);
        w->SetContinuousPhysics(false);
    }
    // The next body's name. It is also its index in the settled poses, and it is not used again
    // after the body is destroyed, so a new body cannot inherit an old one's pose.
    std::uintptr_t named = 0;
    int solvedHere = 0;
    int solvedByBox2D = 0;
    // Where PlaceBody settled the second world's bodies (by name), handed to StepWorld as the engine
    // does, and the steps of some time taken so far; how many settled bodies ended a step on that pose.
    std::vector<PlacedPose> settled;
    std::uint64_t stepsTaken = 0;
    int keptWhereSettled = 0;
    // The generator is taken by value. Both calls begin with an equal copy and so draw the same
    // fixtures, whereas one shared generator would give the second world different shapes.
    const auto create = [&](std::size_t side, std::mt19937 shapes, int kind, b2Vec2 position, float angle)
    {
        b2BodyDef def;
        def.type = kind == 0 ? b2_staticBody : kind == 1 ? b2_kinematicBody : b2_dynamicBody;
        def.position = position;
        def.angle = angle;
        def.userData.pointer = named;
        // The engine's kinematic bodies are dynamic ones that do not turn, fall or stay awake.
        def.fixedRotation = kind == 3;
        def.gravityScale = kind == 3 ? 0.0f : 1.0f;
        def.allowSleep = kind != 2;
        // One in six of the ordinary dynamic bodies is a bullet, which matters once the continuous
        // pass is switched on.
        def.bullet = kind == 2 && std::uniform_int_distribution<int>(0, 5)(shapes) == 0;
        def.linearDamping = std::uniform_int_distribution<int>(0, 2)(shapes) == 0 ? 0.5f : 0.0f;
        b2Body* body = worlds[side]->CreateBody(&def);
        // The second world's call finds the size already right, as the name moves on only after
        // both bodies exist.
        settled.resize(named + 1);
        const int fixtures = 1 + std::uniform_int_distribution<int>(0, 1)(shapes);
        for (int i = 0; i < fixtures; ++i)
        {
            const float s = std::uniform_real_distribution<float>(0.2f, 1.5f)(shapes);
            b2FixtureDef fixture;
            fixture.density = std::uniform_int_distribution<int>(0, 3)(shapes) == 0 ? 0.0f : 1.0f;
            fixture.isSensor = std::uniform_int_distribution<int>(0, sequence.solidOneIn - 1)(shapes) != 0;
            fixture.userData.pointer = kind == 3 ? kNoResponse : 0;
            // Both shapes are declared outside the branches because the definition merely points
            // at one of them until CreateFixture has made its copy.
            b2CircleShape circle;
            b2PolygonShape box;
            if (std::uniform_int_distribution<int>(0, 1)(shapes) == 0)
            {
                circle.m_radius = s;
                // The shape is off the body's origin, so the centre of mass can be too, and a turn
                // then moves one of them around the other.
                circle.m_p.Set(0.5f * s, 0.0f);
                fixture.shape = &circle;
            }
            else
            {
                // The size also serves as the tilt in radians, which gives boxes at many angles
                // without another draw.
                box.SetAsBox(s, 0.5f * s, b2Vec2(0.0f, 0.25f * s), s);
                fixture.shape = &box;
            }
            body->CreateFixture(&fixture);
        }
        bodies[side].push_back(body);
    };
    // Each change made to both worlds alike, Box2D's own placement in the first, PlaceBody's in the
    // second.
    const auto each = [&](std::size_t i, auto change)
    {
        change(*bodies[0][i], false);
        change(*bodies[1][i], true);
    };
    for (int stepNumber = 0; stepNumber < sequence.steps; ++stepNumber)
    {
        const int changes = pick(6);
        for (int change = 0; change < changes; ++change)
        {
            const int kind = pick(16);
            // With no bodies left a new one is made whatever was drawn, because the other changes
            // pick an existing body.
            if ((kind == 0 && bodies[0].size() < sequence.maxBodies) || bodies[0].empty())
            {
                const int type = pick(4);
                const b2Vec2 position(uniform(-sequence.spread, sequence.spread),
                                      uniform(-sequence.spread, sequence.spread));
                const float angle = uniform(-3.0f, 3.0f);
                // A single draw seeds the shapes, so the main stream moves on by the same amount
                // however many numbers the fixtures use.
                const std::mt19937 shapes(random());
                create(0, shapes, type, position, angle);
                create(1, shapes, type, position, angle);
                ++named;
                continue;
            }
            const auto i = static_cast<std::size_t>(pick(static_cast<int>(bodies[0].size())));
            if (kind == 1 && bodies[0].size() > sequence.maxBodies / 2)
            {
                for (std::size_t side = 0; side < 2; ++side)
                {
                    worlds[side]->DestroyBody(bodies[side][i]);
                    // The same index is removed on both sides, which keeps entry i of the two
                    // lists the same body.
                    bodies[side].erase(bodies[side].begin() + static_cast<std::ptrdiff_t>(i));
                }
            }
            else if (kind <= 5)
            {
                // A move: large, small, none, or onto a signed zero.
                b2Vec2 position = bodies[0][i]->GetPosition();
                // The body's own pose is the starting value. It stays as it is for kind 5, for
                // kind 0 when the world is full and for kind 1 when there are too few bodies to
                // destroy one.
                float angle = bodies[0][i]->GetAngle();
                if (kind == 2)
                {
                    position.Set(uniform(-sequence.spread, sequence.spread),
                                 uniform(-sequence.spread, sequence.spread));
                    angle = uniform(-6.0f, 6.0f);
                }
                else if (kind == 3)
                {
                    // Box2D widens the boxes in its tree by 0.1 on each side, so a move this small
                    // often leaves the proxy's node untouched, while the large moves put it in
                    // anew.
                    position += b2Vec2(uniform(-0.05f, 0.05f), uniform(-0.05f, 0.05f));
                    angle += uniform(-0.05f, 0.05f);
                }
                else if (kind == 4)
                {
                    // A turn past a quarter makes the centre's zero negative too.
                    position.Set(either(0.0f), either(0.0f));
                    angle = pick(2) == 0 ? either(0.0f) : either(2.0f);
                }
                each(i,
                     [&](b2Body& b, bool placed)
                     {
                         if (placed)
                         {
                             // A refused placement clears the entry, so that a pose from an
                             // earlier move is not passed on as the present one. The transform is
                             // read back from the body rather than built from the arguments.
                             PlacedPose& pose = settled[b.GetUserData().pointer];
                             pose = PlaceBody(b, position, angle) ? PlacedPose{b.GetTransform(), stepsTaken}
                                                                  : PlacedPose{};
                         }
                         else
                         {
                             b.SetTransform(position, angle);
                         }
                     });
            }
            else if (kind <= 8)
            {
                // In a step of 1/15 a speed of 80 would carry a body 5.3 units and a spin of 60
                // would turn it by 4 radians, beyond Box2D's limits of 2 units and a quarter turn
                // per step.
                const b2Vec2 v(speed(3.0f, 80.0f), speed(3.0f, 80.0f));
                const float w = speed(2.0f, 60.0f);
                each(i,
                     [&](b2Body& b, bool)
                     {
                         b.SetLinearVelocity(v);
                         b.SetAngularVelocity(w);
                     });
            }
            else if (kind == 9)
            {
                const b2Vec2 force(uniform(-50.0f, 50.0f), uniform(-50.0f, 50.0f));
                const float torque = uniform(-20.0f, 20.0f);
                // Box2D ignores a force on a sleeping body unless it is told to wake it, so both
                // values are needed to cover both outcomes.
                const bool wake = pick(2) == 0;
                each(i,
                     [&](b2Body& b, bool)
                     {
                         b.ApplyForceToCenter(force, wake);
                         b.ApplyTorque(torque, wake);
                     });
            }
            else if (kind == 10)
            {
                const bool awake = pick(2) == 0;
                each(i, [&](b2Body& b, bool) { b.SetAwake(awake); });
            }
            else if (kind == 11)
            {
                // Three draws in four enable the body, so disabled ones come back into play after
                // a while.
                const bool enabled = pick(4) != 0;
                each(i, [&](b2Body& b, bool) { b.SetEnabled(enabled); });
            }
            else if (kind == 12)
            {
                const float damping = pick(2) == 0 ? 0.0f : uniform(0.0f, 3.0f);
                each(i,
                     [&](b2Body& b, bool)
                     {
                         b.SetLinearDamping(damping);
                         b.SetAngularDamping(damping);
                     });
            }
            else if (kind == 13)
            {
                const b2Vec2 gravity = pick(2) == 0 ? b2Vec2(0.0f, 0.0f) : b2Vec2(0.0f, -10.0f);
                // One time in four forces are left on the bodies after the step and act again in
                // the next one.
                const bool clear = pick(4) != 0;
                for (b2World* w : worlds)
                {
                    w->SetGravity(gravity);
                    w->SetAutoClearForces(clear);
                }
            }
            else if (kind == 14)
            {
                const bool continuous = pick(3) == 0;
                for (b2World* w : worlds)
                {
                    w->SetContinuousPhysics(continuous);
                }
            }
        }
        // One step in twenty takes no time, and one in ten of the others has a random length. A
        // changing length matters because Box2D scales the impulses carried over by the ratio of
        // the two steps.
        const float dt = pick(20) == 0 ? 0.0f : pick(10) == 0 ? uniform(0.001f, 0.5f) : 1.0f / 15.0f;
        const int32 positionIterations = pick(20) == 0 ? 0 : 3;
        // Both worlds get the same arguments. StepWorld's result then picks the counter to raise:
        // true for a step it solved itself, false for one solved by Box2D.
        worlds[0]->Step(dt, 8, positionIterations);
        (StepWorld(*worlds[1], dt, 8, positionIterations, settled, stepsTaken) ? solvedHere
                                                                               : solvedByBox2D) += 1;
        for (b2Body* b : bodies[1])
        {
            const PlacedPose& pose = settled[b->GetUserData().pointer];
            // Counts an awake body that was placed since the last step of some time and whose
            // transform is still the same to the bit. This has to come before the step count goes
            // up, or no pose would match it.
            keptWhereSettled += pose.step == stepsTaken && b->IsAwake() &&
                                std::memcmp(&pose.transform, &b->GetTransform(), sizeof(b2Transform)) == 0;
        }
        // A step of no time does not count, so a pose settled before it is still current for the
        // next one.
        stepsTaken += dt > 0.0f ? 1 : 0;
        const std::string difference = Snapshot(*worlds[0]).Difference(Snapshot(*worlds[1]));
        // The test ends at the first difference, since the worlds would go on drifting apart and
        // each later report would be a consequence of this one.
        ASSERT_EQ(difference, "") << "after step " << stepNumber;
    }
    // Both ways of solving were taken, and settled bodies were left where they were.
    EXPECT_GT(solvedHere, sequence.steps / 4);
    // The limits grow with the length of the sequence: 3000 steps need more than 750 solved by
    // StepWorld, more than 150 left to Box2D and more than 60 bodies kept in place.
    EXPECT_GT(solvedByBox2D, sequence.steps / 20);
    EXPECT_GT(keptWhereSettled, sequence.steps / 50);
}

// A joint joins islands; Box2D solves a world with one.
TEST(PlainStep, LeavesAWorldWithAJointToBox2D)
{
    std::array<std::unique_ptr<b2World>, 2> worlds{std::make_unique<b2World>(b2Vec2(0.0f, -10.0f)),
                                                   std::make_unique<b2World>(b2Vec2(0.0f, -10.0f))};
    for (const std::unique_ptr<b2World>& w : worlds)
    {
        w->SetContinuousPhysics(false);
        b2BodyDef def;
        def.type = b2_dynamicBody;
        b2Body* first = w->CreateBody(&def);
        def.position.Set(3.0f, 0.0f);
        // The definition is reused, so just the second body gets a new name; the first keeps 0,
        // and the snapshot can tell them apart.
        def.userData.pointer = 1;
        b2Body* second = w->CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 0.5f;
        first->CreateFixture(&circle, 1.0f);
        second->CreateFixture(&circle, 1.0f);
        b2DistanceJointDef joint;
        // The anchors are the two centres, 3 apart, and that distance becomes the joint's length.
        // Circles of radius 0.5 do not touch at that distance, so the joint alone links the
        // bodies.
        joint.Initialize(first, second, first->GetPosition(), second->GetPosition());
        w->CreateJoint(&joint);
    }
    for (int step = 0; step < 30; ++step)
    {
        worlds[0]->Step(1.0f / 15.0f, 8, 3);
        // False still means that the world has been stepped, which the comparison on the following
        // line relies on.
        EXPECT_FALSE(StepWorld(*worlds[1], 1.0f / 15.0f, 8, 3));
        ASSERT_EQ(Snapshot(*worlds[0]).Difference(Snapshot(*worlds[1])), "") << "after step " << step;
    }
}

// The four sequences differ in crowding. Bodies are placed in a square of twice the spread, so the
// first has 8 by 8 units for up to 4 bodies, about 16 each, and the last 400 by 400 for up to 400,
// about 400 each. Few contacts form there, while the tree grows large.
INSTANTIATE_TEST_SUITE_P(Sequences, PlainStepSequence,
                         ::testing::Values(Sequence{"FewBodies", 1, 3000, 4, 3, 4.0f},
                                           Sequence{"Crowd", 2, 2000, 40, 6, 12.0f},
                                           Sequence{"Scattered", 3, 1500, 120, 4, 60.0f},
                                           Sequence{"Hundreds", 4, 1500, 400, 8, 200.0f}),
                         [](const ::testing::TestParamInfo<Sequence>& param) { return param.param.name; });

}  // namespace
}  // namespace dm::engine::physics::testing
