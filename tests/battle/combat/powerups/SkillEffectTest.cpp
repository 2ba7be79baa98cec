#include "engine/fixmath/FixedMath.h"

#include "battle/combat/powerups/SkillEffect.h"
#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleExtension.h"

#include <gtest/gtest.h>

#include <memory>

#include "PowerupFixture.h"

using namespace combat_test;
using namespace dm::engine::physics;

namespace
{

using namespace powerup_test;
using GamePlay::DiscSpawn;
using GamePlay::DiscType;
using GamePlay::ISkillDisc;
using GamePlay::SkillEffect;

struct Effects : ::testing::Test
{
    void SetUp() override
    {
        GamePlay::BattleContext::Current().Slot<GamePlay::SkillWorldSlot>().world = &world;
        disc.ownerActor = &hero;
    }
    void TearDown() override { GamePlay::BattleDefine::IsTeam(false); }

    PowerupArena arena;
    TestSkillWorld world;
    Hero& hero = arena.AddHero();
    TestDisc disc;
};

TEST_F(Effects, ACircleSeesAtMostSixtyFourColliders)
{
    for (int i = 0; i < 70; ++i)
    {
        arena.Add({Fixed::FromRatio(i % 10, 10), Fixed::FromRatio(i / 10, 10)});
    }
    arena.Sync();
    int seen = 0;
    SkillEffect::OverlapCircleActor(hero, {}, Fixed::FromInt(5), [&seen](Actor&) { ++seen; });
    EXPECT_EQ(seen, 64);
    // A query started from a callback gets a buffer of its own.
    int outer = 0;
    int inner = 0;
    SkillEffect::OverlapCircleActor(hero, {}, Fixed::FromInt(5),
                                    [&](Actor&)
                                    {
                                        ++outer;
                                        SkillEffect::OverlapCircleActor(hero, {}, Fixed::FromInt(5),
                                                                        [&inner](Actor&) { ++inner; });
                                    });
    EXPECT_EQ(outer, 64);
    EXPECT_EQ(inner, 64 * 64);
}

TEST_F(Effects, EnemiesMustBeHittableAndAliveTeammatesIncludeTheUserAndTheDead)
{
    GamePlay::BattleDefine::IsTeam(true);
    hero.Team = GamePlay::TeamType::Blue;
    Fighter& ally = arena.Add({Fixed::One(), Fixed::Zero()});
    ally.Team = GamePlay::TeamType::Blue;
    ally.HP(Fixed::Zero());
    Fighter& enemy = arena.Add({-Fixed::One(), Fixed::Zero()});
    enemy.Team = GamePlay::TeamType::Red;
    Fighter& dashing = arena.Add({Fixed::Zero(), Fixed::One()});
    dashing.Team = GamePlay::TeamType::Red;
    dashing.IsDashing(true);
    arena.Sync();
    std::vector<Actor*> enemies;
    SkillEffect::CircleCanHitEnemy(hero, Fixed::FromInt(3), [&enemies](Actor& a) { enemies.push_back(&a); });
    EXPECT_EQ(enemies, std::vector<Actor*>{&enemy});
    std::set<Actor*> friends;
    SkillEffect::CircleTeammate(hero, Fixed::FromInt(3), [&friends](Actor& a) { friends.insert(&a); });
    EXPECT_EQ(friends, (std::set<Actor*>{&hero, &ally}));
}

TEST_F(Effects, ASectorOfNinetyDegreesHitsTheHalfDiscInFront)
{
    hero.RotateSnapTo({Fixed::Zero(), Fixed::One()});
    Fighter& front = arena.Add({Fixed::One(), Fixed::One()}, 100);
    Fighter& side = arena.Add({Fixed::FromInt(2), F(0.05)}, 100);  // just in front of the side line
    Fighter& behind = arena.Add({Fixed::Zero(), -Fixed::FromInt(2)}, 100);
    Fighter& onTop = arena.Add({}, 100);
    arena.Sync();
    std::vector<Actor*> hit;
    SkillEffect::SectorDamage(hero, Fixed::FromInt(4), Fixed::FromInt(90), Fixed::FromInt(10),
                              DamageType::CounterDamage, DamegeSource::counterdamage,
                              [&hit](Actor& a) { hit.push_back(&a); });
    EXPECT_EQ(hit.size(), 3u);
    EXPECT_EQ(front.HP(), Fixed::FromInt(90));
    EXPECT_EQ(side.HP(), Fixed::FromInt(90));
    EXPECT_EQ(onTop.HP(), Fixed::FromInt(90));
    EXPECT_EQ(behind.HP(), Fixed::FromInt(100));
    EXPECT_EQ(front.taken.back().type, DamageType::CounterDamage);
}

TEST_F(Effects, AreaBuffsMeleeShareAndRefillsClamp)
{
    Fighter& enemy = arena.Add({Fixed::One(), Fixed::Zero()}, 100);
    arena.Sync();
    SkillEffect::CircleAddBuff(hero, Fixed::FromInt(2), BuffType::Stun, Fixed::FromInt(1));
    EXPECT_TRUE(enemy.HasBuff(BuffType::Stun));
    hero.property->Set(PropertyType::meleeDamage, Fixed::FromInt(40));
    arena.Buffs(enemy).ClearBuffs();
    SkillEffect::CircleMeleeDamage(hero, Fixed::FromInt(2), F(0.5), DamageType::DefaultDamage,
                                   DamegeSource::none);
    EXPECT_EQ(enemy.HP(), Fixed::FromInt(80));

    hero.property->Set(PropertyType::sp, Fixed::FromInt(50));
    hero.property->Set(PropertyType::ultimateSpLimit, Fixed::FromInt(100));
    hero.SP(Fixed::FromInt(10));
    SkillEffect::RuntrnSP(hero, Fixed::FromInt(100));
    EXPECT_EQ(hero.SP(), Fixed::FromInt(50));
    SkillEffect::RuntrnSP(hero, -Fixed::FromInt(100));
    EXPECT_EQ(hero.SP(), Fixed::Zero());
    SkillEffect::RuntrnRatioUSP(hero, F(0.25));
    EXPECT_EQ(hero.ultimateSP(), Fixed::FromInt(25));
    SkillEffect::RuntrnRatioUSP(hero, F(2));
    EXPECT_EQ(hero.ultimateSP(), Fixed::FromInt(100));
    hero.HP(Fixed::FromInt(50));
    SkillEffect::ReturnRatioHP(hero, F(0.25));
    EXPECT_EQ(hero.HP(), Fixed::FromInt(75));
    SkillEffect::ReturnRatioHP(hero, F(5));
    EXPECT_EQ(hero.HP(), Fixed::FromInt(100));
}

TEST_F(Effects, AForwardVolleyOfThreeWithTwoStreamsSpawnsThreeNowAndSixOverFourFrames)
{
    hero.skill_forwardParallelMulti = Fixed::FromInt(3);
    hero.skill_forwardOrderMulti = Fixed::FromInt(2);
    disc.kinds = {static_cast<int>(PowerupType::ForwardMulti), static_cast<int>(PowerupType::OrderMulti),
                  static_cast<int>(PowerupType::MultiDisc)};
    disc.at = {Fixed::FromInt(10), Fixed::Zero()};
    EXPECT_TRUE(SkillEffect::MultiDisc(disc));
    EXPECT_EQ(world.discs.size(), 3u);
    EXPECT_EQ(disc.recycled, 1);
    EXPECT_EQ(hero.parallel, 9);
    // Laid 2.25 apart across the throw, centred on the disc.
    const std::vector<float> xs = {12.25f, 10.0f, 7.75f};
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(world.discs[i].position.x, xs[i]);
        EXPECT_EQ(world.discs[i].kind, DiscType::Multi);
        EXPECT_EQ(world.discs[i].direction, disc.facing);
        EXPECT_FALSE(world.discs[i].powerups.count(static_cast<int>(PowerupType::ForwardMulti)));
        // Only the first keeps the burst.
        EXPECT_EQ(world.discs[i].powerups.count(static_cast<int>(PowerupType::MultiDisc)), i == 0 ? 1u : 0u);
    }
    arena.RunScheduled();
    EXPECT_EQ(world.discs.size(), 3u);
    arena.RunScheduled();
    EXPECT_EQ(world.discs.size(), 6u);
    arena.RunScheduled();
    arena.RunScheduled();
    EXPECT_EQ(world.discs.size(), 9u);
    for (const DiscSpawn& d : world.discs)
    {
        EXPECT_EQ(d.kind, DiscType::Multi);
    }
}

TEST_F(Effects, CrossBackAndObliqueVolleys)
{
    hero.skill_crossParallelMulti = Fixed::One();
    EXPECT_TRUE(SkillEffect::MultiDisc(disc));
    EXPECT_EQ(hero.parallel, 3);
    ASSERT_EQ(world.discs.size(), 3u);
    EXPECT_EQ(world.discs[0].direction, disc.right());
    EXPECT_EQ(world.discs[1].direction, -disc.right());
    EXPECT_EQ(world.discs[2].direction, disc.up());

    world.discs.clear();
    hero.skill_crossParallelMulti = Fixed::Zero();
    hero.skill_backParallelMulti = Fixed::FromInt(2);
    EXPECT_EQ(SkillEffect::CrossMultiDisc(disc), 2);
    ASSERT_EQ(world.discs.size(), 2u);
    EXPECT_FLOAT_EQ(world.discs[0].position.x - world.discs[1].position.x, 2.25f);
    EXPECT_EQ(world.discs[0].direction, -disc.up());

    world.discs.clear();
    hero.skill_backParallelMulti = Fixed::Zero();
    hero.skill_obliqueParallelMulti = F(1.5);
    EXPECT_EQ(SkillEffect::CrossMultiDisc(disc), 2);
    EXPECT_EQ(world.discs[0].direction, FixedVector2::Rotate(disc.up(), Fixed::FromInt(45)));
    EXPECT_EQ(world.discs[1].direction, FixedVector2::Rotate(disc.up(), Fixed::FromInt(-45)));

    // No volley powerup: the thrown disc flies on.
    world.discs.clear();
    hero.skill_obliqueParallelMulti = Fixed::Zero();
    disc.recycled = 0;
    EXPECT_FALSE(SkillEffect::MultiDisc(disc));
    EXPECT_EQ(disc.recycled, 0);
    EXPECT_EQ(hero.parallel, 0);
}

TEST_F(Effects, BurstsFanOutAndASingleBurstDiscFliesStraight)
{
    Fighter& target = arena.Add({Fixed::Zero(), Fixed::FromInt(3)});
    struct Case
    {
        int count;
        std::vector<double> headings;  // of the new discs' directions, degrees from +x
    };
    for (const Case& c : std::vector<Case>{{3, {0, 90, 180}}, {1, {90}}, {0, {}}})
    {
        world.discs.clear();
        disc.recycled = 0;
        hero.skill_MultiCount = Fixed::FromInt(c.count);
        SkillEffect::MultiDiscBurst(disc, target);
        ASSERT_EQ(world.discs.size(), c.headings.size()) << c.count;
        for (std::size_t i = 0; i < c.headings.size(); ++i)
        {
            const FixedVector2 d = world.discs[i].direction;
            const double heading = dm::engine::fixmath::Atan2(d.y, d.x).ToDouble() * 57.29578;
            EXPECT_NEAR(heading, c.headings[i], 1e-3) << c.count << " disc " << i;
            EXPECT_EQ(world.discs[i].kind, DiscType::Mini);
        }
        EXPECT_EQ(disc.recycled, c.count > 0 ? 1 : 0);
    }
    EXPECT_EQ(world.made.back()->deflected, std::vector<Actor*>{&target});
    EXPECT_EQ(world.casts, (std::vector<PowerupType>{PowerupType::MultiDisc, PowerupType::MultiDisc}));
}

TEST_F(Effects, AChainJumpsAtMostItsLimitAndStopsWithoutATarget)
{
    hero.skill_HitMultiMarblesCountLimit = Fixed::FromInt(3);
    hero.skill_HitMultiMarblesRange = Fixed::FromInt(5);
    Fighter& first = arena.Add({Fixed::FromInt(10), Fixed::Zero()});
    Fighter& second = arena.Add({Fixed::FromInt(13), Fixed::Zero()});
    arena.services.playerList = {&hero, &first, &second};
    for (int jumps = 0; jumps < 5; ++jumps)
    {
        SkillEffect::SpawnChain(hero, first, jumps, 7);
    }
    ASSERT_EQ(world.chains.size(), 3u);
    EXPECT_EQ(world.chains[0].jumps, 1);
    EXPECT_EQ(world.chains[2].jumps, 3);
    EXPECT_EQ(world.chains[0].direction, (FixedVector2{Fixed::One(), Fixed::Zero()}));
    EXPECT_EQ(world.started, 3);
    EXPECT_EQ(world.made[0]->deflected, std::vector<Actor*>{&first});
    // Nobody within range of the last one hit: no chain.
    world.chains.clear();
    second.TS_Position({Fixed::FromInt(40), Fixed::Zero()});
    SkillEffect::SpawnChain(hero, first, 0, 7);
    EXPECT_TRUE(world.chains.empty());
}

TEST_F(Effects, ADiscExplosionTakesItsKindFromTheOwnersPowerups)
{
    LoadSkillTables({{.id = 1, .levels = {101}, .type = "SlimeDisc"},
                     {.id = 2, .levels = {201}, .type = "FireDisc"},
                     {.id = 3, .levels = {301}, .type = "Toxic"}},
                    {{.id = 101, .fields = {20000}},
                     {.id = 201, .fields = {20000, 5000, 1000}},
                     {.id = 301, .fields = {20000, 1000, 5000, 30000}}});
    auto explode = [this](std::initializer_list<std::int32_t> series, DiscType kind)
    {
        PowerupArena::Skills(hero).ResetPowerups();
        for (const std::int32_t id : series)
        {
            PowerupArena::Skills(hero).AddSkill(id);
        }
        disc.kind = kind;
        SkillEffect::DiscExplosion(&disc);
        return world.explosions.back();
    };
    EXPECT_EQ(explode({2, 1}, DiscType::Normal), std::make_pair(2, false));
    EXPECT_EQ(explode({2, 3}, DiscType::Mini), std::make_pair(1, true));
    EXPECT_EQ(explode({3}, DiscType::Normal), std::make_pair(3, false));
    EXPECT_EQ(explode({}, DiscType::Multi), std::make_pair(0, true));
    EXPECT_FLOAT_EQ(world.explosionHeights.back(), -2.5f);
    EXPECT_EQ(disc.recycled, 4);
    SkillEffect::DiscExplosion(nullptr);
}

}  // namespace
