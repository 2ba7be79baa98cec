#pragma once

#include "app/cli/CommandLine.h"

namespace dm::app
{

/// `drakmoor content pack`: builds a packaged content tree, or a content server's tree.
Subcommand ContentPackCommand();

}  // namespace dm::app
