#include "battle/ai/AbilityMgr.h"
#include "battle/ai/Monster.h"
#include "battle/ai/MonsterBattle.h"
#include "battle/entity/DamageMaths.h"
#include "battle/player/Player.h"

#include <gtest/gtest.h>

#include <cmath>

#include "MonsterArena.h"

namespace monster_test
{
namespace
{

using dm::engine::fixmath::Fixed;
using GamePlay::Monster;

float DistanceToHero(const MonsterArena& arena, const Monster& monster)
{
    const auto a = arena.Hero().position();
    const auto b = monster.position();
    return std::hypot(a.x - b.x, a.y - b.y);
}

struct Fight
{
    int firstBite = -1;
    int deathStep = -1;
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
    arena.arena.Place(0, dm::engine::fixmath::FixedVector2::FromFloat({-6.0f, 0.0f}));
    Fight fight;
    Monster* slime = arena.Spawn(1, 1.0f, 0.0f);
    if (slime == nullptr)
    {
        ADD_FAILURE() << "no slime";
        return fight;
    }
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
    GamePlay::DamageMaths::TakeDamage(*slime, Fixed::FromInt(1000), GamePlay::DamageType::DefaultDamage,
                                      GamePlay::DamegeSource::melee, arena.Hero().guid, false);
    fight.deaths = arena.deaths;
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
    EXPECT_NE(first.deaths[0].find(" 100"), std::string::npos) << first.deaths[0];
    EXPECT_EQ(first.monstersLeft, 0u);

    const Fight second = RunFight();
    EXPECT_EQ(second.firstBite, first.firstBite);
    EXPECT_EQ(second.deaths, first.deaths);
    EXPECT_EQ(second.hash, first.hash);
}

}  // namespace
}  // namespace monster_test
