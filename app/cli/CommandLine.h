#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace CLI
{
class App;
}

namespace dm::app
{

/// One `drakmoor` subcommand: it adds its options to `command` and returns the action to run once the
/// whole line has parsed. The action returns the process exit code. `name` is a path of words
/// ("content gameconfig"): the commands before the last word are made once and shared by every
/// subcommand under them.
struct Subcommand
{
    std::string name;
    std::string description;
    std::function<std::function<int(std::ostream& out, std::ostream& err)>(CLI::App& command)> configure;
};

/// The subcommands of the client, in the order `--help` lists them.
std::vector<Subcommand> Subcommands();

/// Appends one command file's subcommands to the list.
void Add(std::vector<Subcommand>& all, Subcommand one);
void Add(std::vector<Subcommand>& all, std::vector<Subcommand> some);

/// Parses the command line and runs the chosen subcommand. A bad command line prints a usage error to
/// `err` and returns 2; `--help` and `--version` print to `out` and return 0.
int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace dm::app
