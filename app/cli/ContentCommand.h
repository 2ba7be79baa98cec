#pragma once

#include "app/cli/CommandLine.h"

namespace dm::app
{

/// `drakmoor content ...`: the table tools (`tables`, `dump`, `validate`).
Subcommand ContentCommand();

}  // namespace dm::app
