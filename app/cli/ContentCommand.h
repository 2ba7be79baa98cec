#pragma once

#include "app/cli/CommandLine.h"

#include <functional>
#include <iosfwd>
#include <vector>

namespace dm::app
{

/// One tool under `drakmoor content`: it adds its sub-command to the group and, from that sub-command's
/// callback, sets `action` to what runs once the whole line has parsed.
using ContentTool =
    std::function<void(CLI::App& content, std::function<int(std::ostream& out, std::ostream& err)>& action)>;

/// `drakmoor content ...`: the table tools (`tables`, `dump`, `validate`) and any `more` tools, so every
/// content tool shares the one `content` group.
Subcommand ContentCommand(std::vector<ContentTool> more = {});

}  // namespace dm::app
