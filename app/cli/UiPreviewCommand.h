#pragma once

#include "app/cli/CommandLine.h"

namespace dm::app
{

/// `drakmoor ui-preview PANEL.json --png OUT.png [--lang en] [--size 1920x1080]`: builds a panel from
/// the UI content on a screen-space canvas and writes one frame as PNG, with no display.
Subcommand UiPreviewCommand();

}  // namespace dm::app
