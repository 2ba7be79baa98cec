#pragma once

#include "battle/entity/MatchDefinition.h"

#include "app/cli/CommandLine.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace GamePlay::World
{
struct LocalMatchResult;
}

namespace dm::app
{

/// `drakmoor battle --match <KingOfTheHill|LootExp|Tutorial> [--team] [--seed N] [--input FILE] [--steps N]
/// [--trace] [--png DIR [--every N] [--debug-shapes]] [--analytics FILE]`: a whole local match against bots
/// on the sample arenas, played on the virtual clock; prints the result rows, the result event's array, the
/// step count and the world hash; with --analytics the battle's analytics events go to FILE as JSON lines.
Subcommand BattleCommand();

/// The match types the local match plays, by the names the command lines take.
std::vector<std::string> MatchTypeNames();
/// The match type of such a name (king of the hill for any other).
MatchDefinition MatchTypeOf(const std::string& name);
/// What is wrong with giving the bots' options (--bots, --difficulty) for this match type: empty for a PvP
/// mode, else that a PvE mode has no bots to set.
std::string BotOptionsFault(MatchDefinition match, bool botsGiven, bool difficultyGiven);
/// Loads the core table blob and the constants; false with `error` naming the file and the fault.
bool LoadBattleTables(const std::string& path, std::string& error);
/// What ranks the mode, the result rows, the result event with its fields named, how the match ended
/// (with its battle time), and the world hash.
void PrintMatchResult(const GamePlay::World::LocalMatchResult& result, MatchDefinition match,
                      std::ostream& out);

}  // namespace dm::app
