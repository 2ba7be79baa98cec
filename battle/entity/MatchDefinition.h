/*
 * Numbers the match modes globally and the teams inside GamePlay; zero is a real mode, DeathMatch,
 * but no team.
 */
#pragma once

#include <cstdint>

enum class MatchDefinition : std::int32_t
{
    DeathMatch = 0,
    LootGoldenDisc = 1,
    KingOfTheHill = 2,
    LootPoint = 3,
    Tutorial = 4,
    LootExp = 5,
    Breakthrough = 6,
    BreakthroughTutorial = 7,
    Challenge = 8,
    TreasureZone = 9,
    HeroTrial = 10,
};

namespace GamePlay
{

enum class TeamType : std::int32_t
{
    None = 0,
    Blue = 1,
    Red = 2,
};

}  // namespace GamePlay
