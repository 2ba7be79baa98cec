#include "engine/text/FileRead.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using dm::engine::text::FileFault;
using dm::engine::text::ReadFile;

TEST(FileRead, ReadsAFileWholeUpToTheLimit)
{
    dm::tests::TempFolder folder;
    const auto file = folder.Write("a.txt", "12345");
    auto read = ReadFile(file, 5);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.bytes, "12345");
    const auto bytes = read.Take();
    EXPECT_EQ(bytes.size(), 5u);
}

TEST(FileRead, NamesWhatIsWrongWithEachKindOfPath)
{
    dm::tests::TempFolder folder;
    const auto big = folder.Write("big", std::string(70 * 1024, 'x'));
    struct Case
    {
        std::filesystem::path path;
        std::size_t limit;
        FileFault fault;
        const char* says;
    };
    const Case cases[] = {
        {folder / "nosuch", 100, FileFault::Missing, "no such file"},
        {folder.Root(), 100, FileFault::Folder, "is a folder, not a file"},
        {big, 70 * 1024 - 1, FileFault::TooLarge, "larger than 71679 bytes"},
        // Devices claim no size and never end: the cap holds all the same.
        {"/dev/zero", 1 << 20, FileFault::TooLarge, "larger than 1 MiB"},
        {"/dev/urandom", 64 * 1024, FileFault::TooLarge, "larger than 64 KiB"},
    };
    for (const Case& c : cases)
    {
        const auto read = ReadFile(c.path, c.limit);
        EXPECT_EQ(read.fault, c.fault) << c.path;
        EXPECT_TRUE(read.bytes.empty()) << c.path;
        EXPECT_NE(read.error.find(c.says), std::string::npos) << read.error;
        EXPECT_NE(read.error.find(c.path.string()), std::string::npos) << read.error;
    }
    EXPECT_TRUE(ReadFile(big, 70 * 1024)) << "exactly the limit is taken";
    EXPECT_TRUE(ReadFile("/dev/null", 16)) << "an empty device is an empty file";
}

}  // namespace
