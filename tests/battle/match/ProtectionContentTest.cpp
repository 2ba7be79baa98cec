#include "battle/ai/Monster.h"
#include "battle/ai/MonsterBattle.h"
#include "battle/entity/BattleBus.h"
#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleExtension.h"
#include "battle/match/LocalMatch.h"
#include "battle/world/BattleHooks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "LocalPlay.h"
#include "MatchFixture.h"

namespace match_test
{
namespace
{

using GamePlay::BuffType;
using GamePlay::Monster;
using GamePlay::World::LocalMatchDef;

// What the sample chapter's boss does with one protection buff, step by step, as `drakmoor battle
// --match Breakthrough --seed 1` plays it.
struct BuffRun
{
    int starts = 0;
    int ends = 0;
    // Checked on every step the boss carried the buff (true while every step held) and on every step after
    // it ended (the state it left behind).
    bool heldWhileOn = true;
    bool heldAfter = true;
    // The boss's deaths as the level's rules hear them, and the steps its feint lasted.
    int bossDeaths = 0;
    int feintSteps = 0;
    bool ended = false;
};

// The boss's deaths are heard for as long as its battle lasts (a slot of the battle, gone with it).
struct DeathWatch
{
    explicit DeathWatch(GamePlay::BattleContext&) {}
    std::optional<GamePlay::BusSubscription> deaths;
};

BuffRun WatchTheBoss(BuffType type, const std::function<bool(Monster&)>& whileOn,
                     const std::function<bool(Monster&)>& after)
{
    BuffRun run;
    std::map<std::int64_t, bool> carried;
    LocalMatchDef def{.match = MatchDefinition::Breakthrough, .seed = 1};
    def.installers.push_back(
        [&](GamePlay::BattleContext& context)
        {
            context.Slot<GamePlay::World::BattleHooks>().Add(
                GamePlay::World::BattleHook::PreStep, 90, "test.protection",
                [&]
                {
                    auto& deaths = GamePlay::BattleContext::Current().Slot<DeathWatch>().deaths;
                    if (!deaths)
                    {
                        deaths.emplace(GamePlay::BattleContext::Current(),
                                       GamePlay::BattleBus::Current().Register<GamePlay::Actor*>(
                                           GamePlay::BattleConst::MONSTER_DEATH,
                                           [&run](GamePlay::Actor* dead)
                                           {
                                               const auto* monster = dynamic_cast<Monster*>(dead);
                                               run.bossDeaths +=
                                                   monster != nullptr && monster->monsterType() ==
                                                                             GamePlay::MonsterType::Boss
                                                       ? 1
                                                       : 0;
                                           }));
                    }
                    for (Monster* monster : GamePlay::MonsterBattle::Current().monsters())
                    {
                        if (monster == nullptr || monster->monsterType() != GamePlay::MonsterType::Boss)
                        {
                            continue;
                        }
                        const bool on = monster->HasBuff(type);
                        bool& was = carried[monster->guid];
                        run.starts += on && !was ? 1 : 0;
                        run.ends += !on && was ? 1 : 0;
                        if (on)
                        {
                            run.heldWhileOn = run.heldWhileOn && whileOn(*monster);
                            run.feintSteps += type == BuffType::FeignDeath ? 1 : 0;
                        }
                        else if (was)
                        {
                            run.heldAfter = run.heldAfter && after(*monster);
                        }
                        was = on;
                    }
                });
        });
    const auto result = PlayLocal(def);
    EXPECT_TRUE(result.error.empty()) << result.error;
    run.ended = result.ended;
    return run;
}

// The king's slam is a charge nothing stops: a stun is refused on every step of it.
TEST(ProtectionContent, TheBossSlamsUnstoppable)
{
    const std::function<bool(Monster&)> refusesStun = [](Monster& king)
    {
        return GamePlay::BattleExtension::AddBuff(king, BuffType::Stun, Fixed::FromFloat(0.01f), nullptr, 0,
                                                  {}) == nullptr;
    };
    const BuffRun run = WatchTheBoss(BuffType::Unstoppable, refusesStun, [](Monster&) { return true; });
    EXPECT_TRUE(run.ended);
    EXPECT_GE(run.starts, 1);
    EXPECT_EQ(run.ends, run.starts);
    EXPECT_TRUE(run.heldWhileOn) << "a stun was taken mid-charge";
}

// The king leaps out of reach: a ghost while it is in the air (drawn so, and no hit lands), itself again
// when it lands.
TEST(ProtectionContent, TheBossIsAGhostInTheAirOfItsSlam)
{
    const BuffRun run = WatchTheBoss(
        BuffType::Ghost, [](Monster& king) { return king.IsGhost() && !king.canBeHit(); },
        [](Monster& king) { return !king.IsGhost(); });
    EXPECT_TRUE(run.ended);
    EXPECT_GE(run.starts, 1);
    EXPECT_EQ(run.ends, run.starts);
    EXPECT_TRUE(run.heldWhileOn);
    EXPECT_TRUE(run.heldAfter);
}

// The king burrows while it calls its slimes: hidden and out of reach under the ground, back in sight
// when the call is over.
TEST(ProtectionContent, TheBossBurrowsWhileItSummons)
{
    const BuffRun run = WatchTheBoss(
        BuffType::Drill, [](Monster& king) { return !king.IsVisble() && !king.canBeHit(); },
        [](Monster& king) { return king.IsVisble() || !king.isAlive(); });
    EXPECT_TRUE(run.ended);
    EXPECT_GE(run.starts, 1);
    EXPECT_EQ(run.ends, run.starts);
    EXPECT_TRUE(run.heldWhileOn);
    EXPECT_TRUE(run.heldAfter);
}

// The king plays dead when it falls: out of hit points yet counted alive for the feint's 1.5 s, where a
// further hit takes nothing, and the level hears of its death once, when the feint ends.
TEST(ProtectionContent, TheBossFeignsDeathBeforeItDies)
{
    const BuffRun run = WatchTheBoss(
        BuffType::FeignDeath,
        [](Monster& king)
        {
            const bool hit =
                king.BeHit(GamePlay::DamegeSource::explosion,
                           {.type = GamePlay::DamageType::DefaultDamage, .value = Fixed::FromInt(50)}, 0);
            return king.HP() <= Fixed::Zero() && king.isAlive() && !hit && king.HasBuff(BuffType::FeignDeath);
        },
        [](Monster& king) { return !king.isAlive(); });
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.starts, 1);
    EXPECT_EQ(run.ends, 1);
    EXPECT_TRUE(run.heldWhileOn);
    EXPECT_TRUE(run.heldAfter);
    EXPECT_EQ(run.bossDeaths, 1);
    EXPECT_NEAR(run.feintSteps, 1.5 * 15, 2);
}

}  // namespace
}  // namespace match_test
