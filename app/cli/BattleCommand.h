#pragma once

#include "app/cli/CommandLine.h"

namespace dm::app
{

/// `drakmoor battle --match <KingOfTheHill|LootExp|Tutorial> [--team] [--seed N] [--input FILE] [--steps N]
/// [--trace] [--png DIR [--every N] [--debug-shapes]]`: a whole local match against bots on the sample
/// arenas, played on the virtual clock; prints the result rows, the result event's array, the step count and
/// the world hash.
Subcommand BattleCommand();

}  // namespace dm::app
