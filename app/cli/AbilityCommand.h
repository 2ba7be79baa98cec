#pragma once

#include "app/cli/CommandLine.h"

#include <vector>

namespace dm::app
{

/// `drakmoor ability check|roundtrip|list|tree PATH`: the ability document tools. `check` validates
/// files (or every file below a folder), `roundtrip` writes them back through the writer, `list`
/// shows a folder's ability file names, `tree` prints a document's tree.
std::vector<Subcommand> AbilityCommands();

}  // namespace dm::app
