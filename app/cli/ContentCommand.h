#pragma once

#include "app/cli/CommandLine.h"

namespace dm::app
{

/// `drakmoor content tables|dump|validate`: the table tools.
std::vector<Subcommand> ContentTableCommands();

}  // namespace dm::app
