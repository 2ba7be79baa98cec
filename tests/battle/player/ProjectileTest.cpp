#include "engine/physics/ContactListener.h"

#include "battle/entity/CollisionBehaviour.h"
#include "battle/player/Player.h"
#include "battle/player/PlayerWorld.h"

#include "tests/battle/player/scenario/ProjectileScenario.h"
#include "tests/support/LogCapture.h"
#include "tests/tables/support/TablePeers.h"

namespace hero_test
{
namespace
{

using dm::engine::physics::ColliderHandle;
using dm::engine::physics::ShapeKind;
using GamePlay::BattleState;
using GamePlay::Player;
using GamePlay::PlayerWorld::Layers;

class ProjectileTest : public HeroSuite
{
};

// A collider of the arena's physics at a point, on a layer, with a tag.
ColliderHandle Place(HeroArena& arena, FixedVector2 at, int layer, std::string tag, bool trigger = false,
                     dm::engine::physics::ContactListener* listener = nullptr)
{
    auto& physics = arena.World().Physics();
    const auto body = physics.CreateBody({.type = dm::engine::physics::BodyType::Kinematic,
                                          .position = {at.x.ToFloat(), at.y.ToFloat()},
                                          .listener = listener});
    const auto c = physics.AddCollider(body, {.shape = ShapeKind::Box,
                                              .size = {1, 1},
                                              .layer = layer,
                                              .tag = std::move(tag),
                                              .isTrigger = trigger});
    physics.SyncTransforms();
    return c;
}

TEST_F(ProjectileTest, AThrowFliesItsDurationInWholeStepsThenGoesAtOnce)
{
    Twice({},
          [](HeroArena& arena)
          {
              arena.Place(0, V(-8, -8));
              arena.Place(1, V(8, -8));
              TestShot* shot = SpawnAt<TestShot>(V(0, 4));
              shot->Setup(&arena.Hero(0), V(1, 0), Fixed::FromInt(30), Fixed::FromDouble(0.45));
              shot->StartThrow();
              // The force replaces the velocity: 30 × 1/mass × the step.
              EXPECT_NEAR(shot->velocity.x.ToDouble(), 2.0, 1e-4);
              EXPECT_EQ(shot->velocityStored(), shot->velocity);
              std::vector<double> xs;
              for (int i = 0; i < 8; ++i)
              {
                  arena.Step(1);
                  xs.push_back(shot->TS_Position().x.ToDouble());
              }
              for (int i = 0; i < 7; ++i)
              {
                  EXPECT_NEAR(xs[static_cast<std::size_t>(i)], 2.0 / 15.0 * (i + 1), 1e-3)
                      << "step " << i + 1;
              }
              // The eighth step finds the timer at 0.467: the throw ends and the shot goes without moving.
              EXPECT_FALSE(shot->enable);
              EXPECT_EQ(shot->disposals, 1);
              EXPECT_NEAR(xs[7], xs[6], 1e-9);
              EXPECT_EQ(Pool().CountIdle("TestShot"), 1);
              EXPECT_TRUE(arena.Hero(0).projectiles.empty());
          });
}

TEST_F(ProjectileTest, NothingMovesOrCountsWhileTheBattleIsPausedOrInTransition)
{
    HeroArena arena;
    TestShot* shot = SpawnAt<TestShot>(V(0, 4));
    shot->Setup(&arena.Hero(0), V(1, 0), Fixed::FromInt(30), Fixed::FromDouble(0.45));
    shot->StartThrow();
    for (const BattleState held : {BattleState::Paused, BattleState::Transition})
    {
        SetState(held);
        const FixedVector2 at = shot->TS_Position();
        const Fixed timer = shot->throwTimer;
        arena.Step(3);
        EXPECT_EQ(shot->TS_Position(), at);
        EXPECT_EQ(shot->throwTimer, timer);
        SetState(BattleState::Playing);
        arena.Step(1);
        EXPECT_GT(shot->TS_Position().x, at.x);
    }
}

TEST_F(ProjectileTest, ContactsRouteByLayerBeforeTag)
{
    HeroArena arena;
    const auto& layers = Layers();
    TestShot* shot = SpawnAt<TestShot>(V(0, 4));
    shot->Setup(&arena.Hero(0), V(1, 0), Fixed::FromInt(30), Fixed::FromDouble(0.45));
    struct Case
    {
        int layer;
        const char* tag;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {layers.obstacle, "DamageCollider", {"contact", "obstacle"}},
        {layers.wall, "Untagged", {"contact", "obstacle"}},
        {layers.actorCollider, "DamageCollider", {"contact", "damage collider"}},
        {layers.projectile, "Untagged", {"contact", "projectile"}},
        {layers.floor, "Untagged", {"contact"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("layer ") + std::to_string(c.layer) + " tag " + c.tag);
        shot->log.clear();
        shot->CollisionEnterThisFrame2D(V(1, 0), Place(arena, V(6, 6), c.layer, c.tag));
        EXPECT_EQ(shot->log, c.expected);
    }
}

TEST_F(ProjectileTest, AColliderMetTwiceInAStepIsHandledOnceAndAgainInTheNext)
{
    HeroArena arena;
    TestShot* shot = SpawnAt<TestShot>(V(0, 4));
    shot->Setup(&arena.Hero(0), V(1, 0), Fixed::FromInt(3), Fixed::FromInt(5));
    shot->StartThrow();
    const ColliderHandle wall = Place(arena, V(6, 6), Layers().wall, "Wall");
    shot->CollisionEnter2D(V(1, 0), wall);
    shot->OnTriggerEnter2D(wall);
    EXPECT_EQ(shot->log, (std::vector<std::string>{"contact", "obstacle"}));
    arena.Step(1);
    shot->OnTriggerEnter2D(wall);
    EXPECT_EQ(shot->log.size(), 4u) << "the next move clears the step's set";
}

TEST_F(ProjectileTest, TheSweepStopsAtAWallOnceAndIgnoresTheShotsOwnObject)
{
    HeroArena arena;
    arena.Place(0, V(-8, -8));
    // Towards the east wall (its face at 11.5): the sweep meets it once; the shot's circle makes no
    // contact of its own with walls.
    TestShot* shot = SpawnAt<TestShot>(V(10.6, 0));
    shot->Setup(&arena.Hero(0), V(1, 0), Fixed::FromInt(150), Fixed::FromInt(5));
    shot->StartThrow();
    arena.Step(2);
    EXPECT_EQ(std::count(shot->log.begin(), shot->log.end(), "obstacle"), 1);

    // A sweep that looks at the projectile layer meets the shot's own circle first and skips it.
    TestShot* own = SpawnAt<TestShot>(V(0, 4));
    own->Setup(&arena.Hero(0), V(1, 0), Fixed::FromInt(30), Fixed::FromInt(5));
    own->StartThrow();
    own->obstacleLayer(own->obstacleLayer() | (dm::engine::physics::LayerMask{1} << Layers().projectile));
    arena.Step(1);
    EXPECT_TRUE(own->log.empty());
    EXPECT_NEAR(own->TS_Position().x.ToDouble(), 2.0 / 15.0, 1e-3);
}

TEST_F(ProjectileTest, OnlyOpponentsReachTheActorHitAndTeamMatesOnlyWhenConfigured)
{
    const ConstCfgValues saved = ConstCfgTestPeer::Values();
    HeroArena arena({.heroes = 4, .teams = true});
    Player& owner = arena.Hero(0);
    Player& opponent = arena.Hero(1);
    Player& mate = arena.Hero(2);
    Player& dasher = arena.Hero(3);
    TestShot* shot = SpawnAt<TestShot>(V(0, 4));
    shot->Setup(&owner, V(1, 0), Fixed::FromInt(30), Fixed::FromDouble(0.45));
    dasher.IsDashing(true);
    const auto hits = [&](Player& target)
    {
        shot->log.clear();
        shot->OnCollision_Damage(V(1, 0), target.damageCollider);
        return std::count_if(shot->log.begin(), shot->log.end(),
                             [](const std::string& line) { return line.starts_with("actor"); });
    };
    EXPECT_EQ(hits(opponent), 1);
    EXPECT_EQ(hits(owner), 0);
    EXPECT_EQ(hits(mate), 0);
    EXPECT_EQ(hits(dasher), 0) << "the fourth hero is an opponent, but dashing";
    dasher.IsDashing(false);
    dasher.AddDeflectCollider(shot->projectileCollider);
    EXPECT_EQ(hits(dasher), 0) << "it deflects the shot";
    ConstCfgTestPeer::Values().teammateDiscCollider = true;
    EXPECT_EQ(hits(mate), 1);
    ConstCfgTestPeer::Values() = saved;
}

// The owner is known by its guid as well as its address: once the owner's pooled object comes back as
// another actor (here on the other side), the shot has no owner left and reaches nobody, neither the
// new actor nor its opponents.
TEST_F(ProjectileTest, AShotWhoseOwnersObjectCameBackAsAnotherActorReachesNobody)
{
    HeroArena arena({.heroes = 3, .teams = true});
    Player& owner = arena.Hero(0);
    Player& opponent = arena.Hero(1);
    Player& mate = arena.Hero(2);
    TestShot* shot = SpawnAt<TestShot>(V(0, 4));
    shot->Setup(&owner, V(1, 0), Fixed::FromInt(30), Fixed::FromDouble(0.45));
    const auto hits = [&](Player& target)
    {
        shot->log.clear();
        shot->OnCollision_Damage(V(1, 0), target.damageCollider);
        return std::count_if(shot->log.begin(), shot->log.end(),
                             [](const std::string& line) { return line.starts_with("actor"); });
    };
    ASSERT_EQ(shot->LiveOwner(), &owner);
    ASSERT_EQ(hits(opponent), 1);
    // The same object, a new incarnation on the opponent's side.
    owner.guid += 1000;
    owner.Team = opponent.Team;
    owner.projectiles.clear();
    EXPECT_EQ(shot->LiveOwner(), nullptr);
    const struct
    {
        const char* name;
        Player& target;
    } cases[] = {{"the new actor at the owner's address", owner},
                 {"the old owner's team-mate, the new actor's opponent", mate},
                 {"the old owner's opponent", opponent}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(hits(c.target), 0) << c.name;
    }
}

TEST_F(ProjectileTest, AStartInsideTheReachOfAWallIsPulledBackFromIt)
{
    HeroArena arena;
    arena.Place(0, V(-8, -8));
    const auto start = [&](FixedVector2 at)
    {
        TestShot* shot = SpawnAt<TestShot>(at);
        shot->Setup(&arena.Hero(0), V(1, 0), Fixed::FromInt(30), Fixed::FromDouble(0.45));
        shot->SetRadius(Fixed::Half());
        shot->SetSacle(Fixed::One());
        EXPECT_NEAR(shot->obstacleColliderRadius.ToDouble(), 0.4, 1e-4);
        shot->ResetStartPosition();
        const FixedVector2 p = shot->TS_Position();
        shot->GameObjectRecycle(true);
        return p;
    };
    EXPECT_EQ(start(V(0, 4)), V(0, 4)) << "nothing within 1.5 r behind or ahead";
    // The east wall's face is at 11.5: the cast's circle stops at 11.1, and the shot goes 0.55 back.
    const FixedVector2 pulled = start(V(11, 0));
    EXPECT_NEAR(pulled.x.ToDouble(), 10.55, 2e-3);
    EXPECT_NEAR(pulled.y.ToDouble(), 0.0, 1e-4);
}

TEST_F(ProjectileTest, ADelayedRecycleDisposesOnceAndOnlyItsOwnFlight)
{
    Twice({},
          [](HeroArena& arena)
          {
              TestShot* shot = SpawnAt<TestShot>(V(0, 4));
              shot->Setup(&arena.Hero(0), V(1, 0), Fixed::FromInt(30), Fixed::FromInt(5));
              shot->StartThrow();
              arena.Step(1);
              shot->GameObjectRecycle(false);
              shot->GameObjectRecycle(false);
              EXPECT_TRUE(shot->enable) << "it stays in the scene, still, for a frame";
              EXPECT_EQ(shot->movement(), Movement::None);
              EXPECT_FALSE(GamePlay::PlayerWorld::IsEnabled(shot->projectileCollider));
              arena.Step(2);
              EXPECT_FALSE(shot->enable);
              EXPECT_EQ(shot->disposals, 1);

              // A flight ended at once after a delayed recycle: the pool hands the object out again,
              // and the old delayed disposal must leave the new flight alone.
              shot->disposals = 0;
              TestShot* again = SpawnAt<TestShot>(V(0, 4));
              ASSERT_EQ(again, shot) << "the idle one is reused";
              again->Setup(&arena.Hero(0), V(1, 0), Fixed::FromInt(30), Fixed::FromInt(5));
              again->StartThrow();
              again->GameObjectRecycle(false);
              again->GameObjectRecycle(true);
              const std::uint64_t generation = again->generation();
              TestShot* third = SpawnAt<TestShot>(V(0, 4));
              ASSERT_EQ(third, shot);
              EXPECT_EQ(third->generation(), generation + 1);
              third->Setup(&arena.Hero(0), V(1, 0), Fixed::FromInt(30), Fixed::FromInt(5));
              third->StartThrow();
              arena.Step(3);
              EXPECT_TRUE(third->enable);
              EXPECT_EQ(third->movement(), Movement::Throwing);
              EXPECT_EQ(third->disposals, 1) << "only the recycle that ended the second flight";
          });
}

// A contact partner that tells a recording behaviour of every enter, as an actor's collider does.
class Victim : public dm::engine::physics::ContactListener, public GamePlay::CollisionBehaviour
{
public:
    int enters = 0;
    ColliderHandle self;
    void OnTriggerEnter2D(ColliderHandle) override { ++enters; }
    void OnTriggerEnter(const dm::engine::physics::ContactEvent& e) override
    {
        if (e.self == self)
        {
            OnTriggerEnter2D(e.other);
        }
    }
};

TEST_F(ProjectileTest, AHitThatEndsTheFlightStillReachesWhatItHitWhicheverIsOlder)
{
    for (const bool shotFirst : {false, true})
    {
        SCOPED_TRACE(shotFirst ? "the shot's collider is the older" : "the victim's collider is the older");
        HeroArena arena;
        arena.Place(0, V(-8, -8));
        Victim victim;
        const auto makeVictim = [&]
        {
            victim.self = Place(arena, V(3, 4), Layers().actorCollider, "Victim", true, &victim);
            arena.World().BindBehaviour(victim.self, &victim);
        };
        if (!shotFirst)
        {
            makeVictim();
        }
        TestShot* shot = SpawnAt<TestShot>(V(0, 4));
        if (shotFirst)
        {
            makeVictim();
        }
        shot->stopOnContact = true;
        shot->Setup(&arena.Hero(0), V(1, 0), Fixed::FromInt(300), Fixed::FromInt(5));
        shot->StartThrow();
        arena.Step(3);
        EXPECT_EQ(victim.enters, 1);
        EXPECT_EQ(std::count(shot->log.begin(), shot->log.end(), "contact"), 1);
        EXPECT_FALSE(shot->enable);
        arena.World().UnbindBehaviour(victim.self);
    }
}

TEST_F(ProjectileTest, ThePoolRefusesATemplateThatCannotMakeItsProjectile)
{
    HeroArena arena;
    dm::tests::LogCapture logs;
    logs.Expect(dm::engine::platform::LogType::Error, "ProjectilePool");
    struct Case
    {
        GamePlay::ProjectileTemplate shape;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{.name = "TestShot", .hasCollider = false}, "\"TestShot\" has no circle collider"},
        {{.name = "TestShot", .radius = 0.0f}, "\"TestShot\" has a collider radius of zero or less"},
        {{.name = "TestShot", .radius = std::numeric_limits<float>::quiet_NaN()}, "radius of zero or less"},
    };
    for (const Case& c : cases)
    {
        Pool().templates["TestShot"] = c.shape;
        logs.Clear();
        EXPECT_EQ(Pool().Spawn<TestShot>({}, {}), nullptr);
        EXPECT_TRUE(logs.Contains(dm::engine::platform::LogType::Error, c.message)) << c.message;
    }
    Pool().templates.erase("TestShot");
    logs.Clear();
    EXPECT_EQ(Pool().Spawn<TestShot>({}, {}), nullptr);
    EXPECT_TRUE(logs.Contains(dm::engine::platform::LogType::Error, "no template \"TestShot\""));
}

TEST_F(ProjectileTest, AnIdleProjectileWhoseBodyIsGoneIsReplaced)
{
    HeroArena arena;
    TestShot* shot = SpawnAt<TestShot>(V(0, 4));
    shot->GameObjectRecycle(true);
    ASSERT_EQ(Pool().CountIdle("TestShot"), 1);
    // As after a new world: the body the pool made is no longer there.
    arena.World().Physics().DestroyBody(shot->body);
    TestShot* fresh = SpawnAt<TestShot>(V(0, 4));
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(arena.World().Physics().IsValid(fresh->body));
    EXPECT_EQ(Pool().CountIdle("TestShot"), 0);
    EXPECT_EQ(Pool().CountSpawned("TestShot"), 1);
}

}  // namespace
}  // namespace hero_test
