#include "engine/text/FileRead.h"

#include "tests/support/HostileFiles.h"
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
        // Nothing but a regular file is read: a device never ends, a FIFO without a writer never opens.
        {"/dev/zero", 1 << 20, FileFault::NotRegular, "is not a regular file"},
        {"/dev/urandom", 64 * 1024, FileFault::NotRegular, "is not a regular file"},
        {"/dev/null", 16, FileFault::NotRegular, "is not a regular file"},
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
}

// What a hostile user can put at a path a reader is given: refused on sight, with the path named, before
// a byte is taken (the sparse file's 2 GiB is never read, the FIFO's open never waits).
TEST(FileRead, RefusesWhatIsNotASmallRegularFileOnSight)
{
    using dm::tests::Hostile;
    dm::tests::TempFolder folder;
    for (const Hostile kind : {Hostile::Zero, Hostile::Fifo, Hostile::Sparse, Hostile::Folder})
    {
        const auto path = folder / "file.json";
        dm::tests::Plant(kind, path);
        const auto read = ReadFile(path, std::size_t{4} << 20);
        const FileFault expected = kind == Hostile::Sparse   ? FileFault::TooLarge
                                   : kind == Hostile::Folder ? FileFault::Folder
                                                             : FileFault::NotRegular;
        EXPECT_EQ(read.fault, expected) << dm::tests::HostileName(kind);
        EXPECT_TRUE(read.bytes.empty()) << dm::tests::HostileName(kind);
        EXPECT_NE(read.error.find(path.string() + ": "), std::string::npos) << read.error;
    }
}

// A file's size is only a first guess: a file the system makes as it is read says 0 bytes (or grows
// meanwhile), and is read whole all the same, the limit still holding past the guess. The byte reader
// reads the same bytes.
TEST(FileRead, ReadsPastTheSizeTheFileGaveAndKeepsTheLimit)
{
    dm::tests::TempFolder folder;
    const auto file = folder.Write("a.bin", std::string("\x00\xff\x7f", 3) + std::string(100 * 1024, 'y'));
    const auto bytes = dm::engine::text::ReadFileBytes(file, 1 << 20);
    ASSERT_TRUE(bytes) << bytes.error;
    const auto text = ReadFile(file, 1 << 20);
    ASSERT_TRUE(text) << text.error;
    EXPECT_EQ(std::string(bytes.bytes.begin(), bytes.bytes.end()), text.bytes);
    EXPECT_EQ(bytes.bytes.size(), 3u + 100 * 1024);

    // Its size says 0, its text is a few KiB: the reader grows the buffer past the guess.
    const std::filesystem::path grown = "/proc/self/smaps";
    const auto whole = ReadFile(grown, 64 << 20);
    ASSERT_TRUE(whole) << whole.error;
    EXPECT_GT(whole.bytes.size(), 1000u);
    EXPECT_NE(whole.bytes.find("Size:"), std::string::npos);
    for (const std::size_t limit : {std::size_t{0}, std::size_t{1}, std::size_t{100}})
    {
        const auto cut = ReadFile(grown, limit);
        EXPECT_EQ(cut.fault, FileFault::TooLarge) << limit;
        EXPECT_TRUE(cut.bytes.empty()) << limit;
        const auto cutBytes = dm::engine::text::ReadFileBytes(grown, limit);
        EXPECT_EQ(cutBytes.fault, FileFault::TooLarge) << limit;
        EXPECT_TRUE(cutBytes.bytes.empty()) << limit;
    }
    const auto empty = folder.Write("empty", "");
    const auto none = ReadFile(empty, 0);
    EXPECT_TRUE(none) << "an empty file is within a limit of 0";
    EXPECT_TRUE(none.bytes.empty());
}

}  // namespace
