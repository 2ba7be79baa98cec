/*
 * Runs areas, totems, traps, snowstorms and spikes through a small battle and checks when they
 * strike, whom they hit, what they change and when they go. A test fills a data record with Init
 * and Param, hands it to a spawned area through Install and steps the arena at 1/15 s a step.
 * Plain areas are watched through a probe that writes its attacks into a log owned by the test,
 * while the later tests read the object's or the hero's own state. The tests of totem hits call
 * the trigger handler themselves, so no disc has to fly there.
 */
#include "engine/physics/PhysicsWorld.h"

#include "battle/entity/BattleExtension.h"
#include "battle/level/LevelLayers.h"
#include "battle/objects/Area.h"
#include "battle/objects/AreaKinds.h"
#include "battle/objects/MapObjectServices.h"
#include "battle/player/Player.h"
#include "battle/player/PlayerDisc.h"
#include "battle/player/ProjectilePool.h"
#include "battle/player/SimpleDisc.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"

#include "tests/battle/objects/support/ObjectsArena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace objects_test
{
namespace
{

using GamePlay::Actor;
using GamePlay::Area;
using GamePlay::AreaData;
namespace AreaTeam = GamePlay::AreaTeam;
using GamePlay::BuffType;

// What probe areas did; kept by the test, since a disposed area goes at the end of its step.
struct AreaLog
{
    // Step numbers start at 1, because Battle::Step raises the counter before it steps the arena.
    std::vector<int> attacks;
    std::vector<std::vector<std::int64_t>> hit;
    int step = 0;
};

// An area that notes the step of each attack and whom it hit.
class ProbeArea : public Area
{
public:
    AreaLog* log = nullptr;

    // Notes the step and the targets first and then passes on to Area::Execute, so the attack
    // still has its normal effect; without that last call the log would fill while the battle
    // stayed unchanged.
    void Execute() override
    {
        log->attacks.push_back(log->step);
        std::vector<std::int64_t> who;
        for (std::size_t i = 0; i < tramplerCount(); ++i)
        {
            who.push_back(trampler(i)->guid);
        }
        // The targets come in query order; sorting lets a test compare them with a fixed list of
        // guids.
        std::sort(who.begin(), who.end());
        log->hit.push_back(who);
        Area::Execute();
    }
};

// The buffs an actor is given, as asked.
class BuffLog : public GamePlay::IBuffQuery
{
public:
    struct Added
    {
        BuffType type;
        Fixed duration;
        GamePlay::BuffParam param;
    };
    std::vector<Added> added;
    // The answer is no whatever was added before, so an earlier buff can't change what is asked
    // for next; the log is the one trace a buff leaves.
    bool HasBuff(BuffType) const override { return false; }
    void RemoveBuff(BuffType) override {}
    GamePlay::IBuff* AddBuff(BuffType type, Fixed duration, Actor*, int, GamePlay::BuffParam data) override
    {
        added.push_back({type, duration, std::move(data)});
        return nullptr;
    }
};

// An arena plus the log its probes write to. A new Battle starts the step count at zero, which is
// why the table tests build one for each case.
struct Battle
{
    explicit Battle(int heroes = 2, bool teams = false, std::vector<FixedVector2> spawns = {V(0, 0), V(1, 0)})
        : arena({.heroes = heroes, .teams = teams, .spawns = std::move(spawns)})
    {
    }

    template <class T = ProbeArea>
    T* Spawn(FixedVector2 at = V(0, 0))
    {
        T* area = Area::Spawn<T>("Area", {at.x.ToFloat(), at.y.ToFloat(), 0.0f});
        // Other area types have no log member, so for them this branch has to be dropped at
        // compile time; a plain if would not compile.
        if constexpr (std::is_same_v<T, ProbeArea>)
        {
            area->log = &log;
        }
        return area;
    }
    void Step(int n = 1)
    {
        for (int i = 0; i < n; ++i)
        {
            ++log.step;
            arena.Step();
        }
    }
    bool Live(const Area* a) const
    {
        // Compares addresses without looking into the area, so the question can also be put for
        // one that has already been disposed.
        const auto& live = BattleManager::instance()->activeAreas;
        return std::find(live.begin(), live.end(), a) != live.end();
    }

    ObjectsArena arena;
    AreaLog log;
};

// Init takes the radius, duration, interval and value in that order, so this is a flat change of
// hp with no duration or interval. A positive value takes hit points. Tests that need an interval,
// an attack count or team flags add them to the record afterwards.
std::shared_ptr<AreaData> Damage(Actor* caster, float radius, float value)
{
    auto r = AreaData::Get();
    r->Init(caster, F(radius), Fixed::Zero(), Fixed::Zero(), F(value), PropertyType::hp, 0);
    return r;
}

struct TimingCase
{
    const char* name;
    float place;
    float interval;
    float delay;
    bool afterPlace;
    int count;
    std::vector<int> attacks;  // steps with an attack in the first 12
};

TEST(Area, AttacksFollowItsPlaceDelayIntervalAndAttackDelay)
{
    // 0.2 s is three steps, and the step that ends one phase already counts for the next. In the
    // third row placing ends in step 3 and the interval covers steps 3 to 5, so the first attack
    // falls in step 5, not 6; the next interval covers 6 to 8. In the fourth row the area arms in
    // step 3 and strikes in 5, then arms in 8 and strikes in 10. A count of zero sets no limit on
    // the attacks.
    const TimingCase cases[] = {
        {"attack at placement, once", 0.0f, 0.0f, 0.0f, true, 1, {1}},
        {"no interval never arms", 0.0f, 0.0f, 0.0f, false, 0, {}},
        {"placed for 0.2 s, then every 0.2 s", 0.2f, 0.2f, 0.0f, false, 0, {5, 8, 11}},
        {"armed every 0.2 s, striking 0.2 s after", 0.0f, 0.2f, 0.2f, false, 0, {5, 10}},
        {"two attacks then done", 0.0f, 0.2f, 0.0f, false, 2, {3, 6}},
    };
    for (const TimingCase& c : cases)
    {
        Battle b;
        ProbeArea* area = b.Spawn();
        auto r = Damage(&b.arena.Hero(0), 3.0f, 1.0f);
        // Damage leaves the interval at zero, so it is set here, before Install hands the record
        // over.
        r->interval = F(c.interval);
        r->Param(F(c.place), Fixed::FromInt(c.count), F(c.delay), Fixed::Zero(), c.afterPlace,
                 AreaTeam::ENEMY);
        area->Install(r);
        b.Step(12);
        EXPECT_EQ(b.log.attacks, c.attacks) << c.name;
    }
}

TEST(Area, TheLastCountedAttackEndsItAfterItsAnimationsAndNoSooner)
{
    Battle b;
    ProbeArea* area = b.Spawn();
    auto r = Damage(&b.arena.Hero(0), 3.0f, 5.0f);
    r->Param(Fixed::Zero(), Fixed::One(), Fixed::Zero(), Fixed::Zero(), true, AreaTeam::ENEMY);
    area->Install(r);
    b.Step();
    // The last counted attack has already taken the area out of action, yet it stays listed until
    // its animations are over.
    EXPECT_EQ(area->_state, Area::TrapStateEnum::None);
    EXPECT_TRUE(b.Live(area)) << "the template's 0.5 s of animations still run";
    // Ten more steps are 0.67 s, longer than the 0.5 s of animations; the attack count checked
    // below must not have grown in the meantime.
    b.Step(10);
    EXPECT_FALSE(b.Live(area));
    EXPECT_EQ(b.log.attacks.size(), 1u);
}

TEST(Area, ADeferredDisposalNeverEndsALaterInstallOfTheSameArea)
{
    Battle b;
    ProbeArea* area = b.Spawn();
    auto r = Damage(&b.arena.Hero(0), 3.0f, 5.0f);
    r->Param(Fixed::Zero(), Fixed::One(), Fixed::Zero(), Fixed::Zero(), true, AreaTeam::ENEMY);
    area->Install(r);
    b.Step();
    // The first install has made its one attack and its disposal is pending. Twelve steps are 0.8
    // s, past the 0.5 s after which that disposal falls due, so one that still applied to the new
    // install would remove the area here.
    area->Install(Damage(&b.arena.Hero(0), 3.0f, 5.0f));
    b.Step(12);
    EXPECT_TRUE(b.Live(area));
}

TEST(Area, TeamFlagsPickTargetsByTheirSideToTheCaster)
{
    struct Case
    {
        std::int32_t team;
        std::vector<std::int64_t> hit;
    };
    // Guids run on from kFirstGuid in hero order, so hero i has g + i.
    const std::int64_t g = ObjectsArena::kFirstGuid;
    // Heroes 0 and 2 are on team 1, hero 1 on team 2; hero 0 places the area over all three.
    const Case cases[] = {{AreaTeam::ENEMY, {g + 1}},
                          {AreaTeam::FRIEND, {g, g + 2}},
                          {AreaTeam::ALL, {g, g + 1, g + 2}},
                          {AreaTeam::NEUTRAL, {}}};
    for (const Case& c : cases)
    {
        Battle b(3, true, {V(0, 0), V(1, 0), V(0, 1)});
        ProbeArea* area = b.Spawn();
        auto r = Damage(&b.arena.Hero(0), 3.0f, 1.0f);
        r->Param(Fixed::Zero(), Fixed::One(), Fixed::Zero(), Fixed::Zero(), true, c.team);
        area->Install(r);
        b.Step();
        // An attack is logged even when it finds nobody: the NEUTRAL case has one entry holding an
        // empty list, so hit[0] exists in all four cases.
        ASSERT_EQ(b.log.hit.size(), 1u);
        EXPECT_EQ(b.log.hit[0], c.hit) << "team flags " << c.team;
    }
}

TEST(Area, ATargetCountTakesOnlyTheFirstOfTheQuery)
{
    Battle b(5, false, {V(0, 0), V(0.5f, 0), V(-0.5f, 0), V(0, 0.5f), V(0, -0.5f)});
    ProbeArea* area = b.Spawn();
    auto r = Damage(nullptr, 3.0f, 1.0f);
    // The fourth argument caps the number of targets. Five heroes stand within the radius of 3, so
    // a cap of 2 leaves three of them out; a zero here, as in the other tests, means no cap.
    r->Param(Fixed::Zero(), Fixed::One(), Fixed::Zero(), Fixed::FromInt(2), true, AreaTeam::ALL);
    area->Install(r);
    b.Step();
    ASSERT_EQ(b.log.hit.size(), 1u);
    EXPECT_EQ(b.log.hit[0].size(), 2u);
}

TEST(Area, DamageGoesThroughTheDamageRoadAndAHealIsCappedAtTheMissingHp)
{
    Battle b;
    GamePlay::Player& target = b.arena.Hero(1);
    ProbeArea* area = b.Spawn(V(1, 0));
    area->Install(Damage(&b.arena.Hero(0), 0.6f, 12.0f));
    // The record is completed after Install this time, through the area's own pointer. No step has
    // run in between, so the first attack already finds the count and the team flags, and 100 HP
    // less 12 leaves 88.
    area->data->Param(Fixed::Zero(), Fixed::One(), Fixed::Zero(), Fixed::Zero(), true, AreaTeam::ENEMY);
    b.Step();
    EXPECT_EQ(target.HP(), Fixed::FromInt(88));

    struct Heal
    {
        float hp;
        float healed;
    };
    // Half of the 100 maximum HP would be 50, but at 70 HP just 30 are missing, so the hero ends
    // at 100. At full HP nothing is missing and nothing is added.
    for (const Heal h : {Heal{70.0f, 30.0f}, Heal{100.0f, 0.0f}})
    {
        target.HP(F(h.hp));
        ProbeArea* heal = b.Spawn(V(1, 0));
        auto r = AreaData::Get();
        // −0.5 of the maximum HP, at most what is missing.
        r->Init(&b.arena.Hero(0), F(0.6f), Fixed::Zero(), Fixed::Zero(), F(-0.5f), PropertyType::hp, 1);
        r->Param(Fixed::Zero(), Fixed::One(), Fixed::Zero(), Fixed::Zero(), true, AreaTeam::ALL);
        heal->Install(r);
        b.Step();
        EXPECT_EQ(target.HP(), F(h.hp + h.healed)) << "at " << h.hp;
    }
}

TEST(Area, MovementMarkersPushOutPullInOrStay)
{
    struct Case
    {
        FixedVector2 marker;
        FixedVector2 expected;
    };
    // The hero stands at (1, 0) from the area's centre, so away from the centre is (1, 0) and
    // towards it is (-1, 0). The markers (1, 1) and (-1, -1) are replaced by these directions,
    // while (0, 1) reaches the hero as it was given.
    const Case cases[] = {{V(1, 1), V(1, 0)}, {V(-1, -1), V(-1, 0)}, {V(0, 1), V(0, 1)}};
    for (const Case& c : cases)
    {
        Battle b;
        BuffLog buffs;
        // The hero's own buff component is kept and put back after the step: the log is a local
        // that goes before the battle does, and the hero must not be left pointing at it.
        GamePlay::IBuffQuery* real = b.arena.Hero(1).buffComp;
        b.arena.Hero(1).buffComp = &buffs;
        ProbeArea* area = b.Spawn(V(0, 0));
        auto r = Damage(&b.arena.Hero(0), 3.0f, 0.0f);
        r->Param(Fixed::Zero(), Fixed::One(), Fixed::Zero(), Fixed::Zero(), true, AreaTeam::ENEMY);
        r->buffs.push_back({BuffType::Movement, Fixed::FromInt(1), {{c.marker}, {}}});
        r->buffs.push_back({BuffType::None, Fixed::FromInt(1), {}});
        area->Install(r);
        b.Step();
        b.arena.Hero(1).buffComp = real;
        ASSERT_EQ(buffs.added.size(), 1u) << "the None record is skipped";
        EXPECT_EQ(buffs.added[0].type, BuffType::Movement);
        EXPECT_EQ(buffs.added[0].param.vector2datas.at(0), c.expected);
    }
}

TEST(Area, AStatisticChangeLastsWhileTheAreaDoes)
{
    Battle b;
    GamePlay::Player& target = b.arena.Hero(1);
    const Fixed before = GamePlay::BattleExtension::GetProperty(target, PropertyType::walkSpeed);
    ProbeArea* area = b.Spawn(V(1, 0));
    auto r = AreaData::Get();
    // The area lasts 1 s and strikes every 0.2 s, so ten steps hold attacks in steps 3, 6 and 9.
    // Each adds 0.5, which makes 1.5 in all: for walk speed a positive value is a gain, whereas
    // for hp it is damage.
    r->Init(&b.arena.Hero(0), F(0.6f), F(1.0f), F(0.2f), F(0.5f), PropertyType::walkSpeed, 0);
    r->Param(Fixed::Zero(), Fixed::Zero(), Fixed::Zero(), Fixed::Zero(), false, AreaTeam::ENEMY);
    area->Install(r);
    b.Step(10);
    EXPECT_EQ(b.log.attacks.size(), 3u);
    EXPECT_EQ(GamePlay::BattleExtension::GetProperty(target, PropertyType::walkSpeed),
              before + F(0.5f) * Fixed::FromInt(3));
    // Sixteen steps are 1.07 s, past the duration of 1 s; the three additions must all be taken
    // back, not just the last.
    b.Step(6);
    EXPECT_FALSE(b.Live(area));
    EXPECT_EQ(GamePlay::BattleExtension::GetProperty(target, PropertyType::walkSpeed), before);
}

TEST(Area, TheRoundCleanUpDisposesEveryArea)
{
    Battle b;
    ProbeArea* first = b.Spawn();
    ProbeArea* second = b.Spawn();
    first->Install(Damage(nullptr, 1.0f, 1.0f));
    second->Install(Damage(nullptr, 1.0f, 1.0f));
    // No step follows, so both areas must leave the active list within this call.
    BattleManager::instance()->CleanAreas();
    EXPECT_FALSE(b.Live(first));
    EXPECT_FALSE(b.Live(second));
}

// Totems.

std::shared_ptr<GamePlay::TotemData> TotemRecord(Actor* caster, float hp, float atk)
{
    // A totem that lasts without a time limit and gives its friends a tenth of their maximum HP
    // every 0.5 s within 2 units. hp is what the totem itself can take, and atk is the share of a
    // hero's melee damage that it grants as a bonus.
    auto r = AreaData::Get<GamePlay::TotemData>();
    r->Init(caster, F(2.0f), Fixed::Zero(), F(0.5f), F(-0.1f), PropertyType::hp, 1);
    r->Param(Fixed::Zero(), Fixed::Zero(), Fixed::Zero(), Fixed::Zero(), false, AreaTeam::FRIEND);
    r->hp = F(hp);
    r->atk = F(atk);
    return r;
}

// Makes a bare trigger circle on the projectile layer, with no disc object behind it. The real
// lookup would have no thrower to find for it, so the test that uses it supplies the owner itself.
dm::engine::physics::ColliderHandle ProjectileAt(ObjectsArena& arena, FixedVector2 at)
{
    auto& physics = arena.World().Physics();
    const auto body = physics.CreateBody(
        {.type = dm::engine::physics::BodyType::Kinematic, .position = {at.x.ToFloat(), at.y.ToFloat()}});
    return physics.AddCollider(body, {.shape = dm::engine::physics::ShapeKind::Circle,
                                      .radius = 0.2f,
                                      .layer = GamePlay::LayerNumber(physics, "Projectile"),
                                      .isTrigger = true});
}

TEST(Totem, OnlyAnEnemysDiscPastObstaclesTakesItsHitPoints)
{
    // Team 1: heroes 0 and 2; team 2: hero 1. Hero 0's totem; each disc comes from one of them.
    const std::string wall =
        R"(, {"name": "Wall", "layer": "Obstacle", "tag": "Obstacle", "position": [3, 0], "size": [0.4, 4]})";
    // The wall covers x from 2.8 to 3.2 and y from -2 to 2. Seen from the totem at the origin, a
    // disc at (1, 0) is in the open and one at (4, 0) is behind the wall.
    ObjectsArena arena({.heroes = 3,
                        .teams = true,
                        .level = LevelText({}, wall),
                        .spawns = {V(-6, 0), V(-6, 3), V(-6, -3)}});
    auto* totem = Area::Spawn<GamePlay::Totem>("Totem", {0.0f, 0.0f, 0.0f});
    totem->Install(TotemRecord(&arena.Hero(0), 100.0f, 0.0f));
    arena.Step();
    Actor* thrower = nullptr;
    // The owner lookup is replaced by one that reads thrower by reference, so assigning thrower
    // before a contact decides whose disc it is, and the same collider can serve for several
    // heroes.
    arena.Context().Slot<GamePlay::MapObjectServices>().projectileOwner = [&](auto) { return thrower; };
    const auto near = ProjectileAt(arena, V(1, 0));
    const auto behind = ProjectileAt(arena, V(4, 0));
    // Brings the newly made bodies' positions into the physics before contacts are tried, since no
    // step runs after they are created.
    arena.World().Physics().SyncTransforms();
    const Fixed throwDamage =
        GamePlay::BattleExtension::GetProperty(arena.Hero(1), PropertyType::throwDamage);

    thrower = &arena.Hero(0);
    totem->OnTriggerEnter2D(near);
    thrower = &arena.Hero(2);
    totem->OnTriggerEnter2D(near);
    EXPECT_EQ(totem->HP, Fixed::FromInt(100)) << "its caster's and an ally's discs take nothing";
    thrower = &arena.Hero(1);
    totem->OnTriggerEnter2D(behind);
    EXPECT_EQ(totem->HP, Fixed::FromInt(100)) << "a disc behind the wall takes nothing";
    // The same collider was refused twice above for its throwers; this contact must still count,
    // so a refusal may not use a collider up.
    totem->OnTriggerEnter2D(near);
    EXPECT_EQ(totem->HP, Fixed::FromInt(100) - throwDamage);
}

TEST(Totem, OnlyAHerosDiscCountsNotAnotherProjectileOfTheSameThrower)
{
    // Team 1: heroes 0 and 2; team 2: hero 1. The real discs answer who threw them.
    ObjectsArena arena({.heroes = 3, .teams = true, .spawns = {V(-6, 0), V(-6, 4), V(-6, -4)}});
    auto* totem = Area::Spawn<GamePlay::Totem>("Totem", {0.0f, 0.0f, 0.0f});
    totem->Install(TotemRecord(&arena.Hero(0), 100.0f, 0.0f));
    arena.Step();
    auto& pool = arena.Context().Slot<GamePlay::ProjectilePool>();
    const auto rotation = dm::engine::fixmath::FixedQuaternion::Identity();
    auto* ally = pool.Spawn<::PlayerDisc>({1.0f, 0.0f, 0.0f}, rotation);
    auto* enemy = pool.Spawn<::PlayerDisc>({1.0f, 0.5f, 0.0f}, rotation);
    auto* plain = pool.Spawn<GamePlay::SimpleDisc>({1.0f, -0.5f, 0.0f}, rotation);
    ASSERT_TRUE(ally != nullptr && enemy != nullptr && plain != nullptr);
    ally->owner(&arena.Hero(2));
    enemy->owner(&arena.Hero(1));
    plain->owner(&arena.Hero(1));
    arena.World().Physics().SyncTransforms();
    const auto& services = GamePlay::MapObjectServices::Current();
    // Both projectiles are traced to the same enemy, so when the plain one takes nothing below,
    // the reason is its kind and not its thrower.
    EXPECT_EQ(services.ProjectileOwner(enemy->projectileCollider), &arena.Hero(1));
    EXPECT_EQ(services.ProjectileOwner(plain->projectileCollider), &arena.Hero(1));

    totem->OnTriggerEnter2D(ally->projectileCollider);
    totem->OnTriggerEnter2D(plain->projectileCollider);
    EXPECT_EQ(totem->HP, Fixed::FromInt(100));
    totem->OnTriggerEnter2D(enemy->projectileCollider);
    EXPECT_EQ(totem->HP, Fixed::FromInt(100) - GamePlay::BattleExtension::GetProperty(
                                                   arena.Hero(1), PropertyType::throwDamage));
}

// The installer tells the totems whose disc it is: the thrower behind a real disc of the pool, the hero
// behind its own part collider.
TEST(Totem, ARealDiscIsTheThrowersAndAStrikeTheStrikers)
{
    ObjectsArena arena({.heroes = 2, .teams = true, .spawns = {V(-6, 0), V(6, 0)}});
    auto* totem = Area::Spawn<GamePlay::Totem>("Totem", {0.0f, 0.0f, 0.0f});
    totem->Install(TotemRecord(&arena.Hero(0), 100.0f, 0.0f));
    arena.Step();
    auto& services = GamePlay::MapObjectServices::Current();
    auto* disc = arena.Context().Slot<GamePlay::ProjectilePool>().Spawn<PlayerDisc>(
        {1.0f, 0.0f, 0.0f}, dm::engine::fixmath::FixedQuaternion::Identity());
    ASSERT_NE(disc, nullptr);
    disc->owner(&arena.Hero(1));
    disc->SyncBody();
    EXPECT_EQ(services.ProjectileOwner(disc->projectileCollider), &arena.Hero(1));
    // A hero's melee collider names the hero itself, and an empty handle names nobody instead of
    // failing.
    EXPECT_EQ(services.ProjectileOwner(arena.Hero(0).meleeCollider), &arena.Hero(0));
    EXPECT_EQ(services.ProjectileOwner({}), nullptr);

    totem->OnTriggerEnter2D(disc->projectileCollider);
    EXPECT_EQ(totem->HP, Fixed::FromInt(100) - GamePlay::BattleExtension::GetProperty(
                                                   arena.Hero(1), PropertyType::throwDamage));
    disc->GameObjectRecycle(true);
}

TEST(Totem, AHeroLeavingLosesExactlyTheBonusItGot)
{
    ObjectsArena arena({.heroes = 2, .teams = true, .spawns = {V(0, 0), V(8, 0)}});
    GamePlay::Player& ally = arena.Hero(0);
    const Fixed melee = GamePlay::BattleExtension::GetProperty(ally, PropertyType::meleeDamage);
    const Fixed thrown = GamePlay::BattleExtension::GetProperty(ally, PropertyType::throwDamage);
    auto* totem = Area::Spawn<GamePlay::Totem>("Totem", {0.0f, 0.0f, 0.0f});
    totem->Install(TotemRecord(&ally, 100.0f, 0.5f));
    arena.Step(2);
    // The bonus is half the melee damage, added to both statistics. A hero with 10 melee and 8
    // throw damage would stand at 15 and 13, not at 15 and 12.
    EXPECT_EQ(GamePlay::BattleExtension::GetProperty(ally, PropertyType::meleeDamage),
              melee + melee * F(0.5f));
    EXPECT_EQ(GamePlay::BattleExtension::GetProperty(ally, PropertyType::throwDamage),
              thrown + melee * F(0.5f))
        << "both bonuses are the melee-based value";
    // Its melee damage changes while it stands inside; leaving takes back only the bonus.
    GamePlay::BattleExtension::AddProperty(ally, PropertyType::meleeDamage, Fixed::FromInt(7));
    arena.Place(0, V(6, 0));
    arena.Step();
    // With the same numbers, melee is 10 + 5 + 7 = 22 before leaving and must fall by the 5 it was
    // given, to 17. Working the bonus out again from the current 22 would take off 11.
    EXPECT_EQ(GamePlay::BattleExtension::GetProperty(ally, PropertyType::meleeDamage),
              melee + Fixed::FromInt(7));
    EXPECT_EQ(GamePlay::BattleExtension::GetProperty(ally, PropertyType::throwDamage), thrown);
    EXPECT_EQ(totem->BoostedCount(), 0u);
}

// Traps, snowstorms, spikes.

TEST(Trap, HidesFromOpponentsUntilTriggeredAndAlwaysShowsToItsOwnSide)
{
    for (const bool ownSide : {false, true})
    {
        // Hero 0 is the local player; the trap is hero 0's (own side) or hero 1's.
        ObjectsArena arena({.heroes = 2, .spawns = {V(-8, 0), V(8, 0)}});
        auto* trap = Area::Spawn<GamePlay::Trap>("Trap", {0.0f, 0.0f, 0.0f});
        auto r = AreaData::Get<GamePlay::TrapData>();
        r->Init(&arena.Hero(ownSide ? 0 : 1), F(1.5f), Fixed::Zero(), Fixed::Zero(), F(10.0f),
                PropertyType::hp, 0);
        r->Param(F(0.2f), Fixed::One(), Fixed::Zero(), Fixed::Zero(), false, AreaTeam::ALL);
        // With no discover radius, coming near can't uncover the trap, so the model showing at the
        // end is down to the trigger.
        r->discoverRadius = Fixed::Zero();
        r->triggerRadius = F(1.0f);
        trap->Install(r);
        arena.Step(4);
        EXPECT_EQ(trap->ModelShown(), ownSide) << (ownSide ? "own side" : "opponent");
        // This is false in both runs, even where the owner's side sees the model, so it can't
        // stand in for ModelShown.
        EXPECT_FALSE(trap->IsVisable());
        // It is the other hero who walks in, 0.5 from the centre and within the trigger radius of
        // 1. The four steps before have covered the 0.2 s of placing.
        arena.Place(ownSide ? 1 : 0, V(0.5f, 0));
        arena.Step();
        EXPECT_TRUE(trap->ModelShown()) << "shown once triggered";
    }
}

TEST(Snowstorm, GivesItsBuffEachTimeAHeroHasStoodInsideForTheStandingTime)
{
    ObjectsArena arena({.heroes = 2, .spawns = {V(0, 0), V(8, 0)}});
    BuffLog buffs;
    GamePlay::Player& hero = arena.Hero(0);
    GamePlay::IBuffQuery* real = hero.buffComp;
    hero.buffComp = &buffs;
    auto* storm = Area::Spawn<GamePlay::Snowstorm>("Snowstorm", {0.0f, 0.0f, 0.0f});
    auto r = AreaData::Get<GamePlay::SnowstormData>();
    r->Init(&arena.Hero(1), F(2.0f), Fixed::Zero(), Fixed::Zero(), Fixed::Zero(), PropertyType::hp, 0);
    r->standingTimer = F(2.0f);
    r->standingBuff = GamePlay::AreaBuffParam{BuffType::Freeze, F(1.0f), {}};
    storm->Install(r);
    arena.Step(30);  // 2 s of steps: the 30th reaches 2.0000001
    EXPECT_EQ(buffs.added.size(), 1u);
    arena.Step(30);
    EXPECT_EQ(buffs.added.size(), 2u);
    // Out at 1.9 s and back: the count restarts.
    arena.Step(28);
    arena.Place(0, V(6, 0));
    // The hero has to be outside during a step for the storm to notice; placing it out and back
    // without one would leave the count running.
    arena.Step();
    arena.Place(0, V(0, 0));
    // 29 steps are 1.93 s, just short of the standing time. Had the 28 steps from before still
    // counted, the third buff would have come after two of these.
    arena.Step(29);
    EXPECT_EQ(buffs.added.size(), 2u);
    arena.Step();
    EXPECT_EQ(buffs.added.size(), 3u);
    hero.buffComp = real;
}

TEST(Spikes, MoveBySpeedTimesTheStepSquaredOnlyWhileRunning)
{
    ObjectsArena arena({.heroes = 2, .spawns = {V(-8, 0), V(8, 0)}});
    auto* spikes = Area::Spawn<GamePlay::Spikes>("Spikes", {0.0f, 0.0f, 0.0f});
    auto r = AreaData::Get<GamePlay::SpikeData>();
    r->Init(&arena.Hero(0), F(0.5f), Fixed::Zero(), Fixed::Zero(), F(5.0f), PropertyType::hp, 0);
    r->Param(F(0.2f), Fixed::Zero(), Fixed::Zero(), Fixed::Zero(), false, AreaTeam::ENEMY);
    r->length = F(2.0f);
    r->speed = F(15.0f);
    r->direction = {0.0f, 1.0f, 0.0f};
    spikes->Install(r);
    // Two steps are 0.13 s of the 0.2 s of placing. The third step finishes placing and already
    // moves the spikes.
    arena.Step(2);
    EXPECT_EQ(spikes->TS_Position(), V(0, 0)) << "still being placed";
    arena.Step();
    const Fixed step = Fixed::FromFloat(0.06666667f);
    // The step length enters twice: 15 · 0.0667 · 0.0667 gives about 0.067 units, where speed
    // times time alone would give a whole unit.
    EXPECT_NEAR(spikes->TS_Position().y.ToFloat(), (F(15.0f) * step * step).ToFloat(), 1e-5f);
}

}  // namespace
}  // namespace objects_test
