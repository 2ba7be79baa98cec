/*
 * Builds the level-dump subcommand, whose option parser fills a shared path string that the
 * returned runner later hands to GamePlay::DumpLevel with both streams.
 */
#include "app/cli/LevelDumpCommand.h"

#include "battle/level/LevelReport.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <string>

namespace dm::app
{

Subcommand LevelDumpCommand()
{
    return {"level-dump",
            "Load a level file and print its colliders by layer, parts, map elements, path graphs, "
            "out-of-bounds ring and teleporter links",
            [](CLI::App& command)
            {
                // Shared, because the parser writes it after this lambda has returned and the
                // runner reads it later still.
                auto path = std::make_shared<std::string>();
                command.add_option("level", *path, "Level file (JSON, see docs/level-format.md)")
                    ->required()
                    ->check(InputFile());
                return [path](std::ostream& out, std::ostream& err)
                { return GamePlay::DumpLevel(*path, out, err); };
            }};
}

}  // namespace dm::app
