#pragma once

#include "app/cli/CommandLine.h"

namespace dm::app
{

/// `drakmoor content gameconfig IN.json OUT`: enciphers a channel configuration JSON text into the
/// packaged "gameconfig" form, after checking that it reads back as the client reads it.
Subcommand ContentGameconfigCommand();

}  // namespace dm::app
