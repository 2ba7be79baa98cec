#include "app/cli/CommandLine.h"

namespace dm::app
{

std::vector<Subcommand> Subcommands()
{
    return {};
}

}  // namespace dm::app
