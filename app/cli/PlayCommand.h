#pragma once

#include "app/cli/CommandLine.h"

namespace dm::app
{

/// `drakmoor play [--match M] [--bots K] [--seed N] [--size WxH] [--fullscreen] [--report FILE]
/// [--screenshot FILE] [--steps N]`: a local match in a window on the real clock (the battle steps at
/// 15 Hz, the window draws at the display's rate), played with the keyboard, a game controller, the
/// mouse and touches, with sound and music; closing the window leaves the match with its result kept.
Subcommand PlayCommand();

}  // namespace dm::app
