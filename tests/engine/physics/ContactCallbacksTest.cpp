#include "engine/physics/ContactListener.h"
#include "engine/physics/PhysicsWorld.h"

#include "tests/engine/physics/PhysicsTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace dm::engine::physics::testing
{
namespace
{

using ContactCallbacks = PhysicsTestWorld;
using Log = std::vector<std::string>;

constexpr float kStep = 1.0f / 15;

/// A repeatable stream of numbers in (-range / 2, range / 2).
struct Scatter
{
    std::uint32_t seed = 12345;
    float operator()(float range)
    {
        seed = seed * 1664525u + 1013904223u;
        return (static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) - 0.5f) * range;
    }
};

/// What a scripted run raised and how its bodies moved, to compare a run with a cut and one without.
struct Played
{
    Log log;
    std::vector<std::uint32_t> motion;
    std::vector<std::vector<std::pair<std::uint64_t, std::uint64_t>>> touching;
};

void RecordBits(std::vector<std::uint32_t>& out, FloatVector2 v)
{
    out.push_back(std::bit_cast<std::uint32_t>(v.x));
    out.push_back(std::bit_cast<std::uint32_t>(v.y));
}

/// Plays script(world, listener, next, run) with a cut on and then off, each time in a new world
/// whose bodies' listener records the callbacks in run.
template <typename Script>
std::pair<Played, Played> PlayWithAndWithout(void (*cut)(PhysicsWorld&, bool), Script script)
{
    const auto play = [&script, cut](bool on)
    {
        Played run;
        PhysicsWorld world;
        cut(world, on);
        RecordingListener listener(world, run.log);
        Scatter next;
        script(world, listener, next, run);
        return run;
    };
    Played with = play(true);
    return {std::move(with), play(false)};
}

/// Where the moving bodies are after a step, and which pairs touch.
void Record(Played& run, const PhysicsWorld& world, const std::vector<BodyHandle>& moving)
{
    for (const BodyHandle body : moving)
    {
        RecordBits(run.motion, world.Position(body));
    }
    auto& touching = run.touching.emplace_back();
    for (const auto& [a, b] : world.TouchingPairs())
    {
        touching.emplace_back(world.SerialOf(a), world.SerialOf(b));
    }
}

/// How kinematic heroes roam in a scripted run: each step a hero moves by up to half the stride each
/// way (within the arena's 5) and turns by up to half of turn degrees; heroes 2 on rest in every other
/// span of restSteps steps, long enough to sleep.
struct Roaming
{
    int restSteps;
    float stride;
    float turn;
};

void Roam(PhysicsWorld& world, const std::vector<BodyHandle>& heroes, Scatter& next, Roaming how, int step)
{
    for (std::size_t i = 0; i < heroes.size(); ++i)
    {
        if (i < 2 || (step / how.restSteps) % 2 == 0)
        {
            const FloatVector2 at = world.Position(heroes[i]);
            world.SetTransform(heroes[i],
                               {std::clamp(at.x + next(how.stride), -5.0f, 5.0f),
                                std::clamp(at.y + next(how.stride), -5.0f, 5.0f)},
                               next(how.turn));
        }
    }
}

/// How debris is thrown: anew every everySteps steps, or once it leaves the arena's 6, from somewhere
/// within range and at up to half of speed each way.
struct Throwing
{
    int everySteps;
    float range;
    float speed;
};

void Relaunch(PhysicsWorld& world, const std::vector<BodyHandle>& debris, Scatter& next, Throwing how,
              int step)
{
    for (const BodyHandle d : debris)
    {
        const FloatVector2 at = world.Position(d);
        if (step % how.everySteps == 0 || std::abs(at.x) > 6 || std::abs(at.y) > 6)
        {
            world.SetTransform(d, {next(how.range), next(how.range)}, 0);
            world.SetLinearVelocity(d, {next(how.speed), next(how.speed)});
        }
    }
}

TEST_F(ContactCallbacks, TriggerEnterStayAndExitArriveStepByStep)
{
    RecordingListener heroListener(world, log);
    RecordingListener cellListener(world, log);
    const ColliderHandle cell = Place(BodyType::Static, {0, 0}, Box(1, 1, kHazard, true), &cellListener);
    const ColliderHandle hero = Place(BodyType::Kinematic, {-5, 0}, Circle(0.5f, kActor), &heroListener);
    ASSERT_EQ(world.SerialOf(cell), 1u);
    ASSERT_EQ(world.SerialOf(hero), 2u);
    struct Case
    {
        float x;
        Log expected;
    };
    const Case steps[] = {
        {-5, {}},
        {0, {"enter 1 2", "enter 2 1"}},
        {0.2f, {"stay 1 2", "stay 2 1"}},
        {0.4f, {"stay 1 2", "stay 2 1"}},
        {5, {"exit 1 2", "exit 2 1"}},
        {6, {}},
    };
    for (const Case& s : steps)
    {
        log.clear();
        MoveTo(hero, {s.x, 0});
        world.Step(kStep);
        EXPECT_EQ(log, s.expected) << "hero at " << s.x;
    }
}

TEST_F(ContactCallbacks, APhaseOrderAndPairOrderHoldWithinOneStep)
{
    RecordingListener listener(world, log);
    Place(BodyType::Static, {0, 0}, Box(1, 1, kHazard, true), &listener);
    Place(BodyType::Static, {3, 0}, Box(1, 1, kHazard, true), &listener);
    Place(BodyType::Static, {6, 0}, Box(1, 1, kHazard, true), &listener);
    const ColliderHandle hero = Place(BodyType::Kinematic, {0, 0}, Circle(0.4f, kActor), &listener);
    Place(BodyType::Kinematic, {6, 0}, Circle(0.4f, kActor), &listener);
    world.Step(kStep);
    EXPECT_EQ(log, (Log{"enter 1 4", "enter 4 1", "enter 3 5", "enter 5 3"}));
    log.clear();
    // The hero leaves A for B; the ghost stays in C.
    MoveTo(hero, {3, 0});
    world.Step(kStep);
    EXPECT_EQ(log, (Log{"exit 1 4", "exit 4 1", "enter 2 4", "enter 4 2", "stay 3 5", "stay 5 3"}));
}

TEST_F(ContactCallbacks, TheCollisionMatrixFiltersContacts)
{
    RecordingListener listener(world, log);
    Place(BodyType::Static, {0, 0}, Box(1, 1, kHazard, true), &listener);
    const ColliderHandle hero = Place(BodyType::Kinematic, {5, 0}, Circle(0.5f, kActor), &listener);
    world.SetLayerCollision(kHazard, kActor, false);
    EXPECT_FALSE(world.Layers().Collides(kActor, kHazard));
    MoveTo(hero, {0, 0});
    world.Step(kStep);
    world.Step(kStep);
    EXPECT_TRUE(log.empty());
    // Queries are filtered by masks only.
    std::array<ColliderHandle, 2> out{};
    EXPECT_EQ(world.OverlapPoint({0, 0}, kHazardMask, out), 1);
    world.SetLayerCollision(kHazard, kActor, true);
    world.Step(kStep);
    EXPECT_EQ(log, (Log{"enter 1 2", "enter 2 1"}));
}

TEST_F(ContactCallbacks, IgnoredPairsMakeNoContacts)
{
    RecordingListener listener(world, log);
    world.SetLayerCollision(kActor, kActor, false);
    const ColliderHandle cell = Place(BodyType::Static, {0, 0}, Box(1, 1, kHazard, true), &listener);
    const ColliderHandle hero = Place(BodyType::Kinematic, {0, 0}, Circle(0.5f, kActor), &listener);
    Place(BodyType::Kinematic, {0, 0}, Circle(0.5f, kActor), &listener);
    EXPECT_TRUE(world.IgnoreCollision(cell, hero));
    EXPECT_TRUE(world.IsIgnored(hero, cell));
    world.Step(kStep);
    EXPECT_EQ(log, (Log{"enter 1 3", "enter 3 1"}));
    log.clear();
    world.IgnoreCollision(cell, hero, false);
    world.Step(kStep);
    EXPECT_EQ(log, (Log{"enter 1 2", "enter 2 1", "stay 1 3", "stay 3 1"}));
}

ColliderDef Tagged(ColliderDef def, std::string tag)
{
    def.tag = std::move(tag);
    return def;
}

TEST_F(ContactCallbacks, AStayFilterHoldsBackOnlyTheStaysItsSideDoesNotHear)
{
    // A hero in two cells: a tagged one on the hazard layer and an untagged obstacle zone.
    struct Case
    {
        const char* what;
        LayerMask layers;
        std::initializer_list<std::string_view> tags;
        Log expected;
    };
    const Case cases[] = {
        {"no filter", kAllLayers, {}, {"stay 1 3", "stay 3 1", "stay 2 3", "stay 3 2"}},
        {"nothing heard", 0, {}, {"stay 1 3", "stay 2 3"}},
        {"the zone's layer", kObstacleMask, {}, {"stay 1 3", "stay 2 3", "stay 3 2"}},
        {"the lava's tag", 0, {"Lava"}, {"stay 1 3", "stay 3 1", "stay 2 3"}},
        {"a tag nobody has, and the empty one", 0, {"Water", ""}, {"stay 1 3", "stay 2 3"}},
        {"a layer or a tag", kObstacleMask, {"Lava"}, {"stay 1 3", "stay 3 1", "stay 2 3", "stay 3 2"}},
    };
    for (const Case& c : cases)
    {
        PhysicsWorld fresh;
        Log seen;
        RecordingListener listener(fresh, seen);
        const auto place = [&](BodyType type, const ColliderDef& def)
        {
            const BodyHandle body = fresh.CreateBody({.type = type, .listener = &listener});
            return fresh.AddCollider(body, def);
        };
        place(BodyType::Static, Tagged(Box(2, 2, kHazard, true), "Lava"));
        place(BodyType::Static, Box(2, 2, kObstacle, true));
        const ColliderHandle hero = place(BodyType::Kinematic, Circle(0.5f, kActor));
        ASSERT_TRUE(fresh.FilterTriggers(hero, TriggerPhase::Stay, c.layers, c.tags));
        fresh.Step(kStep);
        EXPECT_EQ(seen.size(), 4u) << c.what << ": the enters are not filtered";
        seen.clear();
        fresh.Step(kStep);
        EXPECT_EQ(seen, c.expected) << c.what;
    }
}

TEST_F(ContactCallbacks, AStayHeldBackIsRaisedWhenACallbackBeforeItsTurnMakesItHeard)
{
    // The hero hears stays with "Loud" colliders only; its cell is "Quiet" and has no listener.
    RecordingListener heroListener(world, log);
    const ColliderHandle cell = Place(BodyType::Static, {0, 0}, Tagged(Box(2, 2, kHazard, true), "Quiet"));
    const ColliderHandle hero = Place(BodyType::Kinematic, {0, 0}, Circle(0.5f, kActor), &heroListener);
    ASSERT_TRUE(world.FilterTriggers(hero, TriggerPhase::Stay, 0, {"Loud"}));
    world.Step(kStep);
    EXPECT_EQ(log, (Log{"enter 2 1"}));
    log.clear();
    world.Step(kStep);
    EXPECT_TRUE(log.empty());
    // A second cell: entering it (raised before the stays) retags the first, whose stay is heard then.
    const ColliderHandle door = Place(BodyType::Static, {0.5f, 0}, Box(2, 2, kHazard, true));
    heroListener.onEnter = [&](const ContactEvent& e)
    {
        if (e.other == door)
        {
            world.SetTag(cell, "Loud");
        }
    };
    world.Step(kStep);
    EXPECT_EQ(log, (Log{"enter 2 3", "stay 2 1"}));
    log.clear();
    world.SetTag(cell, "Quiet");
    world.Step(kStep);
    EXPECT_TRUE(log.empty());
    // A layer it hears, and a listener given to the cell, count the same way.
    EXPECT_TRUE(world.SetLayer(cell, kObstacle));
    EXPECT_TRUE(world.FilterTriggers(hero, TriggerPhase::Stay, kObstacleMask));
    world.Step(kStep);
    EXPECT_EQ(log, (Log{"stay 2 1"}));
    log.clear();
    RecordingListener cellListener(world, log);
    world.SetListener(world.BodyOf(cell), &cellListener);
    EXPECT_TRUE(world.FilterTriggers(hero, TriggerPhase::Stay, 0));
    world.Step(kStep);
    EXPECT_EQ(log, (Log{"stay 1 2"}));
}

TEST_F(ContactCallbacks, EnterAndExitFiltersHoldBackTheirPhaseOnly)
{
    // The hero hears enters of "Lava" only and no exits; the cell hears everything.
    RecordingListener listener(world, log);
    const ColliderHandle lava =
        Place(BodyType::Static, {0, 0}, Tagged(Box(2, 2, kHazard, true), "Lava"), &listener);
    const ColliderHandle zone = Place(BodyType::Static, {0, 0}, Box(2, 2, kObstacle, true), &listener);
    const ColliderHandle hero = Place(BodyType::Kinematic, {0, 0}, Circle(0.5f, kActor), &listener);
    ASSERT_TRUE(world.FilterTriggers(hero, TriggerPhase::Enter, 0, {"Lava"}));
    ASSERT_TRUE(world.FilterTriggers(hero, TriggerPhase::Exit, 0));
    world.Step(kStep);
    EXPECT_EQ(log, (Log{"enter 1 3", "enter 3 1", "enter 2 3"}));
    log.clear();
    world.Step(kStep);
    EXPECT_EQ(log, (Log{"stay 1 3", "stay 3 1", "stay 2 3", "stay 3 2"}));
    log.clear();
    // A collider gone is heard only by a side open to every collider.
    world.RemoveCollider(zone);
    MoveTo(hero, {5, 0});
    world.Step(kStep);
    EXPECT_EQ(log, (Log{"exit 1 3"}));
    log.clear();
    ASSERT_TRUE(world.FilterTriggers(lava, TriggerPhase::Exit, kAllLayers));
    MoveTo(hero, {0, 0});
    world.Step(kStep);
    log.clear();
    world.RemoveCollider(hero);
    world.Step(kStep);
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(ContactCallbacks, AListenerGivenBetweenStepsHearsTheNextStays)
{
    // A pair nobody listened to is judged again once a listener is given, and again once it is taken.
    const ColliderHandle cell = Place(BodyType::Static, {0, 0}, Box(2, 2, kHazard, true));
    const ColliderHandle hero = Place(BodyType::Kinematic, {0, 0}, Circle(0.5f, kActor));
    world.Step(kStep);
    world.Step(kStep);
    RecordingListener listener(world, log);
    world.SetListener(world.BodyOf(hero), &listener);
    world.Step(kStep);
    EXPECT_EQ(log, (Log{"stay 2 1"}));
    log.clear();
    world.SetListener(world.BodyOf(hero), nullptr);
    world.SetListener(world.BodyOf(cell), &listener);
    world.Step(kStep);
    EXPECT_EQ(log, (Log{"stay 1 2"}));
}

TEST_F(ContactCallbacks, AColliderMadeBetweenStepsIsJudgedAgainOnceItHasMet)
{
    // A cell made since the last step is in no judgement yet: its filters are read at its first events.
    // From its first step on, a change to them is judged again like any other collider's.
    const ColliderHandle hero = Place(BodyType::Kinematic, {0, 0}, Circle(0.5f, kActor));
    world.Step(kStep);
    RecordingListener listener(world, log);
    const ColliderHandle cell = Place(BodyType::Static, {0, 0}, Box(2, 2, kHazard, true), &listener);
    ASSERT_TRUE(world.FilterTriggers(cell, TriggerPhase::Stay, 0));
    world.Step(kStep);
    EXPECT_EQ(log, (Log{"enter 2 1"}));
    log.clear();
    world.Step(kStep);
    EXPECT_TRUE(log.empty());
    ASSERT_TRUE(world.FilterTriggers(cell, TriggerPhase::Stay, kAllLayers));
    world.Step(kStep);
    EXPECT_EQ(log, (Log{"stay 2 1"}));
    log.clear();
    EXPECT_TRUE(world.SetListener(world.BodyOf(cell), nullptr));
    EXPECT_TRUE(world.SetListener(world.BodyOf(hero), &listener));
    world.Step(kStep);
    EXPECT_EQ(log, (Log{"stay 1 2"}));
}

TEST_F(ContactCallbacks, ATriggerFilterRefusesAStaleOrSealedColliderAndTooManyTags)
{
    const ColliderHandle c = Place(BodyType::Static, {0, 0}, Tagged(Circle(1, kHazard, true), "Lava"));
    EXPECT_TRUE(world.FilterTriggers(c, TriggerPhase::Enter, 0, {"a", "b", "c", "d", "e", "f"}));
    EXPECT_FALSE(world.FilterTriggers(c, TriggerPhase::Enter, 0, {"a", "b", "c", "d", "e", "f", "g"}));
    // Sealed, its tag stays as it is and its filters hear no more than they did.
    EXPECT_TRUE(world.SealTriggers(c));
    EXPECT_TRUE(world.FilterTriggers(c, TriggerPhase::Enter, 0, {"c", "a"}));
    EXPECT_FALSE(world.FilterTriggers(c, TriggerPhase::Enter, 0, {"a", "g"}));
    EXPECT_FALSE(world.FilterTriggers(c, TriggerPhase::Enter, LayerMask{1} << kHazard, {"a"}));
    EXPECT_TRUE(world.FilterTriggers(c, TriggerPhase::Enter, 0, {"a", "b", "c", "d", "e", "f"}));
    // A phase left open when sealed may be filtered at will.
    EXPECT_TRUE(world.FilterTriggers(c, TriggerPhase::Stay, kAllLayers));
    EXPECT_TRUE(world.FilterTriggers(c, TriggerPhase::Stay, 0, {"x"}));
    EXPECT_TRUE(world.SetTag(c, "Lava"));
    EXPECT_FALSE(world.SetTag(c, "Water"));
    EXPECT_FALSE(world.SetTag(c, ""));
    EXPECT_EQ(world.TagOf(c), "Lava");
    // Its layer only when sealed with it.
    EXPECT_TRUE(world.SetLayer(c, kObstacle));
    EXPECT_TRUE(world.SealTriggers(c, true));
    EXPECT_TRUE(world.SetLayer(c, kObstacle));
    EXPECT_FALSE(world.SetLayer(c, kHazard));
    EXPECT_EQ(world.LayerOf(c), kObstacle);
    world.RemoveCollider(c);
    EXPECT_FALSE(world.FilterTriggers(c, TriggerPhase::Stay, kAllLayers));
    EXPECT_FALSE(world.SealTriggers(c));
}

// A sealed zone that hears nothing now but a mote's stays at most, resting on a sealed mote that hears
// nothing: when the zone opens its stays, they come, though nothing has moved since the pair was made.
TEST_F(ContactCallbacks, ASealedFilterNarrowedAndOpenedAgainHearsWhatItOpens)
{
    RecordingListener listener(world, log);
    const ColliderHandle zone =
        Place(BodyType::Kinematic, {0, 0}, Tagged(Box(2, 2, kHazard, true), "Zone"), &listener);
    const ColliderHandle mote =
        Place(BodyType::Kinematic, {0, 0}, Tagged(Circle(0.5f, kActor, true), "Mote"), &listener);
    for (const TriggerPhase phase : {TriggerPhase::Enter, TriggerPhase::Stay, TriggerPhase::Exit})
    {
        EXPECT_TRUE(world.FilterTriggers(zone, phase, 0, {phase == TriggerPhase::Stay ? "Mote" : ""}));
        EXPECT_TRUE(world.FilterTriggers(mote, phase, 0));
    }
    EXPECT_TRUE(world.SealTriggers(zone));
    EXPECT_TRUE(world.SealTriggers(mote));
    EXPECT_TRUE(world.FilterTriggers(zone, TriggerPhase::Stay, 0));
    world.Step(kStep);
    world.Step(kStep);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(world.FilterTriggers(zone, TriggerPhase::Stay, 0, {"Mote"}));
    world.Step(kStep);
    EXPECT_EQ(log, (Log{"stay 1 2"}));
}

// A zone and a mote, sealed and deaf to each other, make a pair that is left out while the mote moves
// about in the zone. A hearing mote made in the old one's place (its fixture often where the old one
// was), or leaving out turned off, has the pair judged afresh at the next move.
TEST(LeftOutPairs, APairIsJudgedAfreshOnceASideIsMadeAgainOrLeavingOutStops)
{
    enum class Then
    {
        RemoveAndAdd,
        DestroyAndCreate,
        StopLeavingOut,
    };
    for (const Then then : {Then::RemoveAndAdd, Then::DestroyAndCreate, Then::StopLeavingOut})
    {
        SCOPED_TRACE(static_cast<int>(then));
        PhysicsWorld world;
        Log log;
        RecordingListener listener(world, log);
        const auto body = [&](BodyType type) {
            return world.CreateBody({.type = type, .position = {0, 0}, .listener = &listener});
        };
        const auto deaf = [&](BodyHandle on, const ColliderDef& def)
        {
            const ColliderHandle c = world.AddCollider(on, def);
            for (const TriggerPhase phase : {TriggerPhase::Enter, TriggerPhase::Stay, TriggerPhase::Exit})
            {
                EXPECT_TRUE(world.FilterTriggers(c, phase, 0));
            }
            EXPECT_TRUE(world.SealTriggers(c));
            return c;
        };
        deaf(body(BodyType::Static), Tagged(Box(4, 4, kHazard, true), "Zone"));
        BodyHandle moteBody = body(BodyType::Kinematic);
        const ColliderDef mote = Tagged(Circle(0.5f, kActor, true), "Mote");
        const ColliderHandle oldMote = deaf(moteBody, mote);
        for (int step = 0; step < 4; ++step)
        {
            world.SetTransform(moteBody, {0.4f * static_cast<float>(step), 0}, 0);
            world.Step(kStep);
        }
        EXPECT_TRUE(log.empty());
        EXPECT_TRUE(world.TouchingPairs().empty());
        switch (then)
        {
            case Then::RemoveAndAdd:
                world.RemoveCollider(oldMote);
                world.AddCollider(moteBody, mote);
                break;
            case Then::DestroyAndCreate:
                world.DestroyBody(moteBody);
                moteBody = body(BodyType::Kinematic);
                world.AddCollider(moteBody, mote);
                break;
            case Then::StopLeavingOut:
                SetUnheardPairsLeftOut(world, false);
                break;
        }
        world.SetTransform(moteBody, {0.2f, 0}, 0);
        world.Step(kStep);
        EXPECT_EQ(world.TouchingPairs().size(), 1u);
        EXPECT_EQ(log, then == Then::StopLeavingOut ? Log{} : Log{"enter 3 1"});
    }
}

TEST(ColliderTags, EqualTagsHaveEqualNumbersInEveryWorldAndThread)
{
    EXPECT_EQ(InternTag(""), 0u);
    const TagId player = InternTag("Player");
    EXPECT_NE(player, 0u);
    EXPECT_EQ(InternTag(std::string("Play") + "er"), player);
    EXPECT_NE(InternTag("Player2"), player);
    std::vector<TagId> fromThreads(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < fromThreads.size(); ++i)
    {
        threads.emplace_back([&fromThreads, i] { fromThreads[i] = InternTag("MadeByEightThreadsAtOnce"); });
    }
    for (std::thread& t : threads)
    {
        t.join();
    }
    for (const TagId id : fromThreads)
    {
        EXPECT_EQ(id, fromThreads.front());
    }

    PhysicsWorld world;
    const BodyHandle body = world.CreateBody({});
    const ColliderHandle c = world.AddCollider(body, Tagged(Circle(1), "Player"));
    const ColliderHandle untagged = world.AddCollider(body, Circle(1));
    EXPECT_TRUE(world.CompareTag(c, player));
    EXPECT_FALSE(world.CompareTag(c, InternTag("Disc")));
    EXPECT_TRUE(world.CompareTag(untagged, InternTag("")));
    world.SetTag(c, "Disc");
    EXPECT_TRUE(world.CompareTag(c, InternTag("Disc")));
    EXPECT_FALSE(world.CompareTag(c, player));
    world.RemoveCollider(c);
    EXPECT_FALSE(world.CompareTag(c, InternTag("Disc")));
}

TEST_F(ContactCallbacks, DisablingATriggerRaisesExitsAndEnablingEntersAgain)
{
    RecordingListener listener(world, log);
    const ColliderHandle cell = Place(BodyType::Static, {0, 0}, Box(1, 1, kHazard, true), &listener);
    Place(BodyType::Kinematic, {0, 0}, Circle(0.5f, kActor), &listener);
    world.Step(kStep);
    log.clear();
    world.SetEnabled(cell, false);
    world.Step(kStep);
    EXPECT_EQ(log, (Log{"exit 1 2", "exit 2 1"}));
    log.clear();
    world.Step(kStep);
    EXPECT_TRUE(log.empty());
    world.SetEnabled(cell, true);
    world.Step(kStep);
    EXPECT_EQ(log, (Log{"enter 1 2", "enter 2 1"}));
}

TEST_F(ContactCallbacks, AColliderDestroyedInItsOwnCallbackIsSafe)
{
    RecordingListener pickupListener(world, log);
    RecordingListener heroListener(world, log);
    const ColliderHandle pickup =
        Place(BodyType::Static, {0, 0}, Circle(0.5f, kHazard, true), &pickupListener);
    const ColliderHandle hero = Place(BodyType::Kinematic, {5, 0}, Circle(0.5f, kActor), &heroListener);
    const ColliderHandle other =
        Place(BodyType::Static, {0.2f, 0}, Circle(0.5f, kHazard, true), &pickupListener);
    pickupListener.onEnter = [&](const ContactEvent& e)
    {
        if (e.self == pickup)
        {
            EXPECT_TRUE(world.RemoveCollider(pickup));
            EXPECT_TRUE(world.DestroyBody(world.BodyOf(other)));
        }
    };
    MoveTo(hero, {0, 0});
    world.Step(kStep);
    // The pickup sees its enter and goes; the hero's side of that pair and everything of `other` is
    // skipped, since both are gone by their turn.
    EXPECT_EQ(log, (Log{"enter 1 2"}));
    log.clear();
    world.Step(kStep);
    EXPECT_EQ(log, (Log{"exit 2 0", "exit 2 0"}));
    log.clear();
    world.Step(kStep);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(world.IsValid(pickup));
}

TEST_F(ContactCallbacks, CollisionEnterCarriesANormalPointingAtTheReceiver)
{
    RecordingListener ballListener(world, log);
    RecordingListener wallListener(world, log);
    const ColliderHandle wall = Place(BodyType::Static, {3, 0}, Box(1, 4), &wallListener);
    const ColliderHandle ball = Place(BodyType::Dynamic, {0, 0}, Circle(0.5f, kActor), &ballListener);
    world.SetLinearVelocity(world.BodyOf(ball), {15, 0});
    for (int i = 0; i < 10 && ballListener.collisions.empty(); ++i)
    {
        world.Step(kStep);
    }
    ASSERT_EQ(ballListener.collisions.size(), 1u);
    ASSERT_EQ(wallListener.collisions.size(), 1u);
    EXPECT_EQ(ballListener.collisions[0].other, wall);
    EXPECT_NEAR(ballListener.collisions[0].normal.x, -1.0f, 1e-4f);
    EXPECT_NEAR(wallListener.collisions[0].normal.x, 1.0f, 1e-4f);
    EXPECT_NEAR(ballListener.collisions[0].point.x, 2.5f, 0.05f);
    // The dynamic ball is stopped by the wall; it did not pass through.
    EXPECT_LT(world.Position(world.BodyOf(ball)).x, 2.5f);
}

TEST_F(ContactCallbacks, KinematicBodiesPassThroughSolidsButReportTheContact)
{
    RecordingListener listener(world, log);
    Place(BodyType::Static, {0, 0}, Box(1, 1), &listener);
    const ColliderHandle hero = Place(BodyType::Kinematic, {0.5f, 0}, Circle(0.5f, kActor), &listener);
    world.Step(kStep);
    EXPECT_EQ(log, (Log{"collide 1 2", "collide 2 1"}));
    EXPECT_EQ(world.Position(world.BodyOf(hero)).x, 0.5f) << "not pushed";
    ASSERT_EQ(world.TouchingPairs().size(), 1u);
}

// Every piece of a hero meets every piece of a rock, all in one step, though the bodies already have a
// contact of other pieces when the later pairs come: four contacts, and none again as the hero moves on
// over the rock.
TEST_F(ContactCallbacks, EachPieceOfABodyMeetsEachPieceOfAnother)
{
    RecordingListener listener(world, log);
    const ColliderHandle rock = Place(BodyType::Static, {0, 0}, Box(1, 1), &listener);
    ASSERT_TRUE(world.AddCollider(world.BodyOf(rock), Box(2, 0.5f)));
    const ColliderHandle hero = Place(BodyType::Kinematic, {5, 0}, Circle(0.5f, kActor), &listener);
    ASSERT_TRUE(world.AddCollider(world.BodyOf(hero), Circle(0.3f, kActor)));
    world.Step(kStep);
    ASSERT_TRUE(world.TouchingPairs().empty());
    for (const float x : {0.0f, 0.4f, 0.8f})
    {
        SCOPED_TRACE(x);
        MoveTo(hero, {x, 0});
        world.Step(kStep);
        EXPECT_EQ(world.TouchingPairs().size(), 4u);
    }
    EXPECT_EQ(listener.collisions.size(), 8u) << "an enter a side of each pair, once";
}

// A body left alone sleeps after half a second, and Box2D then stops looking at its contacts with
// static and sleeping bodies: everything that can start or end such a contact must still be seen.
TEST(ContactCallbacksAtRest, WhatChangesNearABodyAtRestLongEnoughToSleepStillRaisesItsEvents)
{
    struct Scene
    {
        PhysicsWorld& world;
        ColliderHandle cell;
        ColliderHandle hero;
    };
    struct Case
    {
        const char* name;
        /// Where the hero rests (its trigger cell is a 1 by 1 box at the origin, serial 1), off the axes:
        /// a pose with a zero coordinate is always given to Box2D again, which wakes the body.
        FloatVector2 rest;
        /// Done before the rest.
        std::function<void(Scene&)> before;
        /// Done after the rest, before the step that must raise expected.
        std::function<void(Scene&)> change;
        Log expected;
    };
    const auto nothing = [](Scene&) {};
    const Case cases[] = {
        {"moved in",
         {3, 0.25f},
         nothing,
         [](Scene& s) {
             s.world.SetTransform(s.world.BodyOf(s.hero), {0, 0.25f}, 0);
         },
         {"enter 1 2", "enter 2 1"}},
        {"grown into it",
         {1.2f, 0.25f},
         nothing,
         [](Scene& s) { s.world.SetRadius(s.hero, 1.0f); },
         {"enter 1 2", "enter 2 1"}},
        {"a second collider reaching it",
         {2, 0.25f},
         nothing,
         [](Scene& s) { EXPECT_TRUE(s.world.AddCollider(s.world.BodyOf(s.hero), Circle(2.0f, kActor))); },
         {"enter 1 3", "enter 3 1"}},
        {"the cell moved onto it",
         {3, 0.25f},
         nothing,
         [](Scene& s) {
             s.world.SetTransform(s.world.BodyOf(s.cell), {3, 0}, 0);
         },
         {"enter 1 2", "enter 2 1"}},
        {"the cell moved away",
         {0, 0.25f},
         nothing,
         [](Scene& s) {
             s.world.SetTransform(s.world.BodyOf(s.cell), {6, 0}, 0);
         },
         {"exit 1 2", "exit 2 1"}},
        {"a new cell made over it",
         {3, 0.25f},
         nothing,
         [](Scene& s)
         {
             const BodyHandle b = s.world.CreateBody({.type = BodyType::Static, .position = {3, 0.25f}});
             EXPECT_TRUE(s.world.AddCollider(b, Box(1, 1, kHazard, true)));
         },
         {"enter 2 3"}},
        {"the layers made to meet",
         {0, 0.25f},
         [](Scene& s) { s.world.SetLayerCollision(kHazard, kActor, false); },
         [](Scene& s) { s.world.SetLayerCollision(kHazard, kActor, true); },
         {"enter 1 2", "enter 2 1"}},
        {"the pair no longer ignored",
         {0, 0.25f},
         [](Scene& s) { s.world.IgnoreCollision(s.cell, s.hero, true); },
         [](Scene& s) { s.world.IgnoreCollision(s.cell, s.hero, false); },
         {"enter 1 2", "enter 2 1"}},
    };
    for (const Case& c : cases)
    {
        PhysicsWorld world;
        Log log;
        RecordingListener listener(world, log);
        const BodyHandle cellBody =
            world.CreateBody({.type = BodyType::Static, .position = {0, 0}, .listener = &listener});
        const BodyHandle heroBody =
            world.CreateBody({.type = BodyType::Kinematic, .position = c.rest, .listener = &listener});
        Scene scene{world, world.AddCollider(cellBody, Box(1, 1, kHazard, true)),
                    world.AddCollider(heroBody, Circle(0.5f, kActor))};
        c.before(scene);
        // Two seconds at rest, placed again on the same pose each step as the heroes are.
        for (int i = 0; i < 30; ++i)
        {
            world.SetTransform(heroBody, c.rest, 0);
            world.Step(kStep);
        }
        log.clear();
        c.change(scene);
        world.Step(kStep);
        std::erase_if(log, [](const std::string& line) { return line.starts_with("stay"); });
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

TEST_F(ContactCallbacks, ABodyAtRestInsideATriggerKeepsItsStays)
{
    RecordingListener listener(world, log);
    Place(BodyType::Static, {0, 0}, Box(1, 1, kHazard, true), &listener);
    const ColliderHandle hero = Place(BodyType::Kinematic, {0.2f, 0.1f}, Circle(0.5f, kActor), &listener);
    world.Step(kStep);
    for (int i = 0; i < 30; ++i)
    {
        log.clear();
        MoveTo(hero, {0.2f, 0.1f});
        world.Step(kStep);
        EXPECT_EQ(log, (Log{"stay 1 2", "stay 2 1"})) << "step " << i;
    }
}

// The world never makes a contact of a trigger pair whose two sealed sides refuse each other's tag
// (or layer, where it is sealed) in every phase. Heroes (a solid body that hears zones, a death zone
// that hears nothing) and orbs (that hear floors, death zones and the actors' layer) move about with
// balls, walls, a zone, a floor, a rock and a lamp, while colliders are turned on and off, moved to
// other layers, made triggers and solids again, lose their listeners, go and come: left out or not,
// the same callbacks come in the same order and the balls and the orbs move the same.
TEST(UnheardPairs, LeavingThemOutChangesNoCallbackAndNoMotion)
{
    const auto [with, without] = PlayWithAndWithout(
        &SetUnheardPairsLeftOut,
        [](PhysicsWorld& world, RecordingListener& listener, Scatter& next, Played& run)
        {
            const auto add = [&](BodyType type, FloatVector2 at, ColliderDef def, const char* tag)
            {
                def.tag = tag;
                const BodyHandle body =
                    world.CreateBody({.type = type, .position = at, .listener = &listener});
                return world.AddCollider(body, def);
            };
            const auto seal = [&](ColliderHandle c, std::initializer_list<std::string_view> enter,
                                  std::initializer_list<std::string_view> stayAndExit,
                                  LayerMask stayLayers = 0, bool layerToo = false)
            {
                EXPECT_TRUE(world.FilterTriggers(c, TriggerPhase::Enter, 0, enter));
                EXPECT_TRUE(world.FilterTriggers(c, TriggerPhase::Stay, stayLayers, stayAndExit));
                EXPECT_TRUE(world.FilterTriggers(c, TriggerPhase::Exit, 0, stayAndExit));
                EXPECT_TRUE(world.SealTriggers(c, layerToo));
            };
            for (const float y : {-6.0f, 6.0f})
            {
                add(BodyType::Static, {0, y}, Box(14, 1), "Wall");
                add(BodyType::Static, {y, 0}, Box(1, 14), "Wall");
            }
            // Sealed with every phase open: it hears all, so its pairs stay.
            world.SealTriggers(add(BodyType::Static, {0, 0}, Box(3, 3, kHazard, true), "Zone"));
            const ColliderHandle floor = add(BodyType::Kinematic, {0, 2}, Box(2, 2, kHazard, true), "Floor");
            std::vector<ColliderHandle> bodies;
            std::vector<ColliderHandle> deaths;
            std::vector<bool> listening(4, true);
            for (int i = 0; i < 4; ++i)
            {
                bodies.push_back(add(BodyType::Kinematic, {next(8), next(8)}, Circle(0.5f, kActor), "Body"));
                seal(bodies.back(), {}, {"Zone"});
                ColliderDef death = Circle(0.8f, kHazard, true);
                death.tag = "Death";
                deaths.push_back(world.AddCollider(world.BodyOf(bodies.back()), death));
                seal(deaths.back(), {}, {});
            }
            std::vector<ColliderHandle> orbs;
            const auto addOrb = [&]
            {
                const ColliderHandle orb =
                    add(BodyType::Kinematic, {next(8), next(8)}, Circle(0.3f, kObstacle, true), "Orb");
                seal(orb, {"Pusher"}, {"Floor", "Death"}, kActorMask);
                return orb;
            };
            for (int i = 0; i < 6; ++i)
            {
                orbs.push_back(addOrb());
            }
            // Sealed hearing nothing, with its layer, and moved now and then over the orbs at rest and away
            // from them; the lamp's layer is not sealed, and the orbs hear it on the actors' layer.
            const ColliderHandle rock = add(BodyType::Static, {0, 0}, Box(2, 12, kHazard), "Rock");
            seal(rock, {}, {}, 0, true);
            const ColliderHandle lamp = add(BodyType::Kinematic, {0, 0}, Box(6, 6, kObstacle, true), "Lamp");
            seal(lamp, {}, {});
            std::vector<BodyHandle> balls;
            for (int i = 0; i < 2; ++i)
            {
                balls.push_back(
                    world.BodyOf(add(BodyType::Dynamic, {next(8), next(8)}, Circle(0.4f, kActor), "Ball")));
                world.SetLinearVelocity(balls.back(), {next(30), next(30)});
            }
            for (int step = 0; step < 240; ++step)
            {
                const auto moveBy = [&](ColliderHandle c, float range)
                {
                    const FloatVector2 at = world.Position(world.BodyOf(c));
                    world.SetTransform(world.BodyOf(c),
                                       {std::clamp(at.x + next(range), -5.0f, 5.0f),
                                        std::clamp(at.y + next(range), -5.0f, 5.0f)},
                                       0);
                };
                for (const ColliderHandle c : bodies)
                {
                    moveBy(c, 1.2f);
                }
                // Half the orbs rest a while, long enough to sleep, as the rock comes and goes.
                for (std::size_t i = 0; i < orbs.size(); ++i)
                {
                    if (i % 2 == 1 || (step / 40) % 2 == 0)
                    {
                        moveBy(orbs[i], 0.8f);
                    }
                }
                if (step % 15 == 0)
                {
                    world.SetTransform(world.BodyOf(rock), {(step / 15) % 2 == 0 ? 4.0f : 0.0f, 0}, 0);
                }
                if (step % 10 == 0)
                {
                    world.SetLayer(lamp, world.LayerOf(lamp) == kObstacle ? kActor : kObstacle);
                }
                moveBy(floor, 1.0f);
                const std::size_t k = static_cast<std::size_t>(step) % 4;
                if (step % 7 == 0)
                {
                    world.SetEnabled(deaths[k], !world.IsEnabled(deaths[k]));
                }
                if (step % 11 == 0)
                {
                    world.SetLayer(orbs[k], world.LayerOf(orbs[k]) == kObstacle ? kActor : kObstacle);
                }
                if (step % 13 == 0)
                {
                    world.SetTrigger(bodies[k], !world.IsTrigger(bodies[k]));
                }
                if (step % 17 == 0)
                {
                    listening[k] = !listening[k];
                    world.SetListener(world.BodyOf(bodies[k]), listening[k] ? &listener : nullptr);
                }
                if (step % 19 == 0)
                {
                    world.DestroyBody(world.BodyOf(orbs[k]));
                    orbs[k] = addOrb();
                }
                // A sealed orb's stays and exits narrowed to nothing and opened again: what it hears at
                // most, not what it hears now, decides which of its pairs are left out.
                if (step % 9 == 0)
                {
                    const ColliderHandle orb = orbs[(k + 1) % orbs.size()];
                    const bool open = (step / 9) % 2 == 0;
                    const std::initializer_list<std::string_view> heard = {"Floor", "Death"};
                    const std::initializer_list<std::string_view> none = {};
                    EXPECT_TRUE(world.FilterTriggers(orb, TriggerPhase::Stay, open ? kActorMask : 0,
                                                     open ? heard : none));
                    EXPECT_TRUE(world.FilterTriggers(orb, TriggerPhase::Exit, 0, open ? heard : none));
                }
                world.Step(kStep);
                std::vector<BodyHandle> moving = balls;
                for (const ColliderHandle c : orbs)
                {
                    moving.push_back(world.BodyOf(c));
                }
                Record(run, world, moving);
            }
        });
    EXPECT_EQ(with.log, without.log);
    EXPECT_EQ(with.motion, without.motion);
    EXPECT_GT(with.log.size(), 1000u);
    // The pairs left out are only missing from the touching ones, and some are.
    ASSERT_EQ(with.touching.size(), without.touching.size());
    std::size_t leftOut = 0;
    for (std::size_t i = 0; i < with.touching.size(); ++i)
    {
        EXPECT_TRUE(std::includes(without.touching[i].begin(), without.touching[i].end(),
                                  with.touching[i].begin(), with.touching[i].end()))
            << "step " << i;
        leftOut += without.touching[i].size() - with.touching[i].size();
    }
    EXPECT_GT(leftOut, 0u);
}

// A plain step (no dynamic body with a solid collider, no body given a negative zero, no kinematic
// body with its mass centre off its origin) skips Box2D's time-of-impact pass and puts the kinematic
// bodies at rest to sleep. Kinematic heroes (a solid circle or box and a trigger) run through walls, a
// slanted rock, a pillar and each other, some resting long enough to sleep, while pieces of debris
// (dynamic triggers) fly about and now and then a Step of no time comes between the poses and the
// step; for a while a fast dynamic ball, a hero with a heavy collider off its centre and a hero placed
// on a negative zero make the steps not plain. Cut or not, the same callbacks come with the same
// points and normals, and every body is in the same place, bit for bit.
TEST(PlainSteps, CuttingThemChangesNoCallbackAndNoMotion)
{
    const auto [with, without] = PlayWithAndWithout(
        &SetPlainStepsCut,
        [](PhysicsWorld& world, RecordingListener& listener, Scatter& next, Played& run)
        {
            const auto add = [&](BodyType type, FloatVector2 at, const ColliderDef& def) {
                return world.AddCollider(
                    world.CreateBody({.type = type, .position = at, .listener = &listener}), def);
            };
            for (const float x : {-3.0f, 0.5f, 3.0f})
            {
                add(BodyType::Static, {x, 0}, Box(0.2f, 8));
            }
            add(BodyType::Static, {-1.5f, 2}, Box(1.5f, 0.6f, kObstacle, false, 30));
            add(BodyType::Static, {1.5f, -2}, Circle(0.7f));
            add(BodyType::Static, {0, 0}, Box(2, 2, kHazard, true));
            std::vector<BodyHandle> heroes;
            const auto addHero = [&](int i)
            {
                const ColliderHandle c = add(BodyType::Kinematic, {next(6), next(6)},
                                             i % 2 == 0 ? Circle(0.5f, kActor) : Box(0.8f, 0.8f, kActor));
                world.AddCollider(world.BodyOf(c), Circle(1.0f, kHazard, true));
                return world.BodyOf(c);
            };
            for (int i = 0; i < 4; ++i)
            {
                heroes.push_back(addHero(i));
            }
            std::vector<BodyHandle> debris;
            for (int i = 0; i < 3; ++i)
            {
                debris.push_back(
                    world.BodyOf(add(BodyType::Dynamic, {next(6), next(6)}, Circle(0.2f, kHazard, true))));
            }
            BodyHandle ball;
            ColliderHandle heavy;
            for (int step = 0; step < 300; ++step)
            {
                Roam(world, heroes, next, {.restSteps = 30, .stride = 1.6f, .turn = 40}, step);
                Relaunch(world, debris, next, {.everySteps = 20, .range = 6, .speed = 20}, step);
                if (step == 100)
                {
                    ball = world.BodyOf(add(BodyType::Dynamic, {-4.5f, 1}, Circle(0.1f)));
                    world.SetLinearVelocity(ball, {90, 3});
                }
                if (step == 160)
                {
                    world.DestroyBody(ball);
                }
                if (step == 180)
                {
                    ColliderDef def = Circle(0.3f, kActor);
                    def.offset = {0.6f, 0.1f};
                    def.density = 2;
                    heavy = world.AddCollider(heroes[0], def);
                }
                if (step == 220)
                {
                    world.RemoveCollider(heavy);
                }
                if (step == 240)
                {
                    world.SetTransform(heroes[1], {-0.0f, 1}, 0);
                }
                if (step == 260)
                {
                    world.DestroyBody(heroes[1]);
                    heroes[1] = addHero(1);
                }
                // A Step of no time applies the poses and raises what is pending, but Box2D takes no step.
                if (step % 10 == 5)
                {
                    world.Step(0);
                }
                world.Step(kStep);
                for (const BodyHandle body : {heroes[0], heroes[1], heroes[2], heroes[3], debris[0],
                                              debris[1], debris[2], world.IsValid(ball) ? ball : heroes[0]})
                {
                    RecordBits(run.motion, world.Position(body));
                    run.motion.push_back(std::bit_cast<std::uint32_t>(world.AngleDegrees(body)));
                }
                for (const ContactEvent& e : listener.collisions)
                {
                    RecordBits(run.motion, e.point);
                    RecordBits(run.motion, e.normal);
                }
                listener.collisions.clear();
            }
        });
    EXPECT_EQ(with.log, without.log);
    EXPECT_EQ(with.motion, without.motion);
    EXPECT_GT(std::count_if(with.log.begin(), with.log.end(),
                            [](const std::string& line) { return line.starts_with("collide"); }),
              50);
}

// The world keeps the trigger pairs of one-piece colliders itself rather than have Box2D make them
// contacts. Kinematic heroes (a solid body and a sensing ring) roam among walls, a zone, a rotated
// trigger box and a trigger line (a chain, whose pairs stay Box2D's), some resting long enough to
// sleep; trigger debris flies about, static triggers are moved, the layers' collision is switched,
// colliders change layer, are ignored with others, grow, turn solid and trigger, are turned off and
// on, removed and made again, bodies are destroyed, and a Step of no time comes now and then. Kept or
// not, the same callbacks come in the same order, the same pairs touch after every step, and every
// body is in the same place, bit for bit.
TEST(KeptTriggerPairs, KeepingThemChangesNoCallbackNoTouchingPairAndNoMotion)
{
    const auto [with, without] = PlayWithAndWithout(
        &SetTriggerPairsKept,
        [](PhysicsWorld& world, RecordingListener& listener, Scatter& next, Played& run)
        {
            const auto add = [&](BodyType type, FloatVector2 at, const ColliderDef& def, float angle = 0)
            {
                const BodyHandle body = world.CreateBody(
                    {.type = type, .position = at, .angleDegrees = angle, .listener = &listener});
                return world.AddCollider(body, def);
            };
            for (const float y : {-6.0f, 6.0f})
            {
                add(BodyType::Static, {0, y}, Box(14, 1));
                add(BodyType::Static, {y, 0}, Box(1, 14));
            }
            const ColliderHandle zone = add(BodyType::Static, {0, 0}, Box(3, 3, kHazard, true));
            add(BodyType::Static, {-2.5f, 2.5f}, Box(1.5f, 0.8f, kHazard, true), 35);
            const ColliderHandle beacon = add(BodyType::Static, {2, -2}, Circle(1.2f, kHazard, true));
            ColliderDef line;
            line.shape = ShapeKind::EdgeChain;
            line.points = {{-5, -3}, {0, -1}, {5, -3}};
            line.layer = kHazard;
            line.isTrigger = true;
            add(BodyType::Static, {0, 0}, line);
            std::vector<BodyHandle> heroes;
            std::vector<ColliderHandle> rings;
            const auto addHero = [&](std::size_t i)
            {
                const ColliderHandle solid = add(BodyType::Kinematic, {next(8), next(8)},
                                                 i % 2 == 0 ? Circle(0.5f, kActor) : Box(0.8f, 0.8f, kActor));
                const BodyHandle body = world.BodyOf(solid);
                rings.push_back(world.AddCollider(body, Circle(1.0f, kActor, true)));
                return body;
            };
            for (std::size_t i = 0; i < 4; ++i)
            {
                heroes.push_back(addHero(i));
            }
            std::vector<BodyHandle> debris;
            for (int i = 0; i < 4; ++i)
            {
                debris.push_back(world.BodyOf(
                    add(BodyType::Dynamic, {next(8), next(8)},
                        i % 2 == 0 ? Circle(0.2f, kHazard, true) : Box(0.3f, 0.3f, kHazard, true))));
            }
            for (int step = 0; step < 360; ++step)
            {
                const std::size_t k = static_cast<std::size_t>(step) % heroes.size();
                Roam(world, heroes, next, {.restSteps = 40, .stride = 1.4f, .turn = 60}, step);
                Relaunch(world, debris, next, {.everySteps = 25, .range = 8, .speed = 16}, step);
                if (step % 15 == 0)
                {
                    world.SetTransform(world.BodyOf(beacon), {(step / 15) % 2 == 0 ? -3.0f : 2.0f, -2}, 0);
                }
                if (step % 23 == 0)
                {
                    world.SetLayerCollision(kHazard, kActor, (step / 23) % 2 == 1);
                }
                if (step % 11 == 0)
                {
                    world.SetLayer(rings[k], world.LayerOf(rings[k]) == kActor ? kObstacle : kActor);
                }
                if (step % 13 == 0)
                {
                    world.IgnoreCollision(zone, rings[k], !world.IsIgnored(zone, rings[k]));
                }
                if (step % 7 == 0)
                {
                    world.SetEnabled(rings[k], !world.IsEnabled(rings[k]));
                }
                if (step % 17 == 0)
                {
                    world.SetRadius(rings[k], 0.6f + 0.2f * static_cast<float>(step % 5));
                }
                if (step % 29 == 0)
                {
                    const ColliderHandle solid = world.CollidersOf(heroes[k]).front();
                    world.SetTrigger(solid, !world.IsTrigger(solid));
                }
                if (step % 31 == 0)
                {
                    world.RemoveCollider(rings[k]);
                    rings[k] = world.AddCollider(heroes[k], Circle(1.0f, kActor, true));
                }
                if (step % 37 == 0)
                {
                    world.DestroyBody(heroes[k]);
                    heroes[k] = addHero(k);
                    rings[k] = rings.back();
                    rings.pop_back();
                }
                if (step % 10 == 5)
                {
                    world.Step(0);
                }
                world.Step(kStep);
                std::vector<BodyHandle> moving = heroes;
                moving.insert(moving.end(), debris.begin(), debris.end());
                Record(run, world, moving);
            }
        });
    EXPECT_EQ(with.motion, without.motion);
    ASSERT_EQ(with.touching.size(), without.touching.size());
    for (std::size_t i = 0; i < with.touching.size(); ++i)
    {
        EXPECT_EQ(with.touching[i], without.touching[i]) << "step " << i;
    }
    const auto [a, b] =
        std::mismatch(with.log.begin(), with.log.end(), without.log.begin(), without.log.end());
    EXPECT_TRUE(a == with.log.end() && b == without.log.end())
        << "first difference at callback " << (a - with.log.begin()) << ": "
        << (a == with.log.end() ? "none" : *a) << " against " << (b == without.log.end() ? "none" : *b);
    const auto count = [&log = with.log](std::string_view kind)
    {
        return std::count_if(log.begin(), log.end(),
                             [kind](const std::string& l) { return l.starts_with(kind); });
    };
    EXPECT_GT(count("enter"), 200);
    EXPECT_GT(count("exit"), 200);
    EXPECT_GT(count("stay"), 2000);
}

// A crowd of trigger circles gathered in one place makes more pairs at once than the world first has
// room for (about a thousand), and as they scatter and gather again in turns, pairs end and begin in
// every order: kept or not, the same callbacks come and the same pairs touch after every step.
TEST(KeptTriggerPairs, ACrowdGatheredAndScatteredRaisesWhatBox2DsContactsWould)
{
    const auto [with, without] = PlayWithAndWithout(
        &SetTriggerPairsKept,
        [](PhysicsWorld& world, RecordingListener& listener, Scatter& next, Played& run)
        {
            std::vector<BodyHandle> crowd;
            for (int i = 0; i < 48; ++i)
            {
                crowd.push_back(world.CreateBody({.type = BodyType::Kinematic, .listener = &listener}));
                world.AddCollider(crowd.back(), Circle(0.4f + 0.01f * static_cast<float>(i), kActor, true));
            }
            for (int step = 0; step < 60; ++step)
            {
                const float spread = step % 20 < 10 ? 0.5f + static_cast<float>(step % 10) : 0.5f;
                for (const BodyHandle b : crowd)
                {
                    world.SetTransform(b, {next(spread), next(spread)}, 0);
                }
                world.Step(kStep);
                Record(run, world, {});
            }
        });
    EXPECT_EQ(with.log, without.log);
    EXPECT_EQ(with.touching, without.touching);
    EXPECT_GT(std::max_element(with.touching.begin(), with.touching.end(),
                               [](const auto& a, const auto& b) { return a.size() < b.size(); })
                  ->size(),
              1000u);
}

}  // namespace
}  // namespace dm::engine::physics::testing
