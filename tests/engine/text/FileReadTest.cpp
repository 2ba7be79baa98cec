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

}  // namespace
