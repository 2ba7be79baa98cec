/*
 * Builds the headless platform's parts from one definition and hands them out as references, which
 * stay valid only while the HeadlessPlatform lives.
 */
#include "engine/platform/HeadlessPlatform.h"

namespace dm::engine::platform
{

// Members initialise in declaration order, so paths must stay declared before preferences, which
// reads it.
HeadlessPlatform::HeadlessPlatform(const HeadlessPlatformDef& def)
    : clock(def.clock),
      console(LogConsole::Global()),
      mainThread(&console),
      paths(def.paths ? DataPaths(*def.paths) : DataPaths::Defaults()),
      preferences(paths.PersistentDataPath() / "prefs.json", &console),
      device(def.device)
{
}

Platform HeadlessPlatform::Game()
{
    return Platform{
        .clock = clock,
        .mainThread = mainThread,
        .console = console,
        .paths = paths,
        .preferences = preferences,
        .device = device,
        .appEvents = appEvents,
        .urlOpener = urlOpener,
        .audio = audio,
    };
}

}  // namespace dm::engine::platform
