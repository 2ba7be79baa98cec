#pragma once

#include "app/cli/CommandLine.h"

namespace dm::app
{

/// `drakmoor msg-dump --id N --hex BYTES` prints a message body as JSON; `--encode JSON` turns the
/// JSON form back into the body's bytes. Ids go through the lobby factory first, then the core's.
Subcommand MsgDumpCommand();

}  // namespace dm::app
