#include "battle/ai/BotServices.h"
#include "battle/ai/PlayerAI.h"
#include "battle/ai/PlayerAIStates.h"
#include "battle/entity/BattleDefine.h"
#include "battle/entity/EEventData.h"
#include "battle/level/LevelManager.h"
#include "battle/level/LevelObjects.h"
#include "battle/match/MatchBotsInstall.h"
#include "battle/player/InputMgr.h"
#include "battle/player/Player.h"
#include "battle/player/PlayerDisc.h"
#include "battle/player/ProjectilePool.h"
#include "battle/world/BattleManager.h"
#include "battle/world/WorldParts.h"

#include "tests/battle/ai/scenario/BotLevels.h"
#include "tests/battle/ai/scenario/BrainBench.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{

using AIStateEnum::AIState;
using AIStateEnum::DesirableType;
using AIStateEnum::ThreatType;
using bot_scenario::BrainBench;
using dm::engine::fixmath::Fixed;
using GamePlay::BotTarget;

AIState StateOf(const GamePlay::PlayerAI& brain)
{
    const auto* state = brain.fsm->Current();
    return state != nullptr ? state->Kind() : AIState::Dead;
}

// The brain's choice from what it sees: one bench per case, the bot is hero 1.
TEST(BotBrain, ChoosesItsStateFromWhatItSees)
{
    struct Case
    {
        std::string name;
        std::function<void(BrainBench&)> setup;
        AIState expected;
        // The hero (by index) the bot must target, or -1 for the pickup, -2 for none.
        int target;
    };
    const std::vector<Case> cases = {
        {"flees at low HP from a ready opponent beside it",
         [](BrainBench& b)
         {
             b.Put(0, -9, 4);
             b.Put(1, 0, 0, 1, 0);
             b.Put(2, 2, 0, -1, 0);
             b.Hero(1).HP(Fixed::FromInt(10));
             b.ThrowNotReady(1);
         },
         AIState::Fleeing, 2},
        {"chases the weaker of two opponents",
         [](BrainBench& b)
         {
             b.Put(1, 0, 0, 1, 0);
             b.Put(2, 3, 1);
             b.Put(0, 3, -1);
             b.Hero(0).HP(Fixed::FromInt(20));
         },
         AIState::Attacking, 0},
        {"collects experience while nobody is near",
         [](BrainBench& b)
         {
             b.Put(0, -9, 4);
             b.Put(1, 0, 0, 1, 0);
             b.Put(2, 9, -4);
             GamePlay::Entity* orb = &b.Thing(2, 0);
             b.Arena().Context().Slot<GamePlay::BotServices>().expPickups =
                 [orb](std::span<GamePlay::BotPickup> out)
             {
                 out[0] = {orb, 10.0f};
                 return std::size_t{1};
             };
         },
         AIState::Collecting, -1},
        {"collects nothing once only its own side stands",
         [](BrainBench& b)
         {
             b.Put(1, 0, 0, 1, 0);
             b.Hero(0).HP(Fixed::Zero());
             b.Hero(2).HP(Fixed::Zero());
             GamePlay::Entity* orb = &b.Thing(2, 0);
             b.Arena().Context().Slot<GamePlay::BotServices>().expPickups =
                 [orb](std::span<GamePlay::BotPickup> out)
             {
                 out[0] = {orb, 10.0f};
                 return std::size_t{1};
             };
         },
         AIState::Wandering, -2},
        {"keeps wandering while it gets its bearings",
         [](BrainBench& b)
         {
             b.Put(1, 0, 0, 1, 0);
             b.Put(2, 3, 1);
             b.Put(0, 3, -1);
             b.Hero(0).HP(Fixed::FromInt(20));
             b.Brain(1).gettingBearingsTimer = 0.5f;
         },
         AIState::Wandering, -2},
    };
    for (const Case& c : cases)
    {
        BrainBench bench;
        c.setup(bench);
        GamePlay::PlayerAI& bot = bench.Brain(1);
        bot.stateChangeReluctance = 0.7f;
        bench.Think(1);
        EXPECT_EQ(StateOf(bot), c.expected) << c.name;
        if (c.target >= 0 && c.expected == AIState::Fleeing)
        {
            // The flight target follows the threat only sometimes; the threat is always the one scored.
            EXPECT_EQ(bot.threatTarget, BotTarget::Of(&bench.Hero(c.target))) << c.name;
        }
        else if (c.target >= 0)
        {
            EXPECT_EQ(bot.targetObject, BotTarget::Of(&bench.Hero(c.target))) << c.name;
            EXPECT_EQ(bot.victimTarget, &bench.Hero(c.target)) << c.name;
        }
        else if (c.target == -1)
        {
            EXPECT_FALSE(bot.targetObject.Hero()) << c.name;
            EXPECT_TRUE(bot.targetObject.IsThere()) << c.name;
        }
    }
}

TEST(BotBrain, StrictComparisonsLetNoTieWin)
{
    BrainBench bench;
    GamePlay::PlayerAI& bot = bench.Brain(1);
    bot.desireTarget = BotTarget::Of(&bench.Thing(5, 0));
    bot.victimTarget = &bench.Hero(2);
    bot.bestDesireSoFar = bot.bestVictimSoFar = 1.0f;
    bot.bestThreatSoFar = 0.2f;
    bot.ambientInterestLevel = 0.5f;
    bot.stateChangeReluctance = 0.3f;
    bot.fsm->EnterState<GamePlay::AiIdle>();
    bot.ConsiderChangingState();
    // Neither the desire nor the victim wins; the ambient interest beats the reluctance.
    EXPECT_EQ(StateOf(bot), AIState::Wandering);

    bot.fsm->EnterState<GamePlay::AiIdle>();
    bot.stateChangeReluctance = 0.5f;
    bot.ConsiderChangingState();
    EXPECT_EQ(StateOf(bot), AIState::Idle);
}

TEST(BotBrain, ThreatScoresOfFireAndExplosivesFollowDistanceAndFacing)
{
    BrainBench bench;
    GamePlay::PlayerAI& bot = bench.Brain(1);
    bench.Put(1, -8.5f, 0, 1, 0);
    const float diag = std::sqrt(20.0f * 20.0f + 10.0f * 10.0f);
    struct Case
    {
        float x;
        float y;
        ThreatType type;
        float expected;
    };
    const std::vector<Case> cases = {
        // A fire a quarter diagonal behind weighs 0.5 × 1, straight ahead nothing, farther nothing.
        {-8.5f - diag / 4.0f + 0.001f, 0.0f, ThreatType::Fire, 0.5f},
        {-8.5f + diag / 4.0f - 0.001f, 0.0f, ThreatType::Fire, 0.0f},
        {-8.5f - diag / 4.0f - 0.05f, 0.0f, ThreatType::Fire, 0.0f},
        // An explosive in sight is six times as nervous below 17.
        {8.4f, 0.0f, ThreatType::Explosive, 6.0f},
        {8.5f, 0.0f, ThreatType::Explosive, 1.0f},
    };
    for (const Case& c : cases)
    {
        const BotTarget thing = BotTarget::Of(&bench.Thing(c.x, c.y));
        EXPECT_NEAR(bot.GetInterestOfThreat(thing, c.type), c.expected, 0.01f)
            << c.x << " " << static_cast<int>(c.type);
    }
}

TEST(BotBrain, ADisarmedBotOrAHeroItCannotHurtScoresNoVictim)
{
    const std::string noMods =
        R"([{"ID": 2, "botDifficulty": "medium", "inputDelay": [0.5], "actionDelay": [1.0],
                                   "scanDelay": [1.0], "attackVictimMod": [], "assaultedThreatMod": []}])";
    BrainBench bench(3, {.difficulty = 2, .tables = {{"AIDifficult.json", noMods}}});
    GamePlay::PlayerAI& bot = bench.Brain(1);
    bench.Put(1, 0, 0, 1, 0);
    bench.Put(2, 2, 0);
    // An empty hit table scores 0 instead of indexing before its start.
    EXPECT_EQ(bot.GetInterestOfVictim(&bench.Hero(2)), 0.0f);
    EXPECT_EQ(bot.GetInterestOfThreat(BotTarget::Of(&bench.Hero(2)), ThreatType::Player), 0.0f);
    EXPECT_EQ(bot.GetInterestOfVictim(nullptr), 0.0f);

    BrainBench armed;
    GamePlay::PlayerAI& other = armed.Brain(1);
    armed.Put(1, 0, 0, 1, 0);
    armed.Put(2, 2, 0);
    EXPECT_GT(other.GetInterestOfVictim(&armed.Hero(2)), 0.0f);
    armed.Hero(1).IsDisarmed(true);
    EXPECT_EQ(other.GetInterestOfVictim(&armed.Hero(2)), 0.0f);
    // A bot whose best damage is 0 cannot count the hits a victim takes: 0, no division by zero.
    armed.Hero(1).IsDisarmed(false);
    armed.Hero(1).property->Set(PropertyType::meleeDamage, Fixed::Zero());
    armed.Hero(1).property->Set(PropertyType::throwDamage, Fixed::Zero());
    EXPECT_EQ(other.GetInterestOfVictim(&armed.Hero(2)), 0.0f);
}

// A scan reads the bot's own hit points, damage and throw readiness once for all it scores: the next scan
// reads them again.
TEST(BotBrain, EachScanScoresWithTheBotsOwnHitPointsAndDamageOfThatScan)
{
    BrainBench bench;
    GamePlay::PlayerAI& bot = bench.Brain(1);
    bench.Put(0, -9, 4);
    bench.Put(1, 0, 0, 1, 0);
    bench.Put(2, 2, 0, -1, 0);
    const BotTarget rival = BotTarget::Of(&bench.Hero(2));
    bot.ScanPointsOfInterest();
    const float threatBefore = bot.bestThreatSoFar;
    const float victimBefore = bot.bestVictimSoFar;
    EXPECT_EQ(threatBefore, bot.GetInterestOfThreat(rival, ThreatType::Player));
    EXPECT_EQ(victimBefore, bot.GetInterestOfVictim(&bench.Hero(2)));

    bench.Hero(1).HP(Fixed::FromInt(10));
    bench.Hero(1).property->Set(PropertyType::meleeDamage, Fixed::FromInt(1));
    bench.Hero(1).property->Set(PropertyType::throwDamage, Fixed::FromInt(1));
    bot.ScanPointsOfInterest();
    EXPECT_NE(bot.bestThreatSoFar, threatBefore);
    EXPECT_EQ(bot.bestThreatSoFar, bot.GetInterestOfThreat(rival, ThreatType::Player));
    EXPECT_NE(bot.bestVictimSoFar, victimBefore);
    EXPECT_EQ(bot.bestVictimSoFar, bot.GetInterestOfVictim(&bench.Hero(2)));

    const float threatReady = bot.bestThreatSoFar;
    bench.ThrowNotReady(1);
    bot.ScanPointsOfInterest();
    EXPECT_NE(bot.bestThreatSoFar, threatReady);
    EXPECT_EQ(bot.bestThreatSoFar, bot.GetInterestOfThreat(rival, ThreatType::Player));
}

// A scan keeps the largest exact score and the first hero to reach it, whether the sight cast decides
// it or not: the bot stands west of the lane's wall, some opponents behind it.
TEST(BotBrain, AScanKeepsTheFirstOfTheBestExactScores)
{
    struct Spot
    {
        float x;
        float y;
        bool throwReady = true;
    };
    struct Case
    {
        std::string name;
        // Heroes 0, 2 and 3; the bot, hero 1, stands at (-4, 0) facing east.
        std::array<Spot, 3> spots;
    };
    const std::vector<Case> cases = {
        {"all in sight", {{{-6, 2}, {-2, -2}, {-4, 4}}}},
        {"the nearest behind the wall", {{{-7, -1}, {1.5f, 1}, {-2, 3}}}},
        {"the first two behind the wall", {{{2, 2}, {3, 4}, {-8, -4}}}},
        {"the later ones only just beaten", {{{-3, 1}, {-3, -1, false}, {-3.2f, 1}}}},
        {"two alike: the first is kept", {{{-4, 2}, {-4, -2}, {4, 0}}}},
        {"one not ready behind the wall", {{{-9, 3}, {2, -1, false}, {-6, -3}}}},
    };
    for (const Case& c : cases)
    {
        BrainBench bench(4, {.levelText = bot_test::LaneLevel()});
        GamePlay::PlayerAI& bot = bench.Brain(1);
        bench.Put(1, -4, 0, 1, 0);
        const std::array<int, 3> others = {0, 2, 3};
        for (std::size_t i = 0; i < others.size(); ++i)
        {
            bench.Put(others[i], c.spots[i].x, c.spots[i].y);
            if (!c.spots[i].throwReady)
            {
                bench.ThrowNotReady(others[i]);
            }
        }
        bot.ScanPointsOfInterest();
        float bestVictim = 0.0f;
        float bestThreat = 0.0f;
        GamePlay::Player* victim = nullptr;
        BotTarget threat;
        for (const int i : others)
        {
            GamePlay::Player* hero = &bench.Hero(i);
            if (const float v = bot.GetInterestOfVictim(hero); v > bestVictim)
            {
                bestVictim = v;
                victim = hero;
            }
            if (const float t = bot.GetInterestOfThreat(BotTarget::Of(hero), ThreatType::Player);
                t > bestThreat)
            {
                bestThreat = t;
                threat = BotTarget::Of(hero);
            }
        }
        ASSERT_NE(victim, nullptr) << c.name;
        EXPECT_EQ(bot.bestVictimSoFar, bestVictim) << c.name;
        EXPECT_EQ(bot.victimTarget, victim) << c.name;
        EXPECT_EQ(bot.bestThreatSoFar, bestThreat) << c.name;
        EXPECT_TRUE(bot.threatTarget == threat) << c.name;
    }
}

// Roaming points are picked in the level's box turned with the level, after every turn of it.
TEST(BotBrain, RoamingPicksFollowEveryTurnOfTheLevel)
{
    BrainBench bench;
    GamePlay::PlayerAI& bot = bench.Brain(1);
    GamePlay::LevelManager* level = GamePlay::LevelManager::Instance();
    ASSERT_TRUE(level != nullptr && level->currentLevel && level->levelBoundary != nullptr);
    auto& turn = level->currentLevel->GetTransform();
    const float halfLong = level->levelBoundary->size.x * 0.5f - 2.0f;
    const float halfShort = level->levelBoundary->size.y * 0.5f - 2.0f;
    ASSERT_GT(halfLong, halfShort + 2.0f);
    // Each heading twice in a row, so a second pick with the same turn follows a first one.
    for (const float degrees : {0.0f, 0.0f, 90.0f, 90.0f, 0.0f, 270.0f, 270.0f})
    {
        turn.SetEulerAngles({0.0f, 0.0f, degrees});
        const bool across = degrees != 0.0f;
        for (int i = 0; i < 12; ++i)
        {
            bot.SetRandomTargetPos();
            const auto p = bot.targetPosition;
            EXPECT_LE(std::fabs(across ? p.y : p.x), halfLong + 0.01f) << degrees;
            EXPECT_LE(std::fabs(across ? p.x : p.y), halfShort + 0.01f) << degrees;
        }
    }
}

// A scan sees only the discs and pickups in play at it: fewer than at the last one leave none behind.
TEST(BotBrain, AScanSeesOnlyTheDiscsAndPickupsInPlayNow)
{
    BrainBench bench(2);
    GamePlay::PlayerAI& bot = bench.Brain(1);
    bench.Put(0, -9, 4);
    bench.Put(1, 0, 0, 1, 0);
    std::vector<GamePlay::Entity*> discs = {&bench.Thing(2, 0), &bench.Thing(-2, 0), &bench.Thing(0, 2)};
    std::vector<GamePlay::Entity*> orbs = {&bench.Thing(3, 1), &bench.Thing(-3, 1)};
    std::size_t shown = 0;
    auto& services = bench.Arena().Context().Slot<GamePlay::BotServices>();
    services.activeDiscs = [&](std::span<GamePlay::BotDisc> out)
    {
        for (std::size_t i = 0; i < shown; ++i)
        {
            out[i] = {.entity = discs[i], .explosive = true};
        }
        return shown;
    };
    services.expPickups = [&](std::span<GamePlay::BotPickup> out)
    {
        for (std::size_t i = 0; i < shown && i < orbs.size(); ++i)
        {
            out[i] = {orbs[i], 10.0f};
        }
        return std::min(shown, orbs.size());
    };
    const float heroThreat = bot.GetInterestOfThreat(BotTarget::Of(&bench.Hero(0)), ThreatType::Player);
    for (const std::size_t n :
         {std::size_t{3}, std::size_t{0}, std::size_t{2}, std::size_t{1}, std::size_t{0}})
    {
        shown = n;
        bot.ScanPointsOfInterest();
        if (n == 0)
        {
            EXPECT_EQ(bot.bestThreatSoFar, heroThreat);
            EXPECT_EQ(bot.bestDesireSoFar, 0.0f);
        }
        else
        {
            // An explosive in sight below 17 weighs six times the nervousness.
            EXPECT_EQ(bot.bestThreatSoFar, 6.0f) << n;
            EXPECT_TRUE(bot.threatTarget == BotTarget::Of(discs[0])) << n;
            EXPECT_GT(bot.bestDesireSoFar, 0.0f) << n;
        }
    }
}

TEST(BotBrain, AGrudgeHoldsForItsStableTimeThenFadesToNothing)
{
    BrainBench bench;
    GamePlay::PlayerAI& bot = bench.Brain(1);
    bench.Put(1, 0, 0);
    bench.Put(2, 0, 0);
    bench.Hero(1).HP(Fixed::FromInt(30));
    GamePlay::EEventData hit;
    hit.longdata = bench.Hero(2).guid;
    hit.fpdata = Fixed::FromInt(30);
    const std::size_t lists = bot.hatredList.size();
    bot.OnBeHit(hit);
    // ratio min(30 / 30, 0.5) × counterModCoeff 0.5 × nearness 1.5 (sample medium row)
    ASSERT_EQ(bot.hatredList.at(bench.Hero(2).guid).size(), 1u);
    EXPECT_NEAR(bot.HatredOf(bench.Hero(2)), 0.375f, 1e-5f);
    for (int i = 0; i < 29; ++i)
    {
        bot.UpdateHatred(1.0f / 15.0f);
    }
    EXPECT_NEAR(bot.HatredOf(bench.Hero(2)), 0.375f, 1e-5f);
    for (int i = 0; i < 31; ++i)
    {
        bot.UpdateHatred(1.0f / 15.0f);
    }
    // Half the decay time: half the grudge.
    EXPECT_NEAR(bot.HatredOf(bench.Hero(2)), 0.1875f, 0.01f);
    for (int i = 0; i < 40; ++i)
    {
        bot.UpdateHatred(1.0f / 15.0f);
    }
    EXPECT_EQ(bot.HatredOf(bench.Hero(2)), 0.0f);
    EXPECT_TRUE(bot.hatredList.at(bench.Hero(2).guid).empty());

    // A hit that leaves no HP makes no lasting grudge, and an unknown attacker none at all.
    bench.Hero(1).HP(Fixed::Zero());
    bot.OnBeHit(hit);
    bot.UpdateHatred(0.01f);
    EXPECT_EQ(bot.HatredOf(bench.Hero(2)), 0.0f);
    hit.longdata = 987654;
    bot.OnBeHit(hit);
    EXPECT_EQ(bot.hatredList.size(), lists);
}

// Grudges against two heroes age apart; a list emptied and hit again ages again, and two grudges in one
// list age each on its own clock.
TEST(BotBrain, GrudgesAgainstSeveralHeroesAgeApartAndAnEmptiedListAgesAgain)
{
    BrainBench bench;
    GamePlay::PlayerAI& bot = bench.Brain(1);
    for (int i = 0; i < 3; ++i)
    {
        bench.Put(i, 0, 0);
    }
    bench.Hero(1).HP(Fixed::FromInt(30));
    const auto hitBy = [&](int attacker)
    {
        GamePlay::EEventData hit;
        hit.longdata = bench.Hero(attacker).guid;
        hit.fpdata = Fixed::FromInt(30);
        bot.OnBeHit(hit);
    };
    const auto age = [&](int steps)
    {
        for (int i = 0; i < steps; ++i)
        {
            bot.UpdateHatred(1.0f / 15.0f);
        }
    };
    // Each grudge starts at 0.375, holds 2 s, then falls to nothing over 4 s (sample medium row).
    const auto left = [](float decayed) { return 0.375f * (1.0f - decayed / 4.0f); };
    hitBy(2);
    age(45);
    hitBy(0);
    age(55);
    // At 6.7 s: the grudge against hero 2 is spent, the one against hero 0 has decayed for 1.7 s.
    EXPECT_EQ(bot.HatredOf(bench.Hero(2)), 0.0f);
    EXPECT_TRUE(bot.hatredList.at(bench.Hero(2).guid).empty());
    EXPECT_NEAR(bot.HatredOf(bench.Hero(0)), left(1.6667f), 0.01f);

    // Hero 2's emptied list takes a new grudge, which ages like the first.
    hitBy(2);
    age(29);
    EXPECT_NEAR(bot.HatredOf(bench.Hero(2)), 0.375f, 1e-5f);
    EXPECT_NEAR(bot.HatredOf(bench.Hero(0)), left(3.6f), 0.01f);
    // A second grudge against hero 0 beside the old one: the old is spent in 0.4 s, the new holds.
    hitBy(0);
    age(31);
    EXPECT_NEAR(bot.HatredOf(bench.Hero(0)), left(0.0667f), 0.01f);
    EXPECT_EQ(bot.hatredList.at(bench.Hero(0).guid).size(), 1u);
    EXPECT_NEAR(bot.HatredOf(bench.Hero(2)), left(2.0f), 0.01f);
    age(100);
    EXPECT_EQ(bot.HatredOf(bench.Hero(0)), 0.0f);
    EXPECT_EQ(bot.HatredOf(bench.Hero(2)), 0.0f);
    EXPECT_TRUE(bot.hatredList.at(bench.Hero(0).guid).empty());
}

// The bot's facing follows every turn of its hero, back to a facing it had before too.
TEST(BotBrain, TheFacingFollowsEveryTurnOfItsHero)
{
    BrainBench bench;
    GamePlay::PlayerAI& bot = bench.Brain(1);
    const std::array<std::array<float, 2>, 6> facings = {
        {{0, 1}, {1, 0}, {-0.6f, 0.8f}, {0, 1}, {0, -1}, {1, 0}}};
    for (const auto& [fx, fy] : facings)
    {
        bench.Put(1, 2, 3, fx, fy);
        const auto up = bot.Up();
        EXPECT_EQ(up, GamePlay::BotGeometry::FacingOf(bench.Hero(1))) << fx << ", " << fy;
        EXPECT_NEAR(up.x, fx, 1e-3f);
        EXPECT_NEAR(up.y, fy, 1e-3f);
    }
    bench.Hero(1).RotateSnapTo({Fixed::Zero(), -Fixed::One()});
    EXPECT_EQ(bot.Up(), GamePlay::BotGeometry::FacingOf(bench.Hero(1)));
    EXPECT_NEAR(bot.Up().y, -1.0f, 1e-3f);
}

TEST(BotBrain, BearingsAndInterestFactorsFollowTheirClocks)
{
    BrainBench bench;
    GamePlay::PlayerAI& bot = bench.Brain(1);
    // King of the hill shortens the bearings period to 0.66 of the row (sample medium row: 1.5 s).
    bot.SetDifficulty();
    EXPECT_NEAR(bot.gettingBearingsDuration, 0.99f, 1e-5f);
    EXPECT_GE(bot.gettingBearingsTimer, 0.75f * 0.99f);
    EXPECT_LE(bot.gettingBearingsTimer, 0.99f);

    // While the timer is above 0.85 of the period the steering is scaled by the drawn speed.
    bot.gettingBearingsDuration = 1.0f;
    bot.gettingBearingsTimer = 1.0f;
    bot.gettingBearingsSpeed = 0.05f;
    bot.moveDir = {1.0f, 0.0f};
    bot.OnUpdate(1.0f / 15.0f);
    EXPECT_NEAR(bot.moveDir.x, 0.05f, 1e-6f);

    // Straight after a reset no hero interests the bot as a victim, until the first redraw a second on.
    bot.Reset();
    EXPECT_EQ(bot.aggressionMod, 0.0f);
    for (int i = 0; i < 10; ++i)
    {
        bot.FrameHook(1.0f / 15.0f);
    }
    EXPECT_EQ(bot.aggressionMod, 0.0f);
    for (int i = 0; i < 10; ++i)
    {
        bot.FrameHook(1.0f / 15.0f);
    }
    EXPECT_EQ(bot.aggressionMod, 2.0f);
}

// Bot 1 blocks `threat` 20 times: how often it dashed; it never strikes.
int DashesOfBlocks(BrainBench& bench, const BotTarget& threat)
{
    auto& pending = bench.Hero(1).playerInput->recorder->recordData;
    int dashes = 0;
    for (int i = 0; i < 20; ++i)
    {
        pending.Clear();
        bench.Brain(1).Block(threat);
        dashes += pending.dash ? 1 : 0;
        EXPECT_FALSE(pending.attack);
    }
    return dashes;
}

// Blocks: a hero close behind the bot sends it away with a dash; one in front gets a strike or a dash.
TEST(BotBrain, BlocksAHeroBehindWithADashAndOneInFrontWithAStrikeOrADash)
{
    BrainBench bench;
    GamePlay::PlayerAI& bot = bench.Brain(1);
    auto& pending = bench.Hero(1).playerInput->recorder->recordData;
    bench.Put(0, -9, 4);
    bench.Put(1, 0, 0, 0, 1);
    bench.Put(2, 0, -1, 0, 1);
    const BotTarget behind = bot.BestObjectToBlock();
    ASSERT_EQ(behind, BotTarget::Of(&bench.Hero(2)));
    // 95 in 100 when the dash is safe.
    EXPECT_GE(DashesOfBlocks(bench, behind), 15);

    int pressed = 0;
    for (int i = 0; i < 20; ++i)
    {
        pending.Clear();
        bot.attackPressed = false;
        bot.inputTimer = 10.0f;
        bench.Put(2, 0, 1, 0, -1);
        bot.Block(bot.BestObjectToBlock());
        pressed += pending.attack || pending.dash ? 1 : 0;
    }
    EXPECT_EQ(pressed, 20);
}

// A hero disc of the arena's pool at (x, y), thrown by `owner` with that velocity.
PlayerDisc& DiscAt(BrainBench& bench, float x, float y, GamePlay::Actor* owner, float vx, float vy)
{
    auto* disc = bench.Arena().Context().Slot<GamePlay::ProjectilePool>().Spawn<PlayerDisc>(
        {x, y, 0.0f}, dm::engine::fixmath::FixedQuaternion::Identity());
    EXPECT_NE(disc, nullptr);
    disc->owner(owner);
    disc->velocity = {Fixed::FromFloat(vx), Fixed::FromFloat(vy)};
    return *disc;
}

// Registered as a hero disc without being one.
class StrayDisc : public GamePlay::World::IBattleProjectile
{
public:
    bool IsPlayerDisc() const override { return true; }
    void GameObjectRecycle(bool) override { BattleManager::instance()->RemoveProjectile(this); }
};

TEST(BotBrain, TheMatchShowsTheBotsTheHeroDiscsInTheBattlesOrder)
{
    BrainBench bench;
    ASSERT_TRUE(BattleManager::instance()->activeDiscs.empty());
    PlayerDisc& flying = DiscAt(bench, 0, -3, &bench.Hero(2), 0, 20);
    StrayDisc stray;
    BattleManager::instance()->AddProjectile(&stray);
    PlayerDisc& lying = DiscAt(bench, 4, 4, &bench.Hero(0), 0, 0);
    lying.movement(GamePlay::ProjectileEnum::Movement::Dropped);
    lying.powerups.insert(static_cast<std::int32_t>(PowerupType::ExplosiveDisc));
    PlayerDisc& volley = DiscAt(bench, -4, 4, &bench.Hero(1), -5, 1);
    volley.powerups.insert(static_cast<std::int32_t>(PowerupType::MultiDisc));
    ASSERT_EQ(BattleManager::instance()->activeDiscs.size(), 4u);

    std::array<GamePlay::BotDisc, 8> out{};
    ASSERT_EQ(GamePlay::MatchActiveDiscs(out), 3u) << "the stray entry is no hero disc";
    const struct
    {
        PlayerDisc* disc;
        GamePlay::Actor* owner;
        bool dropped;
        bool explosive;
    } expected[] = {
        {&flying, &bench.Hero(2), false, false},
        {&lying, &bench.Hero(0), true, true},
        {&volley, &bench.Hero(1), false, true},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i)
    {
        const GamePlay::BotDisc& seen = out[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(seen.entity, expected[i].disc);
        EXPECT_EQ(seen.owner, expected[i].owner);
        EXPECT_EQ(seen.dropped, expected[i].dropped);
        EXPECT_EQ(seen.explosive, expected[i].explosive);
        EXPECT_EQ(seen.velocity, expected[i].disc->velocity);
    }
    // A short buffer takes the first ones and writes nothing past its end.
    std::array<GamePlay::BotDisc, 3> two{};
    EXPECT_EQ(GamePlay::MatchActiveDiscs(std::span<GamePlay::BotDisc>(two).first(2)), 2u);
    EXPECT_EQ(two[0].entity, &flying);
    EXPECT_EQ(two[1].entity, &lying);
    EXPECT_EQ(two[2].entity, nullptr);
    EXPECT_EQ(GamePlay::MatchActiveDiscs({}), 0u);
    BattleManager::instance()->RemoveProjectile(&stray);
}

// An enemy disc flying at the bot from behind: it blocks it with a dash, as it would a hero behind it.
TEST(BotBrain, DashesAwayFromAnEnemyDiscFlyingAtIt)
{
    struct Case
    {
        std::string name;
        // The disc's thrower (hero index), where it is and how it flies.
        int owner;
        float x, y, vx, vy;
        bool dropped;
        bool blocked;
    };
    const std::vector<Case> cases = {
        {"an enemy disc coming from behind", 2, 0, -3, 0, 20, false, true},
        {"an enemy disc coming from behind, off its line", 0, 2, -4, 0, 20, false, true},
        {"an enemy disc flying away", 2, 0, -3, 0, -20, false, false},
        {"its own disc", 1, 0, -3, 0, 20, false, false},
        {"an enemy disc lying on the floor", 2, 0, -3, 0, 20, true, false},
        {"an enemy disc out of reach", 2, 0, -10.5f, 0, 20, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BrainBench bench;
        bench.Arena().Context().Slot<GamePlay::BotServices>().activeDiscs = GamePlay::MatchActiveDiscs;
        GamePlay::PlayerAI& bot = bench.Brain(1);
        bench.Put(0, -9, 4);
        bench.Put(1, 0, 0, 0, 1);
        bench.Put(2, 9, 4);
        PlayerDisc& disc = DiscAt(bench, c.x, c.y, &bench.Hero(c.owner), c.vx, c.vy);
        if (c.dropped)
        {
            disc.movement(GamePlay::ProjectileEnum::Movement::Dropped);
        }
        const BotTarget target = bot.BestObjectToBlock();
        if (!c.blocked)
        {
            EXPECT_FALSE(target.IsThere());
            continue;
        }
        ASSERT_EQ(target, BotTarget::Of(&disc));
        // 95 in 100 when the dash is safe.
        EXPECT_GE(DashesOfBlocks(bench, target), 15);
    }
    // Without the match's service the bot sees no disc at all.
    BrainBench blind;
    blind.Put(1, 0, 0, 0, 1);
    DiscAt(blind, 0, -3, &blind.Hero(2), 0, 20);
    EXPECT_FALSE(blind.Brain(1).BestObjectToBlock().IsThere());
}

// An explosive disc close by frightens the bot away, its own included.
TEST(BotBrain, FleesFromAnExplosiveDiscNearby)
{
    for (const int owner : {2, 1})
    {
        SCOPED_TRACE(owner);
        BrainBench bench;
        bench.Arena().Context().Slot<GamePlay::BotServices>().activeDiscs = GamePlay::MatchActiveDiscs;
        GamePlay::PlayerAI& bot = bench.Brain(1);
        bot.stateChangeReluctance = 0.7f;
        bench.Put(0, -9, 4);
        bench.Put(1, 0, 0, 1, 0);
        bench.Put(2, 9, -4);
        PlayerDisc& disc = DiscAt(bench, 3, 0, &bench.Hero(owner), 0, 0);
        disc.powerups.insert(static_cast<std::int32_t>(PowerupType::ExplosiveDisc));
        bench.Think(1);
        EXPECT_EQ(StateOf(bot), AIState::Fleeing);
        EXPECT_EQ(bot.threatTarget, BotTarget::Of(&disc));
    }
}

}  // namespace
