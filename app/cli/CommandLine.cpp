#include "app/cli/CommandLine.h"

#include <CLI/CLI.hpp>

#include <ostream>
#include <sstream>

namespace dm::app
{

void Add(std::vector<Subcommand>& all, Subcommand one)
{
    all.push_back(std::move(one));
}

void Add(std::vector<Subcommand>& all, std::vector<Subcommand> some)
{
    for (Subcommand& one : some)
    {
        all.push_back(std::move(one));
    }
}

namespace
{

std::string GroupDescription(const std::string& group)
{
    if (group == "content")
    {
        return "Content tools: build, dump and validate packaged content";
    }
    if (group == "ability")
    {
        return "Ability document tools: check, write back, list, show, make and edit ability files";
    }
    if (group == "ability add")
    {
        return "Add an event, modifier or action to an ability file";
    }
    if (group == "ability remove")
    {
        return "Remove an event, modifier or action from an ability file";
    }
    return {};
}

/// The command at `path` under `app`, making the commands on the way that do not exist yet.
CLI::App* CommandAt(CLI::App& app, const std::string& path, const std::string& description)
{
    std::istringstream words{path};
    std::vector<std::string> parts;
    for (std::string word; words >> word;)
    {
        parts.push_back(word);
    }
    CLI::App* at = &app;
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        CLI::App* next = nullptr;
        for (CLI::App* child : at->get_subcommands([](const CLI::App*) { return true; }))
        {
            if (child->get_name() == parts[i])
            {
                next = child;
            }
        }
        if (next == nullptr)
        {
            const bool leaf = i + 1 == parts.size();
            std::string group = parts[0];
            for (std::size_t j = 1; j <= i; ++j)
            {
                group += " " + parts[j];
            }
            next = at->add_subcommand(parts[i], leaf ? description : GroupDescription(group));
            if (!leaf)
            {
                next->require_subcommand(1);
            }
        }
        at = next;
    }
    return at;
}

}  // namespace

int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    CLI::App app{"drakmoor: the arena client (headless by default)", "drakmoor"};
    app.set_version_flag("--version", std::string{"drakmoor " DM_VERSION});
    app.require_subcommand(0, 1);

    std::vector<std::pair<CLI::App*, std::function<int(std::ostream&, std::ostream&)>>> actions;
    for (const Subcommand& sub : Subcommands())
    {
        CLI::App* command = CommandAt(app, sub.name, sub.description);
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
        err << "drakmoor: " << e.what() << "\n"
            << "Run with --help for usage.\n";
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
