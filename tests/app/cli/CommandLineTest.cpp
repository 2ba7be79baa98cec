#include "app/cli/CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{

struct Outcome
{
    int code;
    std::string out;
    std::string err;
};

Outcome RunDrakmoor(std::vector<const char*> args)
{
    args.insert(args.begin(), "drakmoor");
    std::ostringstream out;
    std::ostringstream err;
    int code = dm::app::RunCommandLine(static_cast<int>(args.size()), args.data(), out, err);
    return {code, out.str(), err.str()};
}

TEST(CommandLine, VersionPrintsTheProgramNameAndExitsZero)
{
    Outcome o = RunDrakmoor({"--version"});
    EXPECT_EQ(o.code, 0);
    EXPECT_NE(o.out.find("drakmoor "), std::string::npos);
}

TEST(CommandLine, BadLinesAreUsageErrorsWithExitCodeTwo)
{
    for (std::vector<const char*> line :
         {std::vector<const char*>{"no-such-command"}, std::vector<const char*>{"--no-such-flag"},
          std::vector<const char*>{}})
    {
        Outcome o = RunDrakmoor(line);
        EXPECT_EQ(o.code, 2) << (line.empty() ? "(empty)" : line.front());
        EXPECT_NE(o.err.find("drakmoor"), std::string::npos);
    }
}

}  // namespace
