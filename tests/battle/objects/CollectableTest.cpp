/*
 * Drops experience orbs and items into a small arena and checks how they arm, find a hero, pay out
 * and go, and how a used orb is made again. An orb is inert at first, and the tests give it six
 * steps, 0.4 s, to arm before they rely on it. Helper types listen for the pickup and experience
 * events or answer for the match, so results are read from what was announced. Other tests look at
 * the physics body under a pickup, at allocation counts and at obstacles that crush an orb.
 */
#include "engine/physics/PhysicsWorld.h"

#include "battle/entity/BattleBus.h"
#include "battle/entity/BattleConst.h"
#include "battle/entity/CollisionBehaviour.h"
#include "battle/entity/EEventData.h"
#include "battle/match/MatchMapObjects.h"
#include "battle/objects/Collectable.h"
#include "battle/objects/EntityBody.h"
#include "battle/objects/MapObjectLevel.h"
#include "battle/objects/MovingObstacleLogic.h"
#include "battle/objects/ObjectTemplates.h"
#include "battle/player/Player.h"
#include "battle/world/BattleManager.h"
#include "battle/world/EntityControl.h"
#include "battle/world/GameWorld.h"

#include "tests/battle/objects/support/ObjectsArena.h"
#include "tests/support/CountingAllocator.h"

#include "generated/tables/CfgMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>

namespace objects_test
{
namespace
{

using GamePlay::CollectableCollsiion;
using GamePlay::CollectabledEXP;

// Counts the pickups announced on the battle's bus.
struct Announcements
{
    Announcements()
    {
        // Registers with the bus of the battle that is current, so it has to be built after the
        // arena. The handler holds this object's address, so it must stay where it is.
        GamePlay::BattleBus::Current().Register<GamePlay::Entity*>(
            GamePlay::BattleConst::ON_COLLECTABLED_PICKUP, [this](GamePlay::Entity*) { ++count; });
    }
    int count = 0;
};

// A match side that says who is a bot and what the next level costs.
class Heroes : public GamePlay::World::HeroMapObjects
{
public:
    std::optional<float> BotExpFactor(const GamePlay::Actor& hero) const override
    {
        // The sum is formed in single precision, which is why the bonus is compared with a
        // tolerance. Heroes other than the bot get no factor at all.
        return hero.guid == bot ? std::optional<float>(1.2f + 0.1f) : std::nullopt;
    }
    std::optional<std::int32_t> NextLevelExp(const GamePlay::Actor&) const override { return 55; }
    std::int64_t bot = -1;
};

// The experience totals a hero announced (the match's upgrade rule keeps them).
struct ExpWatch
{
    explicit ExpWatch(GamePlay::Player& hero)
    {
        hero.Register("AbilityTriggerType.OnEXPChanged",
                      GamePlay::EventMgr::Handler::From(
                          this, [this](GamePlay::EEventData* e) { totals.push_back(e->fpdata); }));
    }
    std::vector<Fixed> totals;
};

CollectabledEXP* Orb(std::int32_t row, FixedVector2 at)
{
    // Gives null if the row makes some other kind of pickup. The row itself must exist, as it is
    // dereferenced unchecked.
    return dynamic_cast<CollectabledEXP*>(
        CollectableCollsiion::Drop(*CfgMgr::GetDropCfg(row), {at.x.ToFloat(), at.y.ToFloat(), 0.0f}));
}

TEST(Collectable, TakesItsScaleAndRadiusFromItsDropRow)
{
    ObjectsArena arena({.spawns = {V(-8, 0), V(8, 0)}});
    CollectabledEXP* orb = Orb(14, V(0, 0));
    ASSERT_NE(orb, nullptr);
    EXPECT_FLOAT_EQ(orb->localScale, 1.5f);
    EXPECT_FLOAT_EQ(orb->colliderRadius, 0.3333f);
    EXPECT_FLOAT_EQ(orb->expValue, 10.0f);
    EXPECT_TRUE(orb->spawnNewOnCollectabled);
    EXPECT_TRUE(orb->collision.Exists());
    EXPECT_FALSE(orb->collision.IsEnabled()) << "an orb takes part once it arms";
}

TEST(Collectable, AnOrbAlreadyUnderAHeroIsPickedUpOnceAfterItArms)
{
    ObjectsArena arena({.spawns = {V(0, 0), V(8, 0)}});
    Announcements announced;
    ExpWatch exp(arena.Hero(0));
    CollectabledEXP* orb = Orb(14, V(0, 0));
    // Four steps are 0.27 s, so the orb can't be picked up yet although a hero stands on it. The
    // further ten let it arm and be collected, and since the hero never moves away, a second
    // pickup would show in the count.
    arena.Step(4);
    EXPECT_FALSE(orb->isAlive) << "0.33 s have not passed";
    EXPECT_EQ(announced.count, 0);
    arena.Step(10);
    EXPECT_EQ(announced.count, 1);
    EXPECT_EQ(exp.totals, std::vector<Fixed>{Fixed::FromInt(10)});
    EXPECT_EQ(arena.view.Count("sound 38"), 1);
}

TEST(Collectable, TheLastHeroInRangeDrawsTheOrbAndADeadTargetLetsItGo)
{
    ObjectsArena arena({.spawns = {V(-3, 0), V(3, 0)}});
    CollectabledEXP* orb = Orb(14, V(0, 0));
    arena.Step(6);
    ASSERT_TRUE(orb->isAlive);
    // The orb armed during the six steps before; this one lets it choose its hero. Both are 3
    // units away, so distance can't decide between them.
    arena.Step();
    EXPECT_EQ(orb->targeter, &arena.Hero(1)) << "both in range: the later of the player list";
    arena.Hero(1).HP(Fixed::Zero());
    arena.Step();
    EXPECT_EQ(orb->targeter, nullptr);
    EXPECT_EQ(orb->target_tansform, nullptr);
}

// A dead hero later in the player list, nearer the orb, draws nothing: the living one does.
TEST(Collectable, ADeadHeroInRangeDoesNotDrawTheOrb)
{
    // The dead hero is the nearer, at 1 unit against 3, and the later in the list, so both
    // distance and list order would favour it if its death were ignored.
    ObjectsArena arena({.spawns = {V(-3, 0), V(1, 0)}});
    arena.Hero(1).HP(Fixed::Zero());
    CollectabledEXP* orb = Orb(14, V(0, 0));
    arena.Step(6);
    ASSERT_TRUE(orb->isAlive);
    arena.Step();
    EXPECT_EQ(orb->targeter, &arena.Hero(0));
    EXPECT_EQ(orb->target_tansform, &arena.Hero(0));
}

TEST(Collectable, ABotGetsItsBonusAndAnUpgradeOrbGivesTheNextLevelsExperience)
{
    ObjectsArena arena({.spawns = {V(-8, 0), V(8, 0)}});
    Heroes heroes;
    heroes.bot = arena.Hero(0).guid;
    // The battle asks this object about bots and levels from here on. It is a local that goes
    // before the arena, so the arena's own answers are put back at the end.
    arena.Context().Slot<GamePlay::MapObjectServices>().heroes = &heroes;
    ExpWatch bot(arena.Hero(0));
    ExpWatch human(arena.Hero(1));
    CollectabledEXP* plain = Orb(14, V(0, 5));
    CollectabledEXP* upgrade = Orb(15, V(0, -5));
    arena.Step(6);
    plain->OnCollectabled(arena.Hero(0));
    ASSERT_EQ(bot.totals.size(), 1u);
    EXPECT_NEAR(bot.totals[0].ToFloat(), 13.0f, 1e-5f) << "10 × (1.2 + 0.1), in single precision";
    // The upgrade orb ignores the 10 of a plain orb and pays the 55 that NextLevelExp answers;
    // this hero is not the bot, so no factor is applied.
    upgrade->OnCollectabled(arena.Hero(1));
    EXPECT_EQ(human.totals, std::vector<Fixed>{Fixed::FromInt(55)});
    arena.Context().Slot<GamePlay::MapObjectServices>().heroes = &arena.heroes;
}

TEST(Collectable, AGoneOrbAnnouncesNothingSoItIsNeverReplacedTwice)
{
    ObjectsArena arena({.spawns = {V(-8, 0), V(8, 0)}});
    Announcements announced;
    ExpWatch exp(arena.Hero(0));
    CollectabledEXP* orb = Orb(14, V(0, 0));
    arena.Step(6);
    orb->OnCollectabled(arena.Hero(0));
    // The second call hits an orb that is already gone and must neither pay nor announce, or
    // whoever replaces collected orbs would drop two for one.
    orb->OnCollectabled(arena.Hero(0));
    EXPECT_EQ(announced.count, 1);
    EXPECT_EQ(exp.totals.size(), 1u);
}

// The physics numbers colliders in the order they are made, so a higher serial means a newer
// collider even where the orb object is the same.
std::uint64_t SerialOf(const CollectabledEXP& orb)
{
    return orb.collision.physics()->SerialOf(orb.collision.collider());
}

// A picked-up orb goes back to the battle's map objects and the next drop makes it again: as a new orb
// (a new collider number, the end of the world's list, a fresh set-up, not yet armed, a new generation
// for whoever held its last life), and from the second round on nothing is allocated.
TEST(Collectable, APickedUpOrbIsTheNextDropMadeAgainAsANewOneWithoutAllocating)
{
    ObjectsArena arena({.spawns = {V(-8, 0), V(8, 0)}});
    auto& entities = BattleManager::world()->entityControl->entitys;
    CollectabledEXP* first = Orb(14, V(0, 5));
    CollectabledEXP* other = Orb(15, V(3, 3));
    arena.Step(6);
    // Both values are noted before the pickup, because the same object is about to be reused and
    // will then carry the numbers of its new life.
    const std::uint64_t firstSerial = SerialOf(*first);
    const std::uint32_t firstLife = first->generation();
    first->OnCollectabled(arena.Hero(0));
    ASSERT_FALSE(first->enable);
    CollectabledEXP* again = Orb(14, V(0, -5));
    ASSERT_EQ(again, first) << "the orb given back is made again";
    EXPECT_TRUE(again->enable);
    // Being last in the list matters as much as being the same object: a reused orb that kept its
    // old place would be updated in a different order from a new one.
    EXPECT_EQ(entities.back(), again);
    EXPECT_GT(SerialOf(*again), SerialOf(*other)) << "numbered as a new collider, after the orb made before";
    EXPECT_GT(SerialOf(*again), firstSerial);
    EXPECT_EQ(again->generation(), firstLife + 1);
    EXPECT_FALSE(again->isAlive);
    EXPECT_FALSE(again->collision.IsEnabled());
    EXPECT_FLOAT_EQ(again->position().y, -5.0f);
    // The collider lookup must lead to the orb through its new collider, or contacts would not
    // reach it.
    EXPECT_EQ(GamePlay::Actor::Context()->behaviourOf(again->collision.collider()),
              static_cast<GamePlay::CollisionBehaviour*>(again));
    arena.Step(6);
    EXPECT_TRUE(again->isAlive);
    EXPECT_TRUE(again->collision.IsEnabled());

    // Warm: one more round, then a round counted.
    const auto round = [&]
    {
        again->OnCollectabled(arena.Hero(0));
        again = Orb(14, V(0, -5));
        arena.Step(6);
    };
    round();
    arena.view.log.reserve(arena.view.log.size() + 16);  // the recording view's own room
    // The uncounted round has let containers grow to the size they need, and the view's log has
    // room reserved, so anything counted from here is a cost that each pickup would pay again.
    const std::int64_t before = dm::tests::AllocationCount();
    round();
    EXPECT_EQ(dm::tests::AllocationCount() - before, 0);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->isAlive);
}

// Orbs made ahead of play are the drops' orbs while they last, each as the new orb it replaces (the same
// collider numbers, guids and places in the world's list as a run without them), and such a drop leaves
// out what a new orb allocates (the orb, its event hub, its model and names, its binding node).
TEST(Collectable, OrbsMadeAheadOfPlayAreTheDropsNewOrbsWithFewerAllocations)
{
    struct Drop
    {
        std::uint64_t serial = 0;
        std::int64_t guid = 0;
        std::size_t place = 0;
        std::int64_t allocations = 0;
        CollectabledEXP* orb = nullptr;
    };
    const auto run = [](std::size_t ahead)
    {
        ObjectsArena arena({.spawns = {V(-8, 0), V(8, 0)}});
        auto& entities = BattleManager::world()->entityControl->entitys;
        // Three made ahead cover the three drops of a run: the one just below and the two in the
        // loop. With zero, each drop has to make its orb.
        GamePlay::BattleContext::Current().Slot<GamePlay::MapObjectEntities>().Prefill<CollectabledEXP>(
            ahead);
        Orb(14, V(0, 5));  // the lists' first room
        std::vector<Drop> drops;
        for (const int x : {-4, 4})
        {
            // Room is reserved before counting starts, so growth of the entity list can't blur the
            // difference between the two runs.
            entities.reserve(entities.size() + 8);
            Drop d;
            const std::int64_t before = dm::tests::AllocationCount();
            d.orb = Orb(15, V(x, 3));
            d.allocations = dm::tests::AllocationCount() - before;
            d.serial = SerialOf(*d.orb);
            d.guid = d.orb->guid;
            d.place = static_cast<std::size_t>(std::find(entities.begin(), entities.end(), d.orb) -
                                               entities.begin());
            drops.push_back(d);
        }
        arena.Step(6);
        EXPECT_TRUE(drops.back().orb->isAlive);
        // The arena ends with this call and its orbs with it, so the pointers in the result are
        // stale; the comparison below uses just the numbers.
        return drops;
    };
    const std::vector<Drop> fresh = run(0);
    const std::vector<Drop> ahead = run(3);
    for (std::size_t i = 0; i < fresh.size(); ++i)
    {
        EXPECT_EQ(ahead[i].serial, fresh[i].serial) << i;
        EXPECT_EQ(ahead[i].guid, fresh[i].guid) << i;
        EXPECT_EQ(ahead[i].place, fresh[i].place) << i;
        // An orb made ahead must save at least eight allocations on each drop, not merely cost no
        // more than a new one.
        EXPECT_LE(ahead[i].allocations + 8, fresh[i].allocations) << i;
    }
}

TEST(Collectable, AFixedBodyTakesEveryPoseItIsGivenEvenOneItHeldBefore)
{
    ObjectsArena arena({.spawns = {V(-8, 0), V(8, 0)}});
    GamePlay::CollisionBehaviour owner;
    GamePlay::EntityBody body;
    dm::engine::physics::ColliderDef def;
    def.radius = 0.5f;
    def.isTrigger = true;
    ASSERT_TRUE(body.Create(owner, def, {1.0f, 2.0f}));
    using Pose = dm::engine::fixmath::FloatVector2;
    // The rows build on one another, as the body is never reset. Where several poses are given in
    // one step the last one counts. The last row goes from -0.0 to 0.0, which compare equal, so a
    // body that skipped equal poses would keep the negative zero.
    const struct
    {
        std::vector<Pose> given;  // in one step
        bool resize;              // the collider's radius changed first
        Pose held;
    } steps[] = {
        {{}, false, {1.0f, 2.0f}},
        {{{1.0f, 2.0f}}, false, {1.0f, 2.0f}},
        {{{3.0f, 2.0f}, {1.0f, 2.0f}}, false, {1.0f, 2.0f}},  // back to the pose it holds
        {{{3.0f, 2.0f}}, false, {3.0f, 2.0f}},
        {{{3.0f, 2.0f}, {3.0f, 2.0f}}, true, {3.0f, 2.0f}},
        {{{-0.0f, 2.0f}, {0.0f, 2.0f}}, false, {0.0f, 2.0f}},
    };
    for (const auto& s : steps)
    {
        if (s.resize)
        {
            body.SetRadius(0.75f);
        }
        for (const Pose p : s.given)
        {
            body.MoveTo(p);
        }
        body.physics()->Step(1.0f / 15.0f);
        const Pose at = body.physics()->Position(body.body());
        // The bits are compared because == can't tell -0.0 from 0.0.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(at.x), std::bit_cast<std::uint32_t>(s.held.x)) << at.x;
        EXPECT_EQ(at.y, s.held.y);
    }
    // The body ends at (0, 2), so the point is 0.7 from its centre: inside the new radius of 0.75
    // but outside the old one of 0.5.
    std::array<dm::engine::physics::ColliderHandle, 8> hits{};
    const int n = body.physics()->OverlapPoint({0.7f, 2.0f}, ~dm::engine::physics::LayerMask{0}, hits);
    EXPECT_NE(std::find(hits.begin(), hits.begin() + n, body.collider()), hits.begin() + n)
        << "the larger circle where it was last placed";
    body.Destroy();
}

TEST(Collectable, AnItemFliesToItsHeroAndGoesWhenItArrives)
{
    ObjectsArena arena({.spawns = {V(-8, 0), V(8, 0)}});
    auto* item = dynamic_cast<GamePlay::CollectableItem*>(
        CollectableCollsiion::Drop(*CfgMgr::GetDropCfg(12), {0.0f, 0.0f, 0.0f}));
    ASSERT_NE(item, nullptr);
    item->SetItem(3001, 2);
    EXPECT_TRUE(item->collision.IsEnabled()) << "an item takes part from its drop on";
    auto* model = dynamic_cast<GamePlay::CollectableItemModel*>(item->model.get());
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->itemShown);
    item->SetFly(&arena.Hero(1));
    arena.Step();
    EXPECT_NEAR(item->position().x, 2.0f, 1e-4f) << "2 units a step";
    // The item goes from 2 to 4 and 6; there the hero at 8 is one step's flight away, so it is
    // gone by the fourth step at the latest.
    arena.Step(3);
    const auto& live = arena.World().entityControl->entitys;
    EXPECT_EQ(std::find(live.begin(), live.end(), item), live.end())
        << "gone within a step's flight of its hero";
}

// The drop rules hand a loot roll's item to the pickup through the match's maker: an item pickup shows
// it (gold for a currency, else its icon and its tier's glow), any other pickup is left as it was.
TEST(Collectable, TheMatchGivesAnItemPickupItsItemAndLeavesAnOrbAlone)
{
    ObjectsArena arena({.spawns = {V(-8, 0), V(8, 0)}});
    GamePlay::World::MatchCollectables maker;
    GamePlay::Entity* dropped = maker.Create(*CfgMgr::GetDropCfg(12), {0.0f, 0.0f, 0.0f});
    auto* item = dynamic_cast<GamePlay::CollectableItem*>(dropped);
    ASSERT_NE(item, nullptr);
    maker.SetItem(*item, 3001, 2);
    EXPECT_EQ(item->ID, 3001);
    EXPECT_EQ(item->Count, 2);
    auto* model = dynamic_cast<GamePlay::CollectableItemModel*>(item->model.get());
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->itemShown);

    CollectabledEXP* orb = Orb(14, V(2, 0));
    ASSERT_NE(orb, nullptr);
    // The address is noted before the call, so a model that was swapped for an item's would show
    // even if it looked alike.
    const auto* orbModel = orb->model.get();
    maker.SetItem(*orb, 3001, 2);
    EXPECT_EQ(orb->model.get(), orbModel);
}

TEST(Collectable, AnEntityIsTakenForAnOrbExactlyWhereADynamicCastWouldTakeIt)
{
    ObjectsArena arena({.spawns = {V(-8, 0), V(8, 0)}});
    GamePlay::Entity* orb = Orb(14, V(0, 0));
    GamePlay::Entity* item = CollectableCollsiion::Drop(*CfgMgr::GetDropCfg(12), {2.0f, 0.0f, 0.0f});
    GamePlay::Entity* hero = &arena.Hero(0);
    ASSERT_NE(orb, nullptr);
    ASSERT_NE(item, nullptr);
    // The list holds an orb, a different pickup, an entity that is no pickup and a null, which
    // must give null. The const and the non-const form are both tried.
    for (GamePlay::Entity* e : {orb, item, hero, static_cast<GamePlay::Entity*>(nullptr)})
    {
        EXPECT_EQ(CollectabledEXP::Of(e), dynamic_cast<CollectabledEXP*>(e));
        const GamePlay::Entity* c = e;
        EXPECT_EQ(CollectabledEXP::Of(c), dynamic_cast<const CollectabledEXP*>(c));
    }
    EXPECT_NE(CollectabledEXP::Of(orb), nullptr);
}

TEST(Collectable, APickupThatWentWithoutAnAnnouncementIsStillSafeToDisposeForWhoeverListsIt)
{
    // A crushed pickup announces nothing, so a drop rule still lists it and disposes it at the round's end.
    ObjectsArena arena({.spawns = {V(-8, 0), V(8, 0)}});
    CollectabledEXP* orb = Orb(14, V(0, 0));
    orb->FallInHazard();
    arena.Step(5);
    EXPECT_FALSE(orb->enable);
    // The orb has already gone, and its address is still good for this late call. The second
    // disposal must change nothing.
    orb->Dispose();
    EXPECT_FALSE(orb->enable);
}

TEST(Collectable, OnlyAnObstacleComingAtItCrushesIt)
{
    const std::string obstacles = R"(, "movingObstacles": [
        {"collider": {"name": "Slider", "position": [0, 0], "size": [1, 1]}, "positions": [[0, 0], [4, 0]]},
        {"collider": {"name": "Blade", "position": [0, 6], "size": [3, 0.3]}, "isRotatingObstacle": true}])";
    struct Case
    {
        const char* name;
        int obstacle;
        FixedVector2 velocity;
        bool crushed;
    };
    // The slider starts at the origin with the orb at (1, 0), so a velocity of (5, 0) comes at it
    // and (-5, 0) moves off. The blade reaches 1.5 to each side of (0, 6), so the orb at (1, 6)
    // lies in its sweep and is crushed although the blade's velocity is zero.
    const Case cases[] = {
        {"slides at it", 0, V(5, 0), true}, {"backs away", 0, V(-5, 0), false}, {"turns", 1, V(0, 0), true}};
    for (const Case& c : cases)
    {
        ObjectsArena arena({.level = LevelText(obstacles), .spawns = {V(-8, -8), V(8, -8)}});
        GamePlay::MovingObstacleLogic& o = *arena.Map().obstacles.at(static_cast<std::size_t>(c.obstacle));
        CollectabledEXP* orb = Orb(14, c.obstacle == 0 ? V(1, 0) : V(1, 6));
        // State and velocity are set by hand and no step runs before the contact, so the
        // obstacle's own movement can't overwrite them.
        o.movementState = GamePlay::MovingObstacle::MovementState::Moving;
        o.velocity = c.velocity;
        orb->OnTriggerEnter2D(o.collider->handle);
        EXPECT_EQ(!orb->enable, c.crushed) << c.name;
    }
}

}  // namespace
}  // namespace objects_test
