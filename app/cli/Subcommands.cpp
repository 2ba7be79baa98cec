#include "app/cli/CommandLine.h"
#include "app/cli/ContentCommand.h"

namespace dm::app
{

std::vector<Subcommand> Subcommands()
{
    return {ContentCommand()};
}

}  // namespace dm::app
