#include "tables/content/ContentCompiler.h"

#include "tests/support/CommandRun.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{

using dm::tests::RunDrakmoor;

// The battle command with the sample tables compiled into a scratch folder, the sample arenas and the
// local records in that folder.
class BattleCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::vector<std::uint8_t> blob;
        ASSERT_TRUE(dm::tables::ContentCompiler::CompileStore(*dm::tables::ContentCompiler::FindStore("core"),
                                                              DM_CONTENT_TABLES_DIR, blob)
                        .ok());
        tables = (dir / "totalm").string();
        std::ofstream(tables, std::ios::binary)
            .write(reinterpret_cast<const char*>(blob.data()), static_cast<std::streamsize>(blob.size()));
    }
    dm::tests::CommandRun Battle(std::vector<std::string> args)
    {
        args.insert(args.begin(),
                    {"battle", "--tables", tables, "--levels", std::string(DM_CONTENT_DIR) + "/levels",
                     "--data", (dir / "data").string()});
        return RunDrakmoor(args);
    }

    dm::tests::TempFolder dir{"battle_cli"};
    std::string tables;
};

TEST_F(BattleCommand, PrintsTheRowsTheResultArrayTheStepsAndTheHash)
{
    const auto r = Battle({"--match", "LootExp", "--team", "--seed", "7", "--steps", "30", "--trace"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("match LootExp in teams, seed 7, 6 heroes"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("rank  hero"), std::string::npos);
    EXPECT_NE(r.out.find("step 30 hash "), std::string::npos);
    EXPECT_NE(r.out.find("stopped at the step cap after 30 steps"), std::string::npos);
    EXPECT_NE(r.out.find("\nhash "), std::string::npos);
    const auto again = Battle({"--match", "LootExp", "--team", "--seed", "7", "--steps", "30", "--trace"});
    EXPECT_EQ(again.out, r.out);
}

TEST_F(BattleCommand, WritesTopDownFrames)
{
    const auto png = dir / "png";
    const auto r = Battle({"--seed", "2", "--steps", "20", "--png", png.string(), "--every", "10"});
    ASSERT_EQ(r.code, 0) << r.err;
    for (const char* name : {"step_000000.png", "step_000010.png", "step_000020.png"})
    {
        EXPECT_TRUE(std::filesystem::exists(png / name)) << name;
    }
}

TEST_F(BattleCommand, BadInputExitsWithTwoAndNamesTheProblem)
{
    dir.Write("bad.json", R"({"frames": [{"step": 0, "move": [2, 0]}]})");
    dir.Write("broken.json", R"({"frames": [)");
    dir.Write("nobody.json", R"({"hero": 77, "frames": []})");
    const struct
    {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--match", "DeathMatch"}, "--match"},
        {{"--seed", "seven"}, "--seed"},
        {{"--steps", "0"}, "--steps"},
        {{"--input", (dir / "missing.json").string()}, "cannot read"},
        {{"--input", (dir / "bad.json").string()}, "\"move\" is out of range"},
        {{"--input", (dir / "broken.json").string()}, "broken.json"},
        {{"--input", (dir / "nobody.json").string()}, "names hero 77"},
        {{"--every", "3"}, "--png"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        const auto r = Battle(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    const auto r = RunDrakmoor({"battle", "--tables", (dir / "none").string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("cannot read"), std::string::npos) << r.err;
}

}  // namespace
