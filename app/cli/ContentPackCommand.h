#pragma once

#include "app/cli/CommandLine.h"

namespace dm::app
{

/// `drakmoor content pack SRC OUT` and `drakmoor content verify DIR`: bundles and the signed manifest.
std::vector<Subcommand> ContentPackCommands();

}  // namespace dm::app
