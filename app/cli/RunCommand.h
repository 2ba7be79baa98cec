#pragma once

#include "app/cli/CommandLine.h"

namespace dm::app
{

/// `drakmoor run`: the start-up road, headless on the virtual clock, to the lobby's log-in state.
Subcommand RunCommand();

}  // namespace dm::app
