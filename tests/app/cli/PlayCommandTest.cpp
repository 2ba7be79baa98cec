#include "tests/support/CommandRun.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using dm::tests::RunDrakmoor;

// What can be refused before a window opens is refused with exit code 2 and named; the window's own
// cases (no display, no sound, a closed window) run under Xvfb in the window test.
TEST(PlayCommand, BadInputExitsWithTwoAndNamesTheProblem)
{
    dm::tests::TempFolder dir{"play_cli"};
    const struct
    {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--size", "0x10"}, "--size must be WIDTHxHEIGHT"},
        {{"--size", "640"}, "--size must be WIDTHxHEIGHT"},
        {{"--size", "640x480x3"}, "--size must be WIDTHxHEIGHT"},
        {{"--size", "99999x10"}, "--size must be WIDTHxHEIGHT"},
        {{"--size", "-5x10"}, "--size must be WIDTHxHEIGHT"},
        {{"--steps", "0"}, "--steps"},
        {{"--bots", "16"}, "--bots"},
        {{"--match", "Arena"}, "--match"},
        {{"--match", "Breakthrough", "--bots", "2"}, "--bots is for the PvP modes"},
        {{"--match", "TreasureZone", "--difficulty", "3"}, "--difficulty is for the PvP modes"},
        {{"--tables", (dir.Root() / "missing").string()}, "missing: no such file"},
        {{"--ui", dir.Root().string()}, "holds no Battle folder of HUD panels"},
        // The languages are the lobby's names; a term table's name is none of them.
        {{"--language", "xx"}, "--language: xx not in {English,ChineseSimplified}"},
        {{"--language", "zh-CN"}, "--language: zh-CN not in {English,ChineseSimplified}"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args{"play", "--data", (dir.Root() / "data").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = RunDrakmoor(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST(PlayCommand, HelpListsTheKeysAndWhereToChangeThem)
{
    const auto r = RunDrakmoor({"play", "--help"});
    EXPECT_EQ(r.code, 0);
    for (const char* part :
         {"setting_controls_tb", "Throw", "Space, PadRT", "Pause", "Escape", "pause dialog"})
    {
        EXPECT_NE(r.out.find(part), std::string::npos) << part;
    }
}

}  // namespace
