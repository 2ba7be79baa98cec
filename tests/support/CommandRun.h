#pragma once

#include "app/cli/CommandLine.h"

#include <sstream>
#include <string>
#include <vector>

namespace dm::tests
{

/// What one in-process run of the command line gave.
struct CommandRun
{
    int code = 0;
    std::string out;
    std::string err;
};

/// Runs `drakmoor <args...>` in this process, capturing both streams.
inline CommandRun RunDrakmoor(std::vector<std::string> args)
{
    args.insert(args.begin(), "drakmoor");
    std::vector<const char*> argv;
    for (const auto& a : args)
    {
        argv.push_back(a.c_str());
    }
    std::ostringstream out;
    std::ostringstream err;
    const int code = dm::app::RunCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
    return {code, out.str(), err.str()};
}

}  // namespace dm::tests
