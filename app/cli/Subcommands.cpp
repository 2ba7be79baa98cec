#include "app/cli/CommandLine.h"
#include "app/cli/PhysicsDumpCommand.h"

namespace dm::app
{

std::vector<Subcommand> Subcommands()
{
    return {PhysicsDumpCommand()};
}

}  // namespace dm::app
