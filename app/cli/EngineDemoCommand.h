#pragma once

#include "app/cli/CommandLine.h"

namespace dm::app
{

/// `drakmoor engine-demo --frames N`: ticks a two-component scene on the virtual clock and prints which
/// callbacks ran in each frame.
Subcommand EngineDemoCommand();

}  // namespace dm::app
