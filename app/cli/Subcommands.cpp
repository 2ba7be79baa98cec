/*
 * Gathers the command line's subcommands into one vector, by value, calling each command file's
 * factory in turn. The order of the calls is the order of the list. Nothing registers itself, so a
 * new command needs both its include and its own line here.
 */
#include "app/cli/AbilityCommand.h"
#include "app/cli/BattleCommand.h"
#include "app/cli/CommandLine.h"
#include "app/cli/ContentCommand.h"
#include "app/cli/ContentGameconfigCommand.h"
#include "app/cli/ContentPackCommand.h"
#include "app/cli/EngineDemoCommand.h"
#include "app/cli/LevelDumpCommand.h"
#include "app/cli/MsgDumpCommand.h"
#include "app/cli/PhysicsDumpCommand.h"
#include "app/cli/PlayCommand.h"
#include "app/cli/RunCommand.h"
#include "app/cli/UiPreviewCommand.h"

namespace dm::app
{

// One line per command file; `--help` lists them in this order.
std::vector<Subcommand> Subcommands()
{
    // Built afresh on each call, so the caller owns the list and may change it.
    std::vector<Subcommand> all;
    Add(all, BattleCommand());
    Add(all, RunCommand());
    Add(all, EngineDemoCommand());
    Add(all, ContentTableCommands());
    Add(all, ContentGameconfigCommand());
    Add(all, ContentPackCommands());
    Add(all, PhysicsDumpCommand());
    Add(all, LevelDumpCommand());
    Add(all, MsgDumpCommand());
    Add(all, UiPreviewCommand());
    Add(all, AbilityCommands());
    Add(all, PlayCommand());
    return all;
}

}  // namespace dm::app
