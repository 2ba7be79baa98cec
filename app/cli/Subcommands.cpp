#include "app/cli/CommandLine.h"
#include "app/cli/EngineDemoCommand.h"

namespace dm::app
{

std::vector<Subcommand> Subcommands()
{
    return {EngineDemoCommand()};
}

}  // namespace dm::app
