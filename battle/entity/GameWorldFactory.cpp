/*
 * Maps a match type to its runner class and to a printable name. CreatRunner uses the first to
 * choose what to make and the second to word its exceptions.
 */
#include "battle/entity/GameWorldFactory.h"

namespace GamePlay
{

std::optional<RunnerKind> GameWorldFactory::RunnerFor(MatchDefinition match)
{
    switch (match)
    {
        case MatchDefinition::KingOfTheHill:
            return RunnerKind::KingOfTheHillRunner;
        case MatchDefinition::Tutorial:
            return RunnerKind::LootExpTutorialRunner;
        case MatchDefinition::LootExp:
            return RunnerKind::LootExpRunner;
        case MatchDefinition::Breakthrough:
            return RunnerKind::BreakthroughRunner;
        case MatchDefinition::BreakthroughTutorial:
            return RunnerKind::BreakthroughTutorialRunner;
        case MatchDefinition::Challenge:
            return RunnerKind::ChallengeRunner;
        case MatchDefinition::TreasureZone:
            return RunnerKind::TreasureRaidRunner;
        case MatchDefinition::HeroTrial:
            return RunnerKind::HeroTrialRunner;
        // A match type added without a case also lands here, so it shows up as an exception in
        // CreatRunner and not at compile time.
        default:
            return std::nullopt;
    }
}

const char* GameWorldFactory::MatchName(MatchDefinition match)
{
    static constexpr const char* kNames[] = {
        "DeathMatch",   "LootGoldenDisc",       "KingOfTheHill", "LootPoint",    "Tutorial", "LootExp",
        "Breakthrough", "BreakthroughTutorial", "Challenge",     "TreasureZone", "HeroTrial"};
    const auto i = static_cast<int>(match);
    // The enum's number is the index, so table order and the bound 11 must follow the enum: 5
    // gives LootExp, while -1 and 11 give unknown.
    return i >= 0 && i < 11 ? kNames[i] : "unknown";
}

}  // namespace GamePlay
