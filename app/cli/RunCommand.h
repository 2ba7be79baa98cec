#pragma once

#include "app/cli/CommandLine.h"

namespace dm::app
{

/// `drakmoor run`: the start-up road, headless on the virtual clock, to the lobby's log-in state; then
/// the lobby against the given gateway and a script of UI steps (`--script`), with a picture of each
/// window that opens (`--png`).
Subcommand RunCommand();

}  // namespace dm::app
