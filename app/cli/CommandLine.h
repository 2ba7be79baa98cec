#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace CLI
{
class App;
class Validator;
}  // namespace CLI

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
    /// Optional: the action for a line that is the command's name first and then `count` words the command
    /// reads itself, without the parser; null leaves the line to the parser (`configure`), which must mean
    /// the same by any line both read.
    std::function<std::function<int(std::ostream& out, std::ostream& err)>(int count,
                                                                           const char* const* words)>
        plain;
};

/// The subcommands of the client, in the order `--help` lists them.
std::vector<Subcommand> Subcommands();

/// Appends one command file's subcommands to the list.
void Add(std::vector<Subcommand>& all, Subcommand one);
void Add(std::vector<Subcommand>& all, std::vector<Subcommand> some);

/// The exit codes every subcommand keeps: the run did what was asked; the run failed (content that does not
/// read or check, a write that failed); the command line is wrong (an unknown command or option, a value
/// that does not read, a path that is missing, of the wrong kind or too large to be what it should be).
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

/// Checks of paths named on the command line; each fails naming the path and what is wrong with it, as a
/// bad command line. An input file exists and is not a folder (a device or a pipe will do); an input
/// folder exists and is a folder; an output file is not a folder and its folder exists; a data folder is a
/// folder or is made when it is missing.
CLI::Validator InputFile();
CLI::Validator InputFolder();
CLI::Validator OutputFile();
CLI::Validator DataFolder();

/// Parses the command line and runs the chosen subcommand. A bad command line prints a usage error to
/// `err` and returns 2 (a misspelt command names the nearest one, a value that should be a number says it is
/// not one); `--help` and `--version` print to `out` and return 0.
int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

/// Said by the executable's main before it runs the command line: the process ends when the command
/// returns. A command may then leave what it built in memory to the exit (a test that runs commands in
/// its own process never says it, and keeps every teardown).
void SetProcessEndsAfterCommand();
bool ProcessEndsAfterCommand();
/// Asked by a command that left objects in memory for the exit: main then ends the process at once,
/// after flushing the standard streams, without the static destructors.
void RequestQuickExit();
bool QuickExitRequested();

}  // namespace dm::app
