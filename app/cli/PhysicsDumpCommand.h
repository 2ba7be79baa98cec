#pragma once

#include "app/cli/CommandLine.h"

namespace dm::app
{

/// `drakmoor physics-dump SCENE.json [--steps N]`: loads a physics scene file, prints its colliders,
/// steps it and prints the contact callbacks of each step and the contacts at the end.
Subcommand PhysicsDumpCommand();

}  // namespace dm::app
