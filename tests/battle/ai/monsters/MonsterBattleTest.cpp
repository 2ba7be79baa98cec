/*
 * Plays short battles between one hero and spawned monsters, each in a fresh arena, and judges
 * them by HP, positions and deaths after a number of steps. RunFight and RunBoss collect their
 * results in plain structs, so the same battle can be run twice and compared down to the state
 * hash. The hit tests first step past the monster's appearing phase, during which it can't be
 * hurt, and only then read the HP that the blow is measured against.
 */
#include "battle/ai/AbilityMgr.h"
#include "battle/ai/Monster.h"
#include "battle/ai/MonsterBattle.h"
#include "battle/ai/MonsterDamageCollider.h"
#include "battle/ai/MonsterServices.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/DamageMaths.h"
#include "battle/level/CellManager.h"
#include "battle/player/InputMgr.h"
#include "battle/player/Player.h"
#include "battle/player/PlayerWorld.h"
#include "battle/world/GameWorld.h"

#include "tests/battle/ai/monsters/MonsterArena.h"
#include "tests/battle/ai/scenario/BotLevels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace monster_test
{
namespace
{

using dm::engine::fixmath::Fixed;
using GamePlay::Monster;

// Measures on the ground plane only; z is left out.
float DistanceToHero(const MonsterArena& arena, const Monster& monster)
{
    const auto a = arena.Hero().position();
    const auto b = monster.position();
    return std::hypot(a.x - b.x, a.y - b.y);
}

struct Fight
{
    // Counts loop steps from 0, so -1 is free to mean that the hero was never bitten.
    int firstBite = -1;
    int deathStep = -1;
    // Starts far above distances on the field, so the first step's min replaces it.
    float closest = 1e9f;
    Fixed heroHpAfterBites;
    std::uint64_t hash = 0;
    std::vector<std::string> deaths;
    std::size_t monstersLeft = 0;
};

// A slime walks from the far side of the field to the standing hero, bites it, is killed by it and
// goes, its loot rolled once.
Fight RunFight()
{
    MonsterArena arena;
    // Hero and slime start 7 apart, so coming within 1.5 proves that the slime walked.
    arena.arena.Place(0, dm::engine::fixmath::FixedVector2::FromFloat({-6.0f, 0.0f}));
    Fight fight;
    Monster* slime = arena.Spawn(1, 1.0f, 0.0f);
    if (slime == nullptr)
    {
        // An ASSERT macro can't be used in a function that returns a value. The failure is
        // recorded here, and the untouched firstBite of -1 then stops the test at its first
        // assertion.
        ADD_FAILURE() << "no slime";
        return fight;
    }
    // Read before the first step, so a later drop below it marks the first bite.
    const Fixed full = arena.Hero().HP();
    for (int step = 0; step < 400 && fight.firstBite < 0; ++step)
    {
        arena.Step();
        fight.closest = std::min(fight.closest, DistanceToHero(arena, *slime));
        if (arena.Hero().HP() < full)
        {
            fight.firstBite = step;
        }
    }
    arena.Step(40);
    fight.heroHpAfterBites = arena.Hero().HP();
    // 1000 is well over the slime's 300 HP, so this single call kills it, with the hero's guid
    // given as the source.
    GamePlay::DamageMaths::TakeDamage(*slime, Fixed::FromInt(1000), GamePlay::DamageType::DefaultDamage,
                                      GamePlay::DamegeSource::melee, arena.Hero().guid, false);
    fight.deaths = arena.deaths;
    // Leaves time for the dead slime to be taken off the list and for a wrongly repeated death
    // event to show up. The deaths, the count and the hash are therefore read after these steps.
    arena.Step(60);
    fight.deaths = arena.deaths;
    fight.monstersLeft = arena.MonsterCount();
    fight.hash = arena.Hash();
    return fight;
}

TEST(MonsterFight, ASlimeChasesBitesDiesAndDropsOnceAndTheBattleReplays)
{
    const Fight first = RunFight();
    ASSERT_GE(first.firstBite, 0) << "the slime never bit (closest " << first.closest << ")";
    EXPECT_LT(first.closest, 1.5f);
    EXPECT_LT(first.heroHpAfterBites, Fixed::FromInt(100));
    ASSERT_EQ(first.deaths.size(), 1u);
    // Sent while the monster is dead and still listed, with the loot of its row (item 1001 and more).
    EXPECT_EQ(first.deaths[0].find("alive"), std::string::npos) << first.deaths[0];
    EXPECT_NE(first.deaths[0].find("listed"), std::string::npos) << first.deaths[0];
    // The leading space ties the match to the start of a number, as in " 1001x2", and not to a
    // count, which follows an x.
    EXPECT_NE(first.deaths[0].find(" 100"), std::string::npos) << first.deaths[0];
    EXPECT_EQ(first.monstersLeft, 0u);

    // Death lines carry the rolled loot, so comparing them checks the loot draws as well as the
    // course of the fight.
    const Fight second = RunFight();
    EXPECT_EQ(second.firstBite, first.firstBite);
    EXPECT_EQ(second.deaths, first.deaths);
    EXPECT_EQ(second.hash, first.hash);
}

// A monster is an actor like any other: its enemy's fire under it sets it burning.
TEST(MonsterFight, ASlimeOnItsHerosFireCatchesFire)
{
    MonsterArena arena;
    arena.arena.Place(0, dm::engine::fixmath::FixedVector2::FromFloat({-6.0f, 0.0f}));
    GamePlay::Player& hero = arena.Hero();
    // The burn values are set on the hero before the cell is registered, as the hero is passed as
    // the cell's owner.
    hero.skill_FireBuffDuration = Fixed::FromInt(2);
    hero.skill_FireBuffInterval = Fixed::Half();
    hero.skill_FireDamage = Fixed::FromInt(5);
    Monster* slime = arena.Spawn(1, 3.0f, 0.0f, false);
    ASSERT_NE(slime, nullptr);
    // The fire is centred on the slime's own spawn point, 9 away from the hero.
    GamePlay::CellManager::Instance().RegisterCell(GamePlay::CellManager::CellType::Fire, {3.0f, 0.0f},
                                                   100.0f, &hero, false);
    arena.Step(2);
    EXPECT_TRUE(GamePlay::BattleExtension::HasBuff(*slime, GamePlay::BuffType::OnFire));
}

// A wall stands between the slime and the hero: it goes round the wall's south end to reach and bite.
TEST(MonsterFight, ASlimeWalksRoundAWallToItsHero)
{
    auto def = MonsterArena::DefaultDef();
    def.levelText = bot_test::LaneLevel();
    MonsterArena arena(def);
    arena.arena.Place(0, dm::engine::fixmath::FixedVector2::FromFloat({-3.0f, 2.0f}));
    Monster* slime = arena.Spawn(1, 3.0f, 2.0f);
    ASSERT_NE(slime, nullptr);
    const Fixed full = arena.Hero().HP();
    // Starts above the spawn height of y = 2, so min follows the southernmost point of the walk.
    float lowest = 10.0f;
    int bitten = -1;
    for (int step = 0; step < 500 && bitten < 0; ++step)
    {
        arena.Step();
        lowest = std::min(lowest, slime->position().y);
        if (arena.Hero().HP() < full)
        {
            bitten = step;
        }
    }
    EXPECT_GE(bitten, 0) << "closest " << DistanceToHero(arena, *slime);
    // Both start at y = 2, so a straight path would stay near that line; only a detour to the
    // south gets this low.
    EXPECT_LT(lowest, -2.5f) << "the way leads past the wall's end at y = -3";
}

// A hero swings at a slime beside it: the strike hurts once per contact, and not while the slime dashes.
TEST(MonsterHits, AHeroSwingHurtsASlimeOnceAndNeverMidDash)
{
    struct Case
    {
        bool dashing;
        Fixed lost;
    };
    // Each case gets its own arena, so damage and timing from the first can't leak into the
    // second.
    for (const Case c : {Case{false, Fixed::FromInt(20)}, Case{true, Fixed::Zero()}})
    {
        MonsterArena arena;
        GamePlay::Player& hero = arena.Hero();
        arena.arena.Place(0, dm::engine::fixmath::FixedVector2::FromFloat({-2.0f, 0.0f}));
        Monster* slime = arena.Spawn(1, -1.0f, 0.0f);
        ASSERT_NE(slime, nullptr);
        // Still appearing: nothing hurts it.
        hero.RotateSnapTo({Fixed::One(), Fixed::Zero()});
        // The swing goes through the input, as a player's would, and plays out over the following
        // steps.
        hero.playerInput->Record(GamePlay::PlayerInputType::Attack, true);
        arena.Step(8);
        EXPECT_EQ(slime->HP(), Fixed::FromInt(300));
        arena.Step(30);
        // Taken after 38 steps in all, once the slime can be hurt; both checks below measure from
        // this value.
        const Fixed before = slime->HP();
        if (c.dashing)
        {
            slime->last_rotation = {Fixed::Zero(), Fixed::One()};
            // Started just before the swing, so that the blow arrives while the dash is still
            // running.
            slime->Dash(Fixed::FromInt(1), Fixed::Zero(), GamePlay::CFEase::None);
        }
        hero.RotateSnapTo({Fixed::One(), Fixed::Zero()});
        hero.playerInput->Record(GamePlay::PlayerInputType::Attack, true);
        arena.Step(3);
        EXPECT_EQ(before - slime->HP(), c.lost) << (c.dashing ? "dashing" : "standing");
        // Steps on while the swing may still touch the slime. From 300 HP the standing case reads
        // 280 at both checks; a second hit in the same contact would make the loss 40.
        arena.Step(3);
        EXPECT_EQ(before - slime->HP(), c.lost) << "one swing, one hit";
    }
}

// The same swing across a wall and in the open beside it: the wall stops the hit.
TEST(MonsterHits, NoSwingHurtsASlimeThroughAWall)
{
    struct Case
    {
        float y;
        bool hurt;
    };
    // At y = 2 the wall lies between the two, while y = -4.2 is south of its end at y = -3. The
    // distance of 1.8 is the same, so the wall alone decides the outcome.
    for (const Case c : {Case{2.0f, false}, Case{-4.2f, true}})
    {
        auto def = MonsterArena::DefaultDef();
        def.levelText = bot_test::LaneLevel();
        MonsterArena arena(def);
        GamePlay::Player& hero = arena.Hero();
        arena.arena.Place(0, dm::engine::fixmath::FixedVector2::FromFloat({-0.9f, c.y}));
        Monster* slime = arena.Spawn(1, 0.9f, c.y);
        ASSERT_NE(slime, nullptr);
        arena.Step(38);
        // The slime may have walked during the 38 steps, so both are put back on their marks
        // before the swing.
        arena.arena.Place(0, dm::engine::fixmath::FixedVector2::FromFloat({-0.9f, c.y}));
        slime->position({0.9f, c.y, slime->position().z});
        // The position was written directly, so the body is brought into line before the next step
        // tests for contacts.
        slime->SyncBody();
        const Fixed before = slime->HP();
        hero.RotateSnapTo({Fixed::One(), Fixed::Zero()});
        hero.playerInput->Record(GamePlay::PlayerInputType::Attack, true);
        arena.Step(4);
        EXPECT_EQ(slime->HP() < before, c.hurt) << "y " << c.y;
    }
}

// A thrown disc as the hit trigger reads it.
class FakeDisc : public GamePlay::IDiscContact
{
public:
    // Keeps only a plain pointer to the owner, which must outlive the disc.
    FakeDisc(Kind kind, GamePlay::Actor* owner) : kind_(kind), owner_(owner) {}
    int hits = 0;
    Kind kind() const override { return kind_; }
    GamePlay::Actor* owner() const override { return owner_; }
    bool colliderEnabled() const override { return true; }
    Fixed damageRate() const override { return Fixed::One(); }
    GamePlay::DiscHit HitOf() const override
    {
        // The playerDisc flag is true whatever the kind, so the cases differ through kind() and
        // the owner's team alone.
        return {.owner = owner_, .playerDisc = true, .hitCount = hits};
    }
    void CountHit() override { ++hits; }

private:
    Kind kind_;
    GamePlay::Actor* owner_;
};

// A disc flies into a slime: a hero's own disc hurts it, any other kind counts its hit for nothing, and
// a disc of the slime's own team does neither.
TEST(MonsterHits, DiscsHurtByTheirKindAndSpareTheirOwnSide)
{
    using Kind = GamePlay::IDiscContact::Kind;
    struct Case
    {
        Kind kind;
        bool sameTeam;
        bool hurt;
        int hits;
    };
    for (const Case c : {Case{Kind::PlayerDisc, false, true, 1}, Case{Kind::Other, false, false, 1},
                         Case{Kind::PlayerDisc, true, false, 0}})
    {
        MonsterArena arena;
        GamePlay::Player& hero = arena.Hero();
        // The hero stands over 13 away, so the fake disc is what reaches the slime in this test.
        arena.arena.Place(0, dm::engine::fixmath::FixedVector2::FromFloat({-9.0f, 4.5f}));
        Monster* slime = arena.Spawn(1, 3.0f, -2.0f);
        ASSERT_NE(slime, nullptr);
        arena.Step(40);
        if (c.sameTeam)
        {
            // The disc belongs to the hero, so moving the hero to the slime's team makes it a
            // friendly disc.
            hero.Team = slime->Team;
        }
        FakeDisc disc(c.kind, &hero);
        auto& physics = arena.arena.World().Physics();
        // The disc's body is created on the slime's spawn point, so the slime must still be close
        // to it after the 40 steps.
        const auto body =
            physics.CreateBody({.type = dm::engine::physics::BodyType::Dynamic, .position = {3.0f, -2.0f}});
        const auto collider = physics.AddCollider(
            body, {.radius = 0.2f, .layer = GamePlay::PlayerWorld::Layers().projectile, .isTrigger = true});
        // Links the bare trigger collider to the fake disc; other handles give null. The lambda
        // holds references to locals of this pass.
        GamePlay::MonsterServices::Current().discOf = [&](dm::engine::physics::ColliderHandle h)
        { return h == collider ? static_cast<GamePlay::IDiscContact*>(&disc) : nullptr; };
        const Fixed before = slime->HP();
        // The overlap may last several steps, yet the count must stay at 1.
        arena.Step(3);
        EXPECT_EQ(slime->HP() < before, c.hurt);
        EXPECT_EQ(disc.hits, c.hits) << "one hit a contact";
        // Unhooked before the disc and the collider handle go out of scope, as the lambda refers
        // to both.
        GamePlay::MonsterServices::Current().discOf = {};
        physics.DestroyBody(body);
    }
}

// The hero's own thrown disc flies into a slime and hurts it once.
TEST(MonsterHits, AHerosThrownDiscHurtsASlime)
{
    MonsterArena arena;
    GamePlay::Player& hero = arena.Hero();
    arena.arena.Place(0, dm::engine::fixmath::FixedVector2::FromFloat({-4.0f, -3.0f}));
    Monster* slime = arena.Spawn(1, -1.0f, -3.0f);
    ASSERT_NE(slime, nullptr);
    arena.Step(38);
    // Puts the hero back on the slime's row, since the throw flies due east along y = -3.
    arena.arena.Place(0, dm::engine::fixmath::FixedVector2::FromFloat({-4.0f, -3.0f}));
    const Fixed before = slime->HP();
    const dm::engine::fixmath::FixedVector2 east{Fixed::One(), Fixed::Zero()};
    hero.RotateSnapTo(east);
    // Launched by a direct call instead of a recorded input, so the flight begins at once.
    hero.LaunchDisc(hero.DiscLaunchPoint(), east);
    ASSERT_NE(hero.lastDisc(), nullptr);
    arena.Step(10);
    EXPECT_EQ(before - slime->HP(), Fixed::FromInt(30)) << "the hero's throwDamage, once";
}

struct BossFight
{
    Fixed startHp;
    int summonStep = -1;
    int slamStep = -1;
    // Heights are negative in the air, so the minimum is the peak of the jump; 0 is the ground.
    float lowest = 0.0f;
    std::size_t children = 0;
    std::size_t monsters = 0;
    bool firstChildrenKilled = false;
    std::uint64_t hash = 0;
};

// The slime king summons two slimes around itself, walks up to the hero and slams it with a jump; its
// next summon kills the slimes of the first.
BossFight RunBoss()
{
    MonsterArena arena;
    arena.arena.Place(0, dm::engine::fixmath::FixedVector2::FromFloat({-6.0f, 0.0f}));
    BossFight fight;
    Monster* boss = arena.Spawn(2, 1.0f, 0.0f);
    if (boss == nullptr)
    {
        ADD_FAILURE() << "no boss";
        return fight;
    }
    fight.startHp = boss->HP();
    // A copy of the first summons. Its actor pointers are only compared later and never followed,
    // because those slimes may be gone by then.
    std::vector<std::pair<GamePlay::Actor*, std::int64_t>> first;
    // The slam's shards and the goo hurt too: a sturdier hero lives to see the second summon.
    arena.Hero().HP(Fixed::FromInt(1000));
    // Read back after the raise, so a loss is measured from the hero's new HP.
    const Fixed full = arena.Hero().HP();
    // Runs all 260 steps without leaving early, so that the whole jump is seen after the slam has
    // been noted.
    for (int step = 0; step < 260; ++step)
    {
        arena.Step();
        // Latches once, on the first step with both children present; the monster count of 3 is
        // then the king and its two slimes.
        if (fight.summonStep < 0 && boss->children.size() == 2)
        {
            fight.summonStep = step;
            first = boss->children;
            fight.children = boss->children.size();
            fight.monsters = arena.MonsterCount();
        }
        fight.lowest = std::min(fight.lowest, boss->height.ToFloat());
        if (fight.slamStep < 0 && arena.Hero().HP() < full)
        {
            fight.slamStep = step;
        }
    }
    // The second summon, 12 s after the first, kills the first two.
    arena.Step(60);
    // Two children again, but without the first of the old pair, means that the summons were
    // replaced. The empty check comes first, as first[0] needs a summon to have happened.
    fight.firstChildrenKilled =
        !first.empty() && boss->children.size() == 2 &&
        std::find(boss->children.begin(), boss->children.end(), first[0]) == boss->children.end();
    fight.hash = arena.Hash();
    return fight;
}

TEST(MonsterBoss, TheSlimeKingSummonsSlamsWithAJumpAndReplacesItsSummons)
{
    const BossFight first = RunBoss();
    EXPECT_EQ(first.startHp, Fixed::FromInt(4500)) << "the row's 3000 HP times its placement's 1.5";
    ASSERT_GE(first.summonStep, 0);
    EXPECT_EQ(first.children, 2u);
    EXPECT_EQ(first.monsters, 3u);
    // Also rejects a slam that never came: summonStep is at least 0 here, and slamStep would still
    // be -1.
    ASSERT_GT(first.slamStep, first.summonStep);
    EXPECT_LT(first.lowest, -0.5f) << "the slam is a jump: heights are negative in the air";
    EXPECT_TRUE(first.firstChildrenKilled);

    const BossFight second = RunBoss();
    EXPECT_EQ(second.summonStep, first.summonStep);
    EXPECT_EQ(second.slamStep, first.slamStep);
    EXPECT_EQ(second.hash, first.hash);
}

}  // namespace
}  // namespace monster_test
