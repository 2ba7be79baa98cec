#include "app/cli/CommandLine.h"
#include "app/cli/MsgDumpCommand.h"

namespace dm::app
{

std::vector<Subcommand> Subcommands()
{
    return {MsgDumpCommand()};
}

}  // namespace dm::app
