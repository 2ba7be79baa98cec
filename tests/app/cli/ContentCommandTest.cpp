#include "tables/content/BlobWriter.h"
#include "tables/content/ContentCompiler.h"

#include "tests/support/CommandRun.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>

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

// A core blob's monster rows name abilities and trees kept beside the tables: each name is checked
// against the texts folder, the row named; an empty --texts leaves them unchecked.
TEST(ContentCommand, MonsterRowsNamingNoAbilityFailWithTheRowNamed)
{
    const dm::tests::TempFolder folder("dm_content_cli");
    std::ifstream in(std::filesystem::path(DM_CONTENT_TABLES_DIR) / "Monster.json");
    std::string monsters(std::istreambuf_iterator<char>(in), {});
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{
              R"("basicSkillList": ["MonsterBite"])",
              R"("basicSkillList": ["MonsterBite", "/etc/passwd", "NoSuchAbility"])"},
          {R"("behaviorTree": "SlimeKingBrain")", R"("behaviorTree": "NoSuchBrain")"}})
    {
        ASSERT_NE(monsters.find(from), std::string::npos) << from;
        monsters.replace(monsters.find(from), from.size(), to);
    }
    CompileSample(folder, "Monster", monsters);
    const std::string blob = (folder / "out/Cfgs/totalm").string();
    const auto checked = RunDrakmoor({"content", "validate", blob, "--texts", DM_CONTENT_TEXT_DIR});
    EXPECT_EQ(checked.code, 1);
    for (const char* line :
         {R"(Monster row 1: basicSkillList[1] "/etc/passwd": ability name "/etc/passwd" is not)",
          R"(Monster row 1: basicSkillList[2] "NoSuchAbility": no ability document)",
          "Monster row 2: behaviour tree refused: Designer/NoSuchBrain", "3 violation(s)"})
    {
        EXPECT_NE(checked.out.find(line), std::string::npos) << line << "\n" << checked.out;
    }
    const auto unchecked = RunDrakmoor({"content", "validate", blob, "--texts", ""});
    EXPECT_EQ(unchecked.code, 0) << unchecked.out;
}

// Offsets that lead elsewhere than where a row starts, and bytes after the last table: refused by both
// tools, instead of validated or dumped from the bytes they lead to.
TEST(ContentCommand, RowOffsetsThatLeadElsewhereAndBytesAfterTheBlobAreRefused)
{
    using dm::tables::TableDraft;
    const dm::tests::TempFolder folder("dm_content_cli_offsets");
    std::vector<std::uint8_t> sound;
    ASSERT_TRUE(dm::tables::BlobWriter::Write({TableDraft{"Drop",
                                                          {{"ID", 1}, {"desc", 3}},
                                                          0,
                                                          {{std::int32_t{13}, std::string("first row")},
                                                           {std::int32_t{14}, std::string("second")}}}},
                                              sound)
                    .ok());
    // Table block at its offset: a skipped int, the field count, two field entries, the row count, then
    // the two row offsets (relative to the block).
    const std::size_t block = 4 + 4 + 2 + 4;
    const std::size_t offsets = block + 4 + 4 + (2 + 2 + 1) + (2 + 4 + 1) + 4;
    const auto put = [](std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v)
    {
        for (int i = 0; i < 4; ++i)
        {
            b[at + static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (24 - 8 * i));
        }
    };
    struct Case
    {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
    };
    const Case cases[] = {
        {"a first row offset of -1", [&](auto& b) { put(b, offsets, -1); }},
        {"a first row offset of 0", [&](auto& b) { put(b, offsets, 0); }},
        {"a second row inside the first", [&](auto& b) { put(b, offsets + 4, 31 + 6); }},
        {"bytes after the last table",
         [](auto& b) {
             b.insert(b.end(), {0, 0, 0, 1});
         }},
    };
    for (const Case& c : cases)
    {
        auto blob = sound;
        c.damage(blob);
        const std::string file = folder.Write("blob", std::string(blob.begin(), blob.end())).string();
        for (const std::vector<std::string>& line :
             {std::vector<std::string>{"content", "validate", file, "--store", "core"},
              std::vector<std::string>{"content", "dump", file, "--table", "Drop", "--list"}})
        {
            const auto run = RunDrakmoor(line);
            EXPECT_EQ(run.code, 1) << c.name << ", " << line[1] << ": " << run.out << run.err;
            EXPECT_NE(run.err.find("bad offset"), std::string::npos)
                << c.name << ", " << line[1] << ": " << run.err;
            EXPECT_EQ(run.out.find("first row"), std::string::npos) << c.name << ": nothing is dumped";
        }
    }
    const std::string file = folder.Write("blob", std::string(sound.begin(), sound.end())).string();
    EXPECT_EQ(RunDrakmoor({"content", "dump", file, "--table", "Drop", "--list"}).code, 0);
}

}  // namespace
