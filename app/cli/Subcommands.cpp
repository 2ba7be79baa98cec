#include "app/cli/CommandLine.h"
#include "app/cli/ContentGameconfigCommand.h"

namespace dm::app
{

std::vector<Subcommand> Subcommands()
{
    return {
        ContentGameconfigCommand(),
    };
}

}  // namespace dm::app
