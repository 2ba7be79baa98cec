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

namespace
{

using dm::engine::text::FileAccess;
using dm::engine::text::RegularFile;

std::span<const std::uint8_t> Bytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A file to write is opened as one to read: nothing but a regular file, and the open never waits. A
// device or a FIFO is refused untouched (a plain open of the FIFO would wait for a reader for ever).
TEST(RegularFile, AFileToWriteIsARegularFileOrRefusedUntouched)
{
    using dm::tests::Hostile;
    dm::tests::TempFolder folder;
    for (const Hostile kind : dm::tests::kHostileSpecials)
    {
        const auto path = folder / "out.bin";
        dm::tests::Plant(kind, path);
        for (const FileAccess access : {FileAccess::Append, FileAccess::Replace})
        {
            RegularFile file = RegularFile::Open(path, access);
            if (kind == Hostile::Sparse)
            {
                // A regular file: taken, and emptied only when it is to be replaced.
                ASSERT_TRUE(file) << file.Error();
                EXPECT_EQ(file.Size(), access == FileAccess::Append ? std::uint64_t{2} << 30 : 0u);
                dm::tests::Plant(kind, path);
                continue;
            }
            EXPECT_FALSE(file) << dm::tests::HostileName(kind);
            EXPECT_FALSE(file.Write(Bytes("x")));
            EXPECT_NE(file.Error().find(path.string() + ": " + std::string(dm::tests::HostileCause(kind))),
                      std::string::npos)
                << file.Error();
        }
    }
    // A link is followed unless told not to; then it is refused as what it is.
    const auto target = folder.Write("target", "old");
    dm::tests::LinkOut(folder / "link", target);
    const RegularFile refused = RegularFile::Open(folder / "link", FileAccess::Append, false);
    EXPECT_EQ(refused.Fault(), FileFault::Unreadable);
    EXPECT_NE(refused.Error().find("is a link"), std::string::npos) << refused.Error();
    EXPECT_EQ(folder.Read("target"), "old");
}

TEST(RegularFile, AppendsAtTheEndAndReplacesWhole)
{
    dm::tests::TempFolder folder;
    const auto path = folder.Write("a.txt", "abc");
    {
        RegularFile file = RegularFile::Open(path, FileAccess::Append);
        ASSERT_TRUE(file) << file.Error();
        EXPECT_EQ(file.Size(), 3u);
        EXPECT_TRUE(file.Write(Bytes("def")));
    }
    EXPECT_EQ(folder.Read("a.txt"), "abcdef");
    {
        RegularFile file = RegularFile::Open(path, FileAccess::Replace);
        ASSERT_TRUE(file) << file.Error();
        EXPECT_EQ(file.Size(), 0u);
        EXPECT_TRUE(file.Write(Bytes("xy")));
    }
    EXPECT_EQ(folder.Read("a.txt"), "xy");
    RegularFile made = RegularFile::Open(folder / "new.txt", FileAccess::Append);
    ASSERT_TRUE(made) << made.Error();
    EXPECT_EQ(made.Size(), 0u);
    EXPECT_EQ(RegularFile::Open(folder / "no" / "such.txt", FileAccess::Append).Fault(), FileFault::Missing);
}

// Pieces: in order, all of them, or as few as the reader asks for; the limit and refusals as ReadFile's.
TEST(FileRead, PiecesComeInOrderStopWhenAskedAndKeepTheLimit)
{
    dm::tests::TempFolder folder;
    std::string text(200 * 1024, 'a');
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        text[i] = static_cast<char>('a' + i % 26);
    }
    const auto path = folder.Write("big.bin", text);
    std::string got;
    std::string error;
    const auto all = [&](std::span<const std::uint8_t> piece)
    {
        got.append(reinterpret_cast<const char*>(piece.data()), piece.size());
        return true;
    };
    EXPECT_EQ(dm::engine::text::ReadFilePieces(path, text.size(), all, error), FileFault::None) << error;
    EXPECT_EQ(got, text);
    int pieces = 0;
    EXPECT_EQ(dm::engine::text::ReadFilePieces(
                  path, text.size(), [&](std::span<const std::uint8_t>) { return ++pieces < 1; }, error),
              FileFault::None);
    EXPECT_EQ(pieces, 1);
    got.clear();
    EXPECT_EQ(dm::engine::text::ReadFilePieces(path, text.size() - 1, all, error), FileFault::TooLarge);
    EXPECT_TRUE(got.empty()) << "refused before a piece is handed on";
    EXPECT_NE(error.find(path.string() + ": larger than"), std::string::npos) << error;
    for (const dm::tests::Hostile kind : dm::tests::kHostileSpecials)
    {
        dm::tests::Plant(kind, path);
        got.clear();
        EXPECT_NE(dm::engine::text::ReadFilePieces(path, 1 << 20, all, error), FileFault::None);
        EXPECT_TRUE(got.empty()) << dm::tests::HostileName(kind);
        EXPECT_NE(error.find(std::string(dm::tests::HostileCause(kind))), std::string::npos) << error;
    }
}

// A name inside a folder stays there by name and by where it leads; what it cannot resolve is left for
// the open to name.
TEST(FileRead, ANameInsideARootMayNotLeadOutOfIt)
{
    dm::tests::TempFolder folder;
    const auto root = folder / "root";
    folder.Write("root/sub/in.json", "{}");
    const auto outside = folder.Write("outside.json", "{\"secret\": 1}");
    dm::tests::LinkOut(root / "out.json", outside);
    dm::tests::LinkOut(root / "sub" / "up", folder.Root());
    dm::tests::LinkOut(root / "alias.json", root / "sub" / "in.json");
    struct Case
    {
        const char* name;
        FileFault fault;
        const char* says;
    };
    const Case cases[] = {
        {"sub/in.json", FileFault::None, ""},
        {"alias.json", FileFault::None, ""},  // a link that stays inside
        {"missing.json", FileFault::Missing, "no such file"},
        {"/etc/passwd", FileFault::OutsideRoot, "\"/etc/passwd\" is not a file name inside"},
        {"../outside.json", FileFault::OutsideRoot, "is not a file name inside"},
        {"sub/../../outside.json", FileFault::OutsideRoot, "is not a file name inside"},
        {"out.json", FileFault::OutsideRoot, "leads through a link to"},
        {"sub/up/outside.json", FileFault::OutsideRoot, "leads through a link to"},
    };
    for (const Case& c : cases)
    {
        const auto read = dm::engine::text::ReadFileInside(root, c.name, 1 << 20);
        EXPECT_EQ(read.fault, c.fault) << c.name << ": " << read.error;
        EXPECT_NE(read.error.find(c.says), std::string::npos) << c.name << ": " << read.error;
        EXPECT_EQ(read.bytes.find("secret"), std::string::npos) << c.name;
    }
}

TEST(FileRead, WritesAFileOnlyWhenItWouldChange)
{
    dm::tests::TempFolder folder;
    const auto path = folder / "out.txt";
    std::string error;
    bool written = false;
    ASSERT_TRUE(dm::engine::text::WriteFileIfChanged(path, Bytes("one"), error, &written)) << error;
    EXPECT_TRUE(written);
    const auto stamp = std::filesystem::last_write_time(path);
    ASSERT_TRUE(dm::engine::text::WriteFileIfChanged(path, Bytes("one"), error, &written)) << error;
    EXPECT_FALSE(written);
    EXPECT_EQ(std::filesystem::last_write_time(path), stamp);
    ASSERT_TRUE(dm::engine::text::WriteFileIfChanged(path, Bytes("on"), error, &written)) << error;
    EXPECT_TRUE(written);
    EXPECT_EQ(folder.Read("out.txt"), "on");
    dm::tests::Plant(dm::tests::Hostile::Fifo, path);
    EXPECT_FALSE(dm::engine::text::WriteFileIfChanged(path, Bytes("x"), error));
    EXPECT_NE(error.find("is not a regular file"), std::string::npos) << error;
}

}  // namespace
