#include "tables/content/ContentCompiler.h"

#include "tests/support/CommandRun.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

using dm::tests::RunDrakmoor;

// Compiles a copy of the sample tables, with `table` replaced when given, into `out`/Cfgs/.
void CompileSample(const dm::tests::TempFolder& folder, const std::string& table = "",
                   const std::string& json = "")
{
    const std::filesystem::path source = folder / "source";
    std::filesystem::create_directories(source);
    for (const auto& entry : std::filesystem::directory_iterator(DM_CONTENT_TABLES_DIR))
    {
        std::filesystem::copy(entry.path(), source / entry.path().filename());
    }
    if (!table.empty())
    {
        folder.Write("source/" + table + ".json", json);
    }
    const dm::tables::TableStatus status = dm::tables::ContentCompiler::CompileAll(source, folder / "out");
    ASSERT_TRUE(status.ok()) << status.error->Describe();
}

TEST(ContentCommand, TheLobbyBlobValidatesAndDumpsLikeTheCoreBlob)
{
    const dm::tests::TempFolder folder("dm_content_cli");
    CompileSample(folder);
    const std::string lobby = (folder / "out/Cfgs/total").string();
    for (const std::string& blob : {lobby, (folder / "out/Cfgs/totalm").string()})
    {
        const auto valid = RunDrakmoor({"content", "validate", blob});
        EXPECT_EQ(valid.code, 0) << valid.out << valid.err;
        EXPECT_EQ(valid.out, "0 violation(s)\n");
    }
    const auto row = RunDrakmoor({"content", "dump", lobby, "--table", "CharacterLv", "--union", "3,2"});
    EXPECT_EQ(row.code, 0) << row.err;
    EXPECT_NE(row.out.find("\"ID\": 1004"), std::string::npos) << row.out;
    const auto consts = RunDrakmoor({"content", "dump", lobby, "--table", "Const", "--id", "1"});
    EXPECT_NE(consts.out.find("\"coinPrice\": ["), std::string::npos) << consts.out;
}

TEST(ContentCommand, ABrokenLobbyBlobFailsWithTheTableRowAndColumnNamed)
{
    const dm::tests::TempFolder folder("dm_content_cli");
    CompileSample(folder, "ErrorCode",
                  R"([{"ID": 1, "errorId": 11, "languageKey": "A", "type": 2},
                      {"ID": 2, "errorId": 11, "languageKey": "B", "type": 1}])");
    const auto broken = RunDrakmoor({"content", "validate", (folder / "out/Cfgs/total").string()});
    EXPECT_EQ(broken.code, 1);
    EXPECT_NE(broken.out.find("table ErrorCode, id 2, column errorId, byte offset "), std::string::npos)
        << broken.out;
    EXPECT_NE(broken.out.find("1 violation(s)"), std::string::npos) << broken.out;
}

}  // namespace
