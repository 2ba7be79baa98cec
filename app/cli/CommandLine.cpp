#include "app/cli/CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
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

CLI::Validator InputFile()
{
    return CLI::Validator(
        [](std::string& path)
        {
            std::error_code ec;
            const auto status = std::filesystem::status(path, ec);
            if (status.type() == std::filesystem::file_type::not_found)
            {
                return path + ": no such file";
            }
            if (status.type() == std::filesystem::file_type::directory)
            {
                return path + ": is a folder, not a file";
            }
            return std::string();
        },
        "FILE");
}

CLI::Validator InputFolder()
{
    return CLI::Validator(
        [](std::string& path)
        {
            std::error_code ec;
            const auto status = std::filesystem::status(path, ec);
            if (status.type() == std::filesystem::file_type::not_found)
            {
                return path + ": no such folder";
            }
            if (status.type() != std::filesystem::file_type::directory)
            {
                return path + ": is a file, not a folder";
            }
            return std::string();
        },
        "DIR");
}

CLI::Validator OutputFile()
{
    return CLI::Validator(
        [](std::string& path)
        {
            std::error_code ec;
            if (std::filesystem::is_directory(path, ec))
            {
                return path + ": is a folder, not a file";
            }
            const std::filesystem::path parent = std::filesystem::path(path).parent_path();
            if (!parent.empty() && !std::filesystem::is_directory(parent, ec))
            {
                return path + ": no such folder " + parent.string();
            }
            return std::string();
        },
        "FILE");
}

CLI::Validator DataFolder()
{
    return CLI::Validator(
        [](std::string& path)
        {
            std::error_code ec;
            const auto status = std::filesystem::status(path, ec);
            if (status.type() != std::filesystem::file_type::not_found &&
                status.type() != std::filesystem::file_type::directory)
            {
                return path + ": is a file, not a folder";
            }
            return std::string();
        },
        "DIR");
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
        return "Ability document tools: check, write back, list, show, make and edit ability files, preview "
               "their "
               "values and generate the authoring mirrors";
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

// Edits (insertions, deletions, changes and swaps of neighbours) between two words.
std::size_t Distance(const std::string& a, const std::string& b)
{
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
    {
        d[i][0] = i;
    }
    for (std::size_t j = 0; j <= b.size(); ++j)
    {
        d[0][j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i)
    {
        for (std::size_t j = 1; j <= b.size(); ++j)
        {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
            {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

std::vector<CLI::App*> ChildrenOf(const CLI::App& app)
{
    return const_cast<CLI::App&>(app).get_subcommands([](const CLI::App*) { return true; });
}

// The first word of the line that stands where a command name should and is none: "unknown command", with
// the nearest name when one is close.
std::optional<std::string> UnknownCommand(const CLI::App& app, int argc, const char* const* argv)
{
    const CLI::App* at = &app;
    std::string path;
    for (int i = 1; i < argc; ++i)
    {
        const std::string word = argv[i];
        const std::vector<CLI::App*> children = ChildrenOf(*at);
        if (children.empty())
        {
            return std::nullopt;
        }
        if (word.starts_with("-"))
        {
            continue;
        }
        const auto same = std::find_if(children.begin(), children.end(),
                                       [&](const CLI::App* c) { return c->get_name() == word; });
        if (same != children.end())
        {
            at = *same;
            path += (path.empty() ? "" : " ") + word;
            continue;
        }
        const CLI::App* nearest = nullptr;
        std::size_t best = std::max<std::size_t>(2, word.size() / 3) + 1;
        for (const CLI::App* c : children)
        {
            if (const std::size_t d = Distance(word, c->get_name()); d < best)
            {
                best = d;
                nearest = c;
            }
        }
        std::string text = (path.empty() ? "" : path + ": ") + "unknown command \"" + word + "\"";
        if (nearest != nullptr)
        {
            text += "; did you mean \"" + nearest->get_name() + "\"?";
        }
        return text;
    }
    return std::nullopt;
}

// Whether `text` reads as a number of the option's kind: whole for INT and UINT, any for FLOAT.
bool ReadsAs(const std::string& text, bool whole)
{
    if (text.empty())
    {
        return false;
    }
    char* end = nullptr;
    if (whole)
    {
        (void)std::strtoll(text.c_str(), &end, 10);
    }
    else
    {
        (void)std::strtod(text.c_str(), &end);
    }
    return end != nullptr && *end == '\0';
}

// "--steps: "abc" is not a number" for a value of a numeric option that does not read as one, which the
// parser's own message ("Value abc not in range 1 to 54000") does not say.
std::optional<std::string> NotANumber(const CLI::App& app, const std::string& message)
{
    for (const CLI::Option* option : app.get_options())
    {
        // "INT:INT in [1 - 54000]": the kind, then what its checks say.
        const std::string full = option->get_type_name();
        const std::string type = full.substr(0, full.find_first_of(": "));
        const bool whole = type == "INT" || type == "UINT";
        if (!whole && type != "FLOAT")
        {
            continue;
        }
        const std::string name = option->get_name();
        if (message.find(name) == std::string::npos)
        {
            continue;
        }
        for (const std::string& value : option->results())
        {
            if (!ReadsAs(value, whole))
            {
                return name + ": \"" + value + "\" is not " +
                       (whole && ReadsAs(value, false) ? "a whole number" : "a number");
            }
            if (type == "UINT" && value.starts_with("-"))
            {
                return name + ": \"" + value + "\" is below 0";
            }
        }
    }
    for (const CLI::App* child : ChildrenOf(app))
    {
        if (auto found = NotANumber(*child, message))
        {
            return found;
        }
    }
    return std::nullopt;
}

// The first word of the line that is no option: the command named, or empty.
std::string FirstWord(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i)
    {
        if (argv[i][0] != '-')
        {
            return argv[i];
        }
    }
    return {};
}

std::atomic<bool> processEndsAfterCommand{false};
std::atomic<bool> quickExitRequested{false};

}  // namespace

void SetProcessEndsAfterCommand()
{
    processEndsAfterCommand = true;
}

bool ProcessEndsAfterCommand()
{
    return processEndsAfterCommand;
}

void RequestQuickExit()
{
    quickExitRequested = true;
}

bool QuickExitRequested()
{
    return quickExitRequested;
}

namespace
{

// Runs the chosen command's action. A fault that escapes it (a wiring slip, a broken invariant) ends the
// run with its message on one line, not with the runtime's abort text.
int RunAction(const std::function<int(std::ostream&, std::ostream&)>& run, const std::string& named,
              std::ostream& out, std::ostream& err)
{
    try
    {
        return run(out, err);
    }
    catch (const std::exception& e)
    {
        out.flush();
        err << "drakmoor: " << named << " stopped: " << e.what() << "\n";
        return kExitFailed;
    }
}

}  // namespace

int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    const std::string named = FirstWord(argc, argv);
    const std::vector<Subcommand> all = Subcommands();
    // A command that reads its own plain lines skips the parser's set-up (see Subcommand::plain).
    if (argc >= 2 && named == argv[1])
    {
        for (const Subcommand& sub : all)
        {
            if (sub.plain && sub.name == named)
            {
                if (const auto run = sub.plain(argc - 2, argv + 2))
                {
                    return RunAction(run, named, out, err);
                }
            }
        }
    }
    CLI::App app{"drakmoor: the arena client (headless by default)", "drakmoor"};
    app.set_version_flag("--version", std::string{"drakmoor " DM_VERSION});
    app.require_subcommand(0, 1);

    // Only the commands under the line's first word get their options: making every command's options
    // (several hundred) cost more than a short command's whole run. The others are listed for --help
    // and for the unknown-command hint, which need only their names.
    std::vector<std::pair<CLI::App*, std::function<int(std::ostream&, std::ostream&)>>> actions;
    const auto firstWordOf = [](const Subcommand& sub) { return sub.name.substr(0, sub.name.find(' ')); };
    // A line that names a command needs only that command's tree: the others are there for the full
    // --help and the hint of a misspelt command.
    const bool known =
        std::any_of(all.begin(), all.end(), [&](const Subcommand& sub) { return firstWordOf(sub) == named; });
    for (const Subcommand& sub : all)
    {
        const bool chosen = firstWordOf(sub) == named;
        if (known && !chosen)
        {
            continue;
        }
        CLI::App* command = CommandAt(app, sub.name, sub.description);
        if (chosen)
        {
            actions.emplace_back(command, sub.configure(*command));
        }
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
        std::string what = e.what();
        if (auto unknown = UnknownCommand(app, argc, argv))
        {
            what = *unknown;
        }
        else if (auto number = NotANumber(app, what))
        {
            what = *number;
        }
        err << "drakmoor: " << what << "\n"
            << "Run with --help for usage.\n";
        return kExitUsage;
    }

    for (auto& [command, run] : actions)
    {
        if (command->parsed())
        {
            return RunAction(run, named, out, err);
        }
    }
    err << "drakmoor: no subcommand given\n" << app.help();
    return kExitUsage;
}

}  // namespace dm::app
