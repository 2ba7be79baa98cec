#include "engine/physics/BroadPhasePairs.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace dm::engine::physics::testing
{
namespace
{

// Each fixture's number is its user data; a pair is asked of the filter as "a:childA b:childB" is not
// known to it, so the log holds the fixtures in the order Box2D hands them over.
class LoggingFilter : public b2ContactFilter
{
public:
    std::vector<std::string> log;

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override
    {
        const auto na = a->GetUserData().pointer;
        const auto nb = b->GetUserData().pointer;
        log.push_back(std::to_string(na) + " " + std::to_string(nb));
        // Some pairs refused, so that a refused pair is proposed again as its boxes move.
        return (na + nb) % 5 != 0;
    }
};

struct Script
{
    const char* name;
    unsigned seed;
    int bodies;
    int rounds;
    /// How far a moved body may go in a round: little keeps most proxies in their fat boxes.
    float reach;
    bool chains;
};

// One world run by a script. Both worlds of a test make the same calls, drawn from equal streams.
class ScriptedWorld
{
public:
    /// scanLimit: as ForEachNewPair's; none for Box2D's own FindNewContacts.
    ScriptedWorld(const Script& script, std::optional<int32> scanLimit)
        : world_(b2Vec2(0.0f, 0.0f)), random_(script.seed), script_(script), scanLimit_(scanLimit)
    {
        world_.SetContactFilter(&filter_);
        for (int i = 0; i < script.bodies; ++i)
        {
            AddBody();
        }
    }

    const std::vector<std::string>& Log() const { return filter_.log; }

    /// The contacts in Box2D's list order.
    std::vector<std::string> Contacts()
    {
        std::vector<std::string> out;
        for (b2Contact* c = world_.GetContactList(); c != nullptr; c = c->GetNext())
        {
            out.push_back(std::to_string(c->GetFixtureA()->GetUserData().pointer) + ":" +
                          std::to_string(c->GetChildIndexA()) + " " +
                          std::to_string(c->GetFixtureB()->GetUserData().pointer) + ":" +
                          std::to_string(c->GetChildIndexB()));
        }
        return out;
    }

    void Round()
    {
        for (b2Body* body : bodies_)
        {
            if (Chance(0.5f))
            {
                const b2Vec2 step(Uniform(-script_.reach, script_.reach),
                                  Uniform(-script_.reach, script_.reach));
                body->SetTransform(body->GetPosition() + step, body->GetAngle() + Uniform(-0.5f, 0.5f));
            }
        }
        if (Chance(0.3f))
        {
            AddBody();
        }
        if (Chance(0.3f) && bodies_.size() > 2)
        {
            const auto at = static_cast<std::ptrdiff_t>(random_() % bodies_.size());
            world_.DestroyBody(bodies_[static_cast<std::size_t>(at)]);
            bodies_.erase(bodies_.begin() + at);
        }
        if (Chance(0.3f))
        {
            // A refiltered fixture's proxies are buffered again without being moved.
            bodies_[random_() % bodies_.size()]->GetFixtureList()->Refilter();
        }
        if (Chance(0.3f))
        {
            b2Body* body = bodies_[random_() % bodies_.size()];
            AddFixture(*body, body->GetType() == b2_staticBody);
        }
        b2ContactManager& manager = const_cast<b2ContactManager&>(world_.GetContactManager());
        if (scanLimit_)
        {
            ForEachNewPair(
                manager.m_broadPhase, scratch_, [&manager](void* a, void* b) { manager.AddPair(a, b); },
                *scanLimit_);
        }
        else
        {
            manager.FindNewContacts();
        }
        world_.Step(1.0f / 15.0f, 8, 3);
    }

private:
    bool Chance(float p) { return std::uniform_real_distribution<float>(0.0f, 1.0f)(random_) < p; }
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }

    void AddBody()
    {
        b2BodyDef def;
        const auto kind = random_() % 3;
        // A body Box2D moves itself (dynamic), one only placed (a dynamic one without gravity or
        // speed, as the world makes kinematic ones), and static ones.
        def.type = kind == 2 ? b2_staticBody : b2_dynamicBody;
        def.gravityScale = kind == 1 ? 0.0f : 1.0f;
        def.position.Set(Uniform(-10.0f, 10.0f), Uniform(-10.0f, 10.0f));
        def.angle = Uniform(-3.0f, 3.0f);
        b2Body* body = world_.CreateBody(&def);
        AddFixture(*body, kind == 2);
        if (Chance(0.3f))
        {
            AddFixture(*body, kind == 2);
        }
        bodies_.push_back(body);
    }

    void AddFixture(b2Body& body, bool isStatic)
    {
        b2FixtureDef fd;
        fd.isSensor = Chance(0.4f);
        fd.density = 1.0f;
        fd.userData.pointer = nextFixture_++;
        b2CircleShape circle;
        b2PolygonShape box;
        b2ChainShape chain;
        const auto shape = random_() % 3;
        if (shape == 2 && isStatic && script_.chains)
        {
            const std::vector<b2Vec2> points{{-6.0f, -1.0f}, {-2.0f, 1.0f}, {2.0f, -1.0f}, {6.0f, 1.0f}};
            chain.CreateChain(points.data(), static_cast<int32>(points.size()), points.front(),
                              points.back());
            fd.shape = &chain;
        }
        else if (shape == 1)
        {
            box.SetAsBox(Uniform(0.2f, 4.0f), Uniform(0.2f, 4.0f), b2Vec2(Uniform(-1.0f, 1.0f), 0.0f),
                         Uniform(-1.0f, 1.0f));
            fd.shape = &box;
        }
        else
        {
            circle.m_radius = Uniform(0.2f, 3.0f);
            circle.m_p.Set(0.0f, Uniform(-1.0f, 1.0f));
            fd.shape = &circle;
        }
        body.CreateFixture(&fd);
    }

    LoggingFilter filter_;
    b2World world_;
    std::mt19937 random_;
    Script script_;
    std::optional<int32> scanLimit_;
    std::vector<b2Body*> bodies_;
    PairScratch scratch_;
    std::uintptr_t nextFixture_ = 1;
};

// The pairs found here reach the filter and Box2D's contact list exactly as those Box2D's own
// FindNewContacts finds, round after round of moved, refiltered, created and destroyed proxies: by
// the tree's walk for each query, and by the scan of its leaves.
TEST(BroadPhasePairsTest, FindsBox2dsPairsInItsOrder)
{
    const Script scripts[] = {
        {"few bodies, small moves", 1u, 6, 40, 0.3f, false},
        {"crowded, small moves", 2u, 40, 40, 0.3f, false},
        {"crowded, large moves", 3u, 40, 40, 6.0f, false},
        {"chains among them", 4u, 30, 40, 2.0f, true},
        {"many rounds", 5u, 20, 150, 1.0f, true},
        {"more leaves than a word of bits", 6u, 90, 30, 1.0f, true},
    };
    for (const Script& script : scripts)
    {
        for (const int32 scanLimit : {0, kTreeScanLimit})
        {
            SCOPED_TRACE(std::string(script.name) + (scanLimit == 0 ? ", walked" : ", scanned"));
            ScriptedWorld box2d(script, std::nullopt);
            ScriptedWorld own(script, scanLimit);
            for (int round = 0; round < script.rounds; ++round)
            {
                SCOPED_TRACE(round);
                box2d.Round();
                own.Round();
                ASSERT_EQ(own.Log(), box2d.Log());
                ASSERT_EQ(own.Contacts(), box2d.Contacts());
            }
            // Not a test of nothing: pairs were proposed, and contacts made.
            EXPECT_GT(box2d.Log().size(), static_cast<std::size_t>(script.bodies));
            EXPECT_FALSE(box2d.Contacts().empty());
        }
    }
}

}  // namespace
}  // namespace dm::engine::physics::testing
