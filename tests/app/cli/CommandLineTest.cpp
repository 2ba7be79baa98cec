#include "tests/support/CommandRun.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{

using dm::tests::CommandRun;
using dm::tests::RunDrakmoor;

TEST(CommandLine, VersionPrintsTheProgramNameAndExitsZero)
{
    CommandRun o = RunDrakmoor({"--version"});
    EXPECT_EQ(o.code, 0);
    EXPECT_NE(o.out.find("drakmoor "), std::string::npos);
}

TEST(CommandLine, BadLinesAreUsageErrorsWithExitCodeTwo)
{
    for (const std::vector<std::string>& line :
         {std::vector<std::string>{"no-such-command"}, std::vector<std::string>{"--no-such-flag"},
          std::vector<std::string>{}})
    {
        CommandRun o = RunDrakmoor(line);
        EXPECT_EQ(o.code, 2) << (line.empty() ? "(empty)" : line.front());
        EXPECT_NE(o.err.find("drakmoor"), std::string::npos);
    }
}

TEST(CommandLine, EveryCommandGroupSaysWhatItHolds)
{
    for (const std::vector<std::string>& line :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"ability", "--help"}})
    {
        CommandRun o = RunDrakmoor(line);
        EXPECT_EQ(o.code, 0);
        // A group without a description lists as its bare name.
        std::istringstream lines{o.out};
        for (std::string text; std::getline(lines, text);)
        {
            std::istringstream words{text};
            std::string first;
            std::string second;
            words >> first >> second;
            EXPECT_FALSE(!first.empty() && first[0] != '-' && second.empty() && text.starts_with("  "))
                << "\"" << text << "\"";
        }
    }
}

}  // namespace
