/*
 * Plays whole battles between bots and judges them by their outcome. Each test builds an arena
 * from a short definition, steps it, and then reads the kills and log of its runner, the state
 * hash or the heroes themselves. Fixed seeds make a run repeatable, so the thresholds are loose
 * bounds on a known battle rather than guesses about chance.
 */
#include "battle/ai/PlayerAI.h"
#include "battle/ai/PlayerAIStates.h"
#include "battle/player/InputMgr.h"
#include "battle/player/Player.h"

#include "tests/battle/ai/scenario/BotArena.h"
#include "tests/battle/ai/scenario/BotLevels.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace
{

using bot_scenario::BotArena;
using bot_scenario::BotArenaDef;

// Tallies for one hero, at the same index as in the arena. The last three count steps, not
// separate actions: an input held for three steps adds three.
struct Play
{
    float travelled = 0.0f;
    int strikes = 0;
    int throws = 0;
    int dashSteps = 0;
};

// Steps the arena, counting what each hero did (as its applied input frames show).
std::vector<Play> Watch(BotArena& arena, int steps)
{
    std::vector<Play> play(static_cast<std::size_t>(arena.HeroCount()));
    // Filled before the first step, so that the first distance is measured from the starting
    // place.
    std::vector<dm::engine::fixmath::FloatVector3> last;
    for (int i = 0; i < arena.HeroCount(); ++i)
    {
        last.push_back(arena.Hero(i).position());
    }
    for (int s = 0; s < steps; ++s)
    {
        // One step at a time, because the input read below is only the current frame; a larger
        // stride would miss the frames between.
        arena.Step(1);
        for (int i = 0; i < arena.HeroCount(); ++i)
        {
            GamePlay::Player& hero = arena.Hero(i);
            Play& p = play[static_cast<std::size_t>(i)];
            const auto at = hero.position();
            const float dx = at.x - last[static_cast<std::size_t>(i)].x;
            const float dy = at.y - last[static_cast<std::size_t>(i)].y;
            // Respawns jump; they are not walking.
            const float step = std::sqrt(dx * dx + dy * dy);
            // A move of (0.3, 0.4) adds 0.5, while a jump of (3, 4) is 5 long and adds nothing.
            // The position is stored either way, so the next step is measured from the new place.
            p.travelled += step < 2.0f ? step : 0.0f;
            last[static_cast<std::size_t>(i)] = at;
            const GamePlay::InputData& input = hero.playerInput->curInput;
            p.strikes += input.attack ? 1 : 0;
            p.throws += input.inputThrow ? 1 : 0;
            p.dashSteps += hero.IsDashing() ? 1 : 0;
        }
    }
    return play;
}

TEST(BotMatch, SixBotsRoamStrikeDashAndKillOneAnother)
{
    BotArena arena({.seed = 7, .heroes = 6, .allBots = true, .respawnDelay = 2.0f});
    const std::vector<Play> play = Watch(arena, 900);
    for (std::size_t i = 0; i < play.size(); ++i)
    {
        EXPECT_GT(play[i].travelled, 20.0f) << "hero " << i;
        // The sum lets a bot pass that only throws or only strikes.
        EXPECT_GT(play[i].strikes + play[i].throws, 0) << "hero " << i;
    }
    int dashing = 0;
    for (const Play& p : play)
    {
        dashing += p.dashSteps > 0 ? 1 : 0;
    }
    // Thrown discs now fly and hurt (about 45 kills in these 60 seconds), so fewer bots chase far enough to
    // dash: on this seed one does (one to four over seeds 1 to 10).
    EXPECT_GE(dashing, 1);
    EXPECT_GT(arena.Runner().kills, 3);
    EXPECT_GE(arena.Runner().killsBy.size(), 3u);
    EXPECT_GE(arena.Runner().deaths, arena.Runner().kills);
}

TEST(BotMatch, TheSameSeedReplaysTheSameBattleAndAnotherSeedDoesNot)
{
    // Each run builds its own arena, so state left over from an earlier battle in the same process
    // would make the second hash of seed 11 differ.
    const auto run = [](std::uint32_t seed)
    {
        BotArena arena({.seed = seed, .heroes = 4, .allBots = true, .respawnDelay = 1.0f});
        arena.Step(450);
        return arena.Hash();
    };
    const std::uint64_t first = run(11);
    EXPECT_EQ(run(11), first);
    // Without this a hash that ignored the battle would pass.
    EXPECT_NE(run(12), first);
}

TEST(BotMatch, ALocalPlayerAmongBotsIsHuntedToo)
{
    BotArena arena({.seed = 4, .heroes = 4, .teams = true, .respawnDelay = 2.0f});
    // Without allBots, hero 0 has no brain.
    ASSERT_EQ(arena.Brain(0), nullptr);
    Watch(arena, 900);
    // Team play: nobody kills a team-mate.
    for (const std::string& line : arena.Runner().log)
    {
        unsigned long long killer = 0;
        unsigned long long dead = 0;
        // Log lines of another form do not yield two numbers and are skipped. For "kill 102 101"
        // the remainders are 1 and 0, so the heroes are on different teams; 103 and 101 would both
        // give 0 and fail.
        if (std::sscanf(line.c_str(), "kill %llu %llu", &killer, &dead) == 2)
        {
            // Heroes alternate between the two teams in guid order.
            EXPECT_NE((killer - 101) % 2, (dead - 101) % 2) << line;
        }
    }
    // With no kills at all the loop above would have checked nothing.
    EXPECT_GT(arena.Runner().kills, 0);
}

TEST(BotMatch, BotsWithoutAnyWalkableGraphStandAskAgainLaterAndNeverStall)
{
    // The search text runs on to the next key to find the right floor list, but only its first
    // part is replaced. If the level's text or spacing changes, find returns npos and replace
    // throws instead of leaving a walkable graph.
    std::string level = bot_test::FieldLevel();
    // The graph's floors name a layer nothing lies on: no node is walkable.
    level.replace(level.find(R"("floorLayers": ["Floor"],
                         "collisionDiameter")"),
                  std::string(R"("floorLayers": ["Floor"],)").size(), R"("floorLayers": ["WetFloor"],)");
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    BotArena arena({.seed = 3, .heroes = 3, .allBots = true, .levelText = level});
    const std::uint64_t before = arena.Hash();
    arena.Step(300);
    // The battle has moved on although no path can be found.
    EXPECT_NE(arena.Hash(), before);
    EXPECT_TRUE(logs.Contains(dm::engine::platform::LogType::Log, "finds no path"));
    for (int i = 0; i < arena.HeroCount(); ++i)
    {
        EXPECT_TRUE(arena.Hero(i).isAlive());
        EXPECT_NE(arena.Brain(i)->fsm->Current(), nullptr);
    }
}

}  // namespace
