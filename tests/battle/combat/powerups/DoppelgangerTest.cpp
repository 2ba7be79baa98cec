#include "battle/combat/DamageExt.h"
#include "battle/combat/powerups/Doppelganger.h"

#include <gtest/gtest.h>

#include "PowerupFixture.h"

using namespace combat_test;
using namespace dm::engine::physics;

namespace
{

using namespace powerup_test;
using GamePlay::Doppelganger;

// probability, radius, lifetime, count limit, damage ratio, cooldown.
Holder Summoner(int countLimit)
{
    return Holder({{.id = 1, .levels = {101}, .type = "Doppelganger"}},
                  {{.id = 101, .fields = {1000000, 40000, 100000, countLimit * 10000, 5000, 10000}}},
                  [](Hero& hero) { hero.property->Set(PropertyType::throwDamage, Fixed::FromInt(60)); });
}

void LandHit(Hero& hero, Actor& enemy)
{
    hero.Send("AbilityTriggerType.OnHit", enemy.guid, DamegeSource::disc, DamageType::DefaultDamage,
              Fixed::One());
}

TEST(DoppelgangerPowerup, TheCountLimitDisposesTheOldestAndZeroHasNoLimit)
{
    struct Case
    {
        int limit;
        std::size_t live;
    };
    for (const Case& k : std::vector<Case>{{2, 2}, {0, 3}})
    {
        Holder h({{.id = 1, .levels = {101}, .type = "Doppelganger"}},
                 {{.id = 101, .fields = {1000000, 40000, 100000, k.limit * 10000, 5000, 10000}}});
        Fighter& enemy = h.arena.Add({Fixed::FromInt(30), Fixed::Zero()}, 1000);
        std::vector<Doppelganger*> made;
        for (int i = 0; i < 3; ++i)
        {
            LandHit(h.hero, enemy);
            made.push_back(Doppelganger::ClonesOf(h.hero).back());
        }
        const std::vector<Doppelganger*>& live = Doppelganger::ClonesOf(h.hero);
        ASSERT_EQ(live.size(), k.live) << "limit " << k.limit;
        EXPECT_EQ(live.back(), made[2]);
        EXPECT_EQ(made[0]->enable, k.limit == 0);
        // A clone's own hits go to the clone, whose hub the powerup does not hear.
        made[2]->Send("AbilityTriggerType.OnHit", enemy.guid, DamegeSource::disc, DamageType::DefaultDamage,
                      Fixed::One());
        EXPECT_EQ(Doppelganger::ClonesOf(h.hero).size(), k.live);
    }
}

TEST(DoppelgangerPowerup, SpawnPointsComeFromTheBattlesSeedAlone)
{
    const auto places = [](std::uint32_t seed)
    {
        LoadSkillTables({{.id = 1, .levels = {101}, .type = "Doppelganger"}},
                        {{.id = 101, .fields = {1000000, 40000, 100000, 0, 5000, 10000}}});
        PowerupArena arena(seed);
        Hero& hero = arena.AddHero({}, 1000);
        PowerupArena::Skills(hero).AddSkill(1);
        Fighter& enemy = arena.Add({Fixed::FromInt(30), Fixed::Zero()}, 1000);
        std::vector<FixedVector2> at;
        for (int i = 0; i < 4; ++i)
        {
            LandHit(hero, enemy);
            const FixedVector2 p = Doppelganger::ClonesOf(hero).back()->TS_Position();
            EXPECT_GE(p.Magnitude(), F(0.99));
            EXPECT_LE(p.Magnitude(), F(4.01));
            at.push_back(p);
        }
        return at;
    };
    const std::vector<FixedVector2> first = places(5);
    EXPECT_EQ(places(5), first);
    EXPECT_NE(places(6), first);
}

TEST(DoppelgangerClone, StepsOutOfEveryActorItWasPlacedOnInTurn)
{
    PowerupArena arena;
    Hero& hero = arena.AddHero({Fixed::FromInt(20), Fixed::Zero()}, 1000);
    arena.Add({F(0.5), Fixed::Zero()});
    arena.Add({Fixed::Zero(), F(0.5)});
    arena.Sync();
    auto& clone = arena.Adopt<Doppelganger>({});
    clone.Setup(hero, GamePlay::DoppelgangerType::Shooter, Fixed::FromInt(5), Fixed::One(),
                Fixed::FromInt(10));
    // Mirrored through the first, (−0.5, 0), then through the second from there.
    EXPECT_EQ(clone.TS_Position(), (FixedVector2{-Fixed::One(), -F(0.5)}));
}

TEST(DoppelgangerClone, ShootsTheNearestEnemyWithTheDamageOfItsSummoningNeverItsOwnHero)
{
    Holder h = Summoner(0);
    Fighter& enemy = h.arena.Add({Fixed::FromInt(5), Fixed::Zero()}, 1000);
    LandHit(h.hero, enemy);
    Doppelganger& clone = *Doppelganger::ClonesOf(h.hero).back();
    EXPECT_EQ(clone.property->throwDamage(), F(0.5) * Fixed::FromInt(60));
    h.hero.property->Set(PropertyType::throwDamage, Fixed::FromInt(200));
    EXPECT_EQ(clone.property->throwDamage(), F(0.5) * Fixed::FromInt(60));
    EXPECT_EQ(clone.Team, h.hero.Team);

    // Only its hero in reach: nothing; an enemy in reach: a bullet of the clone's toward it.
    ConstCfgTestPeer::Values().AutoThrowAimDistance = 8.0f;
    h.arena.services.playerList = {&h.hero, &enemy};
    enemy.TS_Position({Fixed::FromInt(90), Fixed::Zero()});
    h.arena.Sync();
    h.arena.Step(clone, 3);
    EXPECT_TRUE(h.arena.made.bullets.empty());
    enemy.TS_Position(clone.TS_Position() + FixedVector2{Fixed::FromInt(3), Fixed::Zero()});
    h.arena.Sync();
    h.arena.Step(clone, 1);
    ASSERT_EQ(h.arena.made.bullets.size(), 1u);
    const GamePlay::BulletSpawn& shot = h.arena.made.bullets[0];
    EXPECT_EQ(shot.owner, &clone);
    EXPECT_EQ(shot.equipmentID, 7);
    EXPECT_NEAR(shot.direction.x.ToDouble(), 1.0, 1e-3);
    // Its cooldown of 1 s holds the next.
    h.arena.Step(clone, 10);
    EXPECT_EQ(h.arena.made.bullets.size(), 1u);
    h.arena.Step(clone, 6);
    EXPECT_EQ(h.arena.made.bullets.size(), 2u);
}

TEST(DoppelgangerClone, GoesAtTheEndOfItsLifetime)
{
    Holder h = Summoner(0);
    Fighter& enemy = h.arena.Add({Fixed::FromInt(30), Fixed::Zero()}, 1000);
    LandHit(h.hero, enemy);
    Doppelganger& clone = *Doppelganger::ClonesOf(h.hero).back();
    h.arena.Step(clone, 149);
    EXPECT_TRUE(clone.enable);
    h.arena.Step(clone, 2);
    EXPECT_FALSE(clone.enable);
    EXPECT_TRUE(Doppelganger::ClonesOf(h.hero).empty());
}

}  // namespace
