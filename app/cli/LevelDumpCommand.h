#pragma once

#include "app/cli/CommandLine.h"

namespace dm::app
{

/// `drakmoor level-dump LEVEL.json`: loads a level file as a battle would and prints what loaded.
Subcommand LevelDumpCommand();

}  // namespace dm::app
