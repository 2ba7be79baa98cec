#include "tests/battle/ai/scenario/BotArena.h"

#include "battle/ai/PlayerAI.h"
#include "battle/ai/PlayerAIStates.h"
#include "battle/player/Player.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

namespace
{

using bot_scenario::BotArena;
using bot_scenario::BotArenaDef;

TEST(BotMatch, BotsRoamTheArena)
{
    BotArena arena({.seed = 3, .heroes = 4, .allBots = true});
    std::vector<float> startX;
    for (int i = 0; i < arena.HeroCount(); ++i)
    {
        startX.push_back(arena.Hero(i).position().x);
        ASSERT_NE(arena.Brain(i), nullptr);
    }
    for (int k = 0; k < 20; ++k)
    {
        arena.Step(15);
        auto* b = arena.Brain(0);
        auto& h = arena.Hero(0);
        std::printf("t=%d st=%d V=%.3f T=%.3f D=%.3f A=%.3f R=%.3f disarmed=%d cd=%d agg=%.2f bear=%.2f path=%d wp=%d/%d pos=%.2f,%.2f tgt=%.2f,%.2f mv=%.2f,%.2f\n", k,
                    b->fsm->Current() ? static_cast<int>(b->fsm->Current()->Kind()) : -1, double(b->bestVictimSoFar),
                    double(b->bestThreatSoFar), double(b->bestDesireSoFar), double(b->ambientInterestLevel),
                    double(b->stateChangeReluctance), h.IsDisarmed(), h.throwCdOut(), double(b->aggressionMod),
                    double(b->gettingBearingsTimer), b->hasPath, b->currentWaypoint, b->WaypointCount(),
                    double(h.position().x), double(h.position().y), double(b->targetPosition.x), double(b->targetPosition.y),
                    double(h.inputMove.x.ToFloat()), double(h.inputMove.y.ToFloat()));
    }
    for (int i = 0; i < arena.HeroCount(); ++i)
    {
        auto& hero = arena.Hero(i);
        const auto* state = arena.Brain(i)->fsm->Current();
        std::printf("hero %d at %.2f %.2f state %d hp %.1f\n", i, static_cast<double>(hero.position().x), static_cast<double>(hero.position().y),
                    state ? static_cast<int>(state->Kind()) : -1, static_cast<double>(hero.HP().ToFloat()));
    }
    std::printf("kills %d deaths %d\n", arena.Runner().kills, arena.Runner().deaths);
}

}  // namespace

namespace
{
TEST(BotMatch, LongRun)
{
    BotArena arena({.seed = 5, .heroes = 6, .allBots = true, .respawnDelay = 2.0f});
    const auto start = std::chrono::steady_clock::now();
    arena.Step(2700);
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    std::printf("kills %d deaths %d  %lld us total, %.1f us/step\n", arena.Runner().kills, arena.Runner().deaths,
                static_cast<long long>(us), static_cast<double>(us) / 2700.0);
    for (const auto& [g, k] : arena.Runner().killsBy) std::printf("  %lld killed %d\n", static_cast<long long>(g), k);
}
}  // namespace
