/*
 * Checks the Util helpers for whole files, both immediate and queued, for deleting by pattern, for
 * recognising package paths and for JSON text. File tests work below root_ and often compare the
 * raw bytes on disk through Put and Get, so a mistake shared by a Util writer and its reader still
 * shows.
 */
#include "core/storage/BackgroundFileWriter.h"
#include "core/storage/UtilFiles.h"
#include "core/storage/UtilJson.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class UtilFilesTest : public dm::tests::ScratchFolder
{
};

TEST_F(UtilFilesTest, TextAndBytesRoundTripAndMissingFilesGiveNothing)
{
    EXPECT_EQ(Util::ReadTxt(Path("never.txt")), "");
    EXPECT_FALSE(Util::ReadBinaryFile(Path("never.bytes")).has_value());

    EXPECT_TRUE(Util::WriteTxt("h\xC3\xA9llo", Path("a.txt")));
    EXPECT_EQ(Get(Path("a.txt")), "h\xC3\xA9llo");  // no byte-order mark written
    EXPECT_EQ(Util::ReadTxt(Path("a.txt")), "h\xC3\xA9llo");

    // A leading UTF-8 byte-order mark is dropped on reading, so callers see only the text.
    Put(Path("bom.txt"), "\xEF\xBB\xBFtext");
    EXPECT_EQ(Util::ReadTxt(Path("bom.txt")), "text");

    // An empty file gives an empty vector, a missing one gives no value; the two must stay
    // distinct.
    EXPECT_TRUE(Util::WriteBinaryFile({}, Path("empty.bytes")));
    ASSERT_TRUE(Util::ReadBinaryFile(Path("empty.bytes")).has_value());
    EXPECT_TRUE(Util::ReadBinaryFile(Path("empty.bytes"))->empty());

    // Ten bytes replaced by two: anything left of the old tail would make the read longer than {7,
    // 8}.
    Put(Path("long.bytes"), "0123456789");
    const std::vector<std::uint8_t> two = {7, 8};
    EXPECT_TRUE(Util::WriteBinaryFile(two, Path("long.bytes")));
    EXPECT_EQ(Util::ReadBinaryFile(Path("long.bytes")), two);

    // The parent folder is not created, so the write reports failure.
    EXPECT_FALSE(Util::WriteTxt("x", Path("no/folder/x.txt")));
    EXPECT_EQ(Util::ReadTxt(root_), "");  // a folder is not a file
}

TEST_F(UtilFilesTest, BackgroundWritesReplaceOrKeepTheFile)
{
    Put(Path("keep.bytes"), "original");
    Put(Path("replace.bytes"), "a much longer original");
    // NoDelete means an existing file wins and a missing one is created, hence the two calls.
    Util::WriteBinaryFileAsyncNoDelete(Bytes("new"), Path("keep.bytes"));
    Util::WriteBinaryFileAsyncNoDelete(Bytes("created"), Path("created.bytes"));
    Util::WriteBinaryFileAsync(Bytes("short"), Path("replace.bytes"));
    dm::core::BackgroundFileWriter::Shared().Flush();
    EXPECT_EQ(Get(Path("keep.bytes")), "original");
    EXPECT_EQ(Get(Path("created.bytes")), "created");
    EXPECT_EQ(Get(Path("replace.bytes")), "short");
}

TEST_F(UtilFilesTest, DeleteRecursionFilesRemovesOnlyMatchingNamesAtEveryDepth)
{
    // "e.bytesx" is there to show that the pattern must match the whole name, not just its
    // beginning.
    for (const char* file : {"a.bytes", "b.txt", "sub/c.bytes", "sub/deeper/d.bytes", "sub/deeper/e.bytesx"})
    {
        Put(Path(file), "x");
    }
    Util::DeleteRecursionFiles(root_, "*.bytes");
    for (const char* gone : {"a.bytes", "sub/c.bytes", "sub/deeper/d.bytes"})
    {
        EXPECT_FALSE(std::filesystem::exists(Path(gone))) << gone;
    }
    for (const char* kept : {"b.txt", "sub/deeper/e.bytesx"})
    {
        EXPECT_TRUE(std::filesystem::exists(Path(kept))) << kept;
    }
    // A missing start folder throws instead of counting as nothing to delete.
    EXPECT_THROW(Util::DeleteRecursionFiles(Path("missing"), "*.bytes"), std::filesystem::filesystem_error);
}

TEST(UtilFiles, RecognisesPathsInsideTheAndroidPackage)
{
    EXPECT_TRUE(Util::IsAndroidJarFileSystem("jar:file:///data/app/base.apk!/assets/gameconfig"));
    EXPECT_FALSE(Util::IsAndroidJarFileSystem("/opt/drakmoor/content/gameconfig"));
    // A file: prefix alone is not enough.
    EXPECT_FALSE(Util::IsAndroidJarFileSystem("file:///opt/gameconfig"));
}

TEST(UtilJson, LibraryAndRecordFormsReadAndWrite)
{
    const auto tree = Util::Parse(R"({"b":1,"a":[true,null]})");
    EXPECT_EQ(tree["a"][0], true);
    EXPECT_EQ(Util::Parse<std::vector<int>>("[1,2,3]"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Util::Stringify(std::vector<int>{4, 5}), "[4,5]");
    // Malformed text reaches the caller as the JSON library's own exception.
    EXPECT_THROW(Util::Parse("{\"a\":"), nlohmann::json::exception);
}

TEST_F(UtilFilesTest, OnlyAMissingBinaryFileIsLoggedWithItsPath)
{
    dm::tests::LogCapture log;
    log.SilenceAll();
    // A missing text file stays silent, so this must run before the calls that do log.
    EXPECT_EQ(Util::ReadTxt(Path("never.txt")), "");
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_FALSE(Util::ReadBinaryFile(Path("never.bytes")).has_value());
    EXPECT_TRUE(
        log.Contains(dm::engine::platform::LogType::Log, "read file no find ---  " + Path("never.bytes")));
    EXPECT_FALSE(Util::WriteTxt("x", Path("no/folder/x.txt")));
    EXPECT_TRUE(log.Contains(dm::engine::platform::LogType::Log, "no/folder/x.txt"));
}
