// Names read from files reach the terminal only with their control characters escaped.
#include "tables/content/BlobWriter.h"

#include "tests/support/CommandRun.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using dm::tests::RunDrakmoor;

// No byte below 0x20 but the line ends, and no DEL.
bool Clean(const std::string& text)
{
    // The cast matters where char is signed: a byte such as 0xC2 would be negative, fall below
    // 0x20 and count as a control character. Bytes from 0x80 up pass, and so does an empty text,
    // so the tests also look for the escaped names themselves.
    return std::none_of(text.begin(), text.end(),
                        [](char c)
                        { return (static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7F; });
}

TEST(HostileNames, PhysicsDumpEscapesBodyTagAndLayerNames)
{
    const dm::tests::TempFolder dir("dm_hostile_physics");
    const auto scene = dir.Write("scene.json", R"({"layers": {"\u001b]0;owned\u0007": 8},
        "bodies": [{"name": "\u001b[2Jwipe", "type": "dynamic",
                    "colliders": [{"shape": "circle", "tag": "bell\u0007", "layer": 8}]},
                   {"name": "b\u009b31m", "colliders": [{"shape": "circle", "layer": 8}]}]})");
    const dm::tests::CommandRun run = RunDrakmoor({"physics-dump", scene.string()});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(Clean(run.out)) << run.out;
    EXPECT_NE(run.out.find("\\x1b[2Jwipe#1"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("tag \"bell\\x07\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("(\\x1b]0;owned\\x07)"), std::string::npos) << run.out;
    // U+009B is the two bytes C2 9B in UTF-8, both above 0x7F, so Clean would let it through
    // unescaped; only this line checks it.
    EXPECT_NE(run.out.find("b\\xc2\\x9b31m"), std::string::npos) << run.out;

    const auto bad =
        dir.Write("bad.json", R"({"bodies": [{"colliders": [{"shape": "circle", "layer": "\u001b[5m"}]}]})");
    // This layer is given by a name that the scene does not define, so the name comes back in the
    // error on stderr instead of in the dump.
    const dm::tests::CommandRun refused = RunDrakmoor({"physics-dump", bad.string()});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(Clean(refused.err)) << refused.err;
    EXPECT_NE(refused.err.find("unknown layer \"\\x1b[5m\""), std::string::npos) << refused.err;
}

TEST(HostileNames, ContentToolsEscapeTableNamesFromTheBlob)
{
    using dm::tables::TableDraft;
    const std::string evil = "\x1b]0;owned\x07";
    std::vector<std::uint8_t> blob;
    ASSERT_TRUE(dm::tables::BlobWriter::Write(
                    {TableDraft{evil, {{"ID", 1}}, 0, {}}, TableDraft{"ok", {{"ID", 1}}, 0, {}}}, blob)
                    .ok());
    // Rename the second table to the first one's name: a duplicate the loader refuses, naming it.
    const std::string text(blob.begin(), blob.end());
    // The length 4 is given because the pattern starts with a NUL, which would otherwise end it at
    // once. The pattern is the name's two-byte length, high byte first, and its two letters.
    const auto at = text.find("\x00\x02ok", 0, 4);
    ASSERT_NE(at, std::string::npos);
    std::vector<std::uint8_t> renamed(blob.begin(), blob.begin() + static_cast<std::ptrdiff_t>(at));
    renamed.push_back(0);
    // One low byte is enough for the length here: the name has 10 bytes, so the prefix becomes 00
    // 0A.
    renamed.push_back(static_cast<std::uint8_t>(evil.size()));
    renamed.insert(renamed.end(), evil.begin(), evil.end());
    // Skipping 4 bytes drops the old length and "ok"; the blob grows by 10 - 2 = 8 bytes.
    renamed.insert(renamed.end(), blob.begin() + static_cast<std::ptrdiff_t>(at + 4), blob.end());
    // Table offsets after the names moved by the longer name.
    const int shift = static_cast<int>(evil.size()) - 2;
    // The two offsets sit at bytes 4 and 8, one for each table, as big-endian 32-bit numbers. An
    // offset of 0xFC becomes 0x104 and is written back as 00 00 01 04.
    for (std::size_t entry = 4; entry < 12; entry += 4)
    {
        std::uint32_t offset = 0;
        for (std::size_t i = 0; i < 4; ++i)
        {
            offset = offset << 8 | renamed[entry + i];
        }
        offset += static_cast<std::uint32_t>(shift);
        for (std::size_t i = 0; i < 4; ++i)
        {
            renamed[entry + i] = static_cast<std::uint8_t>(offset >> (24 - 8 * i));
        }
    }
    const dm::tests::TempFolder dir("dm_hostile_blob");
    const auto path = dir.Write("totalm", std::string(renamed.begin(), renamed.end()));
    // The dump asks for a table "x" that is not in the blob, yet must report the duplicate: the
    // blob is refused before the table is looked up.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"content", "validate", path.string()},
          std::vector<std::string>{"content", "dump", path.string(), "--table", "x"}})
    {
        const dm::tests::CommandRun run = RunDrakmoor(args);
        EXPECT_EQ(run.code, 1) << args[1];
        EXPECT_TRUE(Clean(run.err)) << args[1] << ": " << run.err;
        EXPECT_NE(run.err.find("duplicate table name: table \"\\x1b]0;owned\\x07\""), std::string::npos)
            << args[1] << ": " << run.err;
    }
}

}  // namespace
