#include "app/cli/CommandLine.h"

#include <CLI/CLI.hpp>

#include <ostream>

namespace dm::app
{

int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    CLI::App app{"drakmoor: the arena client (headless by default)", "drakmoor"};
    app.set_version_flag("--version", std::string{"drakmoor " DM_VERSION});
    app.require_subcommand(0, 1);

    std::function<int(std::ostream&, std::ostream&)> action;
    std::vector<std::pair<CLI::App*, std::function<int(std::ostream&, std::ostream&)>>> actions;
    for (const Subcommand& sub : Subcommands())
    {
        CLI::App* command = app.add_subcommand(sub.name, sub.description);
        actions.emplace_back(command, sub.configure(*command));
    }

    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::CallForHelp& e)
    {
        out << app.help();
        return 0;
    }
    catch (const CLI::CallForAllHelp& e)
    {
        out << app.help("", CLI::AppFormatMode::All);
        return 0;
    }
    catch (const CLI::CallForVersion& e)
    {
        out << e.what() << '\n';
        return 0;
    }
    catch (const CLI::ParseError& e)
    {
        err << "drakmoor: " << e.what() << "\n" << "Run with --help for usage.\n";
        return 2;
    }

    for (auto& [command, run] : actions)
    {
        if (command->parsed())
        {
            return run(out, err);
        }
    }
    err << "drakmoor: no subcommand given\n" << app.help();
    return 2;
}

}  // namespace dm::app
