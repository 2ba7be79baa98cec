/*
 * Writes records, plain text and message files into a scratch folder and checks what comes back,
 * also for damaged content and for names that point outside the folder. The fixture sets the
 * persistent path to root_, so accepted names end up under root_/storage. The storage templates
 * reach MatchRecord and FakeMessage through the free functions beside them, found by
 * argument-dependent lookup, so those must stay in the namespace of their types. Background writes
 * go through one shared writer, and the message test calls Flush before it reads such files back.
 */
#include "core/log/Notices.h"
#include "core/storage/BackgroundFileWriter.h"
#include "core/storage/JsonRecord.h"
#include "core/storage/LocalStorage.h"

#include "tests/support/HostileFiles.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

using Quillmere::Core::LocalData;
using Quillmere::Tools::LocalStorage;

namespace
{

// The defaults differ from what an empty read would leave: lastMap starts as "none", so a key
// missing from the file can be told from one stored as an empty string.
struct MatchRecord
{
    int wins = 0;
    std::string lastMap = "none";
    bool rated = false;
};

void from_json(const dm::core::JsonRecord::Json& j, MatchRecord& r)
{
    // A key absent from the object leaves its field untouched, which is how {"wins":9,"extra":1}
    // gives wins 9 and keeps lastMap at "none".
    dm::core::JsonRecord::Read(j, "wins", r.wins);
    dm::core::JsonRecord::Read(j, "lastMap", r.lastMap);
    dm::core::JsonRecord::Read(j, "rated", r.rated);
}

void to_json(dm::core::JsonRecord::Json& j, const MatchRecord& r)
{
    // The order of these pairs is the order in the file: the round-trip test compares the stored
    // text as a whole, so moving a pair breaks it.
    j = {{"wins", r.wins}, {"lastMap", r.lastMap}, {"rated", r.rated}};
}

/// Stands in for a generated message: its bytes are its text, and "bad" does not parse.
struct FakeMessage
{
    std::string text;
};

std::vector<std::uint8_t> SerializeMessage(const FakeMessage& m)
{
    // The braces pick the iterator-range constructor, giving one byte per character and no
    // terminator.
    return {m.text.begin(), m.text.end()};
}

bool ParseMessage(FakeMessage& m, std::span<const std::uint8_t> bytes)
{
    // The text is assigned before it is judged, so m holds the rejected bytes when the result is
    // false.
    m.text.assign(bytes.begin(), bytes.end());
    return m.text != "bad";
}

}  // namespace

class LocalStorageTest : public dm::tests::ScratchFolder
{
protected:
    void SetUp() override
    {
        // The base goes first, because the path handed to LocalData on the next line is taken from
        // root_.
        ScratchFolder::SetUp();
        LocalData::SetPersistentDataPath(root_);
    }
};

TEST_F(LocalStorageTest, SettingsRecordLivesInTheStorageFolderUnderThePersistentPath)
{
    EXPECT_EQ(LocalData::LocalDir(), root_.string() + "/storage/");
    EXPECT_EQ(LocalStorage::TxtPath(LocalStorage::SETTING_TB),
              root_.string() + "/storage/setting_main_tb.txt");
    EXPECT_EQ(LocalStorage::BytesPath("matchrecord"), root_.string() + "/storage/matchrecord.bytes");

    // With the folder gone, the write below must create it again before it can succeed.
    std::filesystem::remove_all(root_ / "storage");
    EXPECT_TRUE(LocalStorage::WriteTxtFile("{}", LocalStorage::SETTING_TB));
    EXPECT_TRUE(std::filesystem::is_directory(root_ / "storage"));
    EXPECT_EQ(LocalStorage::ReadTxtFile(LocalStorage::SETTING_TB), "{}");
    // Text reads have no separate failure value: a name without a file gives the same empty string
    // as an empty file.
    EXPECT_EQ(LocalStorage::ReadTxtFile("never_written"), "");
}

TEST_F(LocalStorageTest, TablesRoundTripAndUnreadableOnesReadAsNone)
{
    EXPECT_FALSE(LocalStorage::ReadTable<MatchRecord>("matchrecord").has_value());
    ASSERT_TRUE(LocalStorage::WriteTable(MatchRecord{3, "Arena", true}, "matchrecord"));
    EXPECT_EQ(Get(LocalStorage::TxtPath("matchrecord")), R"({"wins":3,"lastMap":"Arena","rated":true})");
    const auto back = LocalStorage::ReadTable<MatchRecord>("matchrecord");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->wins, 3);
    EXPECT_EQ(back->lastMap, "Arena");
    EXPECT_TRUE(back->rated);

    // The comma operator runs the write to its end before the read, and only the read's result is
    // kept.
    const auto partial = (LocalStorage::WriteTxtFile(R"({"wins":9,"extra":1})", "partial"),
                          LocalStorage::ReadTable<MatchRecord>("partial"));
    ASSERT_TRUE(partial.has_value());
    EXPECT_EQ(partial->wins, 9);
    EXPECT_EQ(partial->lastMap, "none");  // absent keys keep the record's default

    // In turn: empty text, an object cut off after a key, an array where an object is needed, a
    // string for a number, and bytes that are not UTF-8. Each must give no record rather than one
    // with defaults.
    for (const char* bad : {"", "{\"wins\":", "[1,2]", "{\"wins\":\"many\"}", "\xFF\xFE"})
    {
        LocalStorage::WriteTxtFile(bad, "bad");
        EXPECT_FALSE(LocalStorage::ReadTable<MatchRecord>("bad").has_value()) << bad;
    }
}

TEST_F(LocalStorageTest, MessageFilesWriteNowOrInTheBackground)
{
    EXPECT_FALSE(LocalStorage::ReadIMessageFile<FakeMessage>("msg").has_value());
    EXPECT_TRUE(LocalStorage::WriteIMessageFile(FakeMessage{"one"}, "msg"));
    EXPECT_EQ(LocalStorage::ReadIMessageFile<FakeMessage>("msg")->text, "one");

    // The NoDelete form leaves an existing file alone, so "two" is dropped and "one" is still read
    // below. The other form has no earlier file to deal with here.
    LocalStorage::WriteIMessageFileAsyncNoDelete(FakeMessage{"two"}, "msg");
    LocalStorage::WriteIMessageFileAsync(FakeMessage{"three"}, "other");
    // Both writes are only queued until this returns; without it the reads could run ahead of the
    // writer.
    dm::core::BackgroundFileWriter::Shared().Flush();
    EXPECT_EQ(LocalStorage::ReadIMessageFile<FakeMessage>("msg")->text, "one");
    EXPECT_EQ(LocalStorage::ReadIMessageFile<FakeMessage>("other")->text, "three");

    // Writing does not check the content, so "bad" is stored successfully and only the parse on
    // reading turns it down.
    EXPECT_TRUE(LocalStorage::WriteIMessageFile(FakeMessage{"bad"}, "msg"));
    EXPECT_FALSE(LocalStorage::ReadIMessageFile<FakeMessage>("msg").has_value());
}

// A table handed to the background writer reads back as written with no flush of the caller's own,
// and a read from the writer's own thread (a completion's) does not wait for itself.
TEST_F(LocalStorageTest, ATableWrittenInTheBackgroundReadsBackAsWritten)
{
    // An older record is on disk first, so a read that overtakes the queued write would show up as
    // "Old" or as the previous wins value.
    ASSERT_TRUE(LocalStorage::WriteTable(MatchRecord{1, "Old", false}, "matchrecord"));
    for (int wins = 2; wins < 6; ++wins)
    {
        ASSERT_TRUE(LocalStorage::WriteTableInBackground(MatchRecord{wins, "New", true}, "matchrecord"));
        const auto back = LocalStorage::ReadTable<MatchRecord>("matchrecord");
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->wins, wins);
        EXPECT_EQ(back->lastMap, "New");
    }
    // The name is checked at the call, so the caller gets the refusal at once and not from the
    // writer's thread.
    EXPECT_FALSE(LocalStorage::WriteTableInBackground(MatchRecord{}, "../escape"));

    // The completion fills this on the writer's thread through a reference, so it must outlive the
    // Flush below and be looked at only after it.
    std::string seenThere;
    dm::core::BackgroundFileWriter::Shared().Write(LocalStorage::TxtPath("other"), {'{', '}'},
                                                   dm::core::AtomicFile::Mode::Replace,
                                                   [&seenThere](const dm::core::AtomicFile::Result&)
                                                   { seenThere = LocalStorage::ReadTxtFile("other"); });
    dm::core::BackgroundFileWriter::Shared().Flush();
    EXPECT_EQ(seenThere, "{}");
}

TEST_F(LocalStorageTest, NamesThatWouldLeaveTheFolderAreRefused)
{
    // The backslash is refused too, although POSIX allows it inside a file name.
    for (const char* name : {"../escape", "a/b", "..", ".", "", "a\\b"})
    {
        EXPECT_FALSE(LocalStorage::WriteTxtFile("x", name)) << name;
        EXPECT_EQ(LocalStorage::ReadTxtFile(name), "") << name;
        EXPECT_FALSE(LocalStorage::WriteIMessageFile(FakeMessage{"x"}, name)) << name;
    }
    // From root_/storage, "../escape" would have landed here.
    EXPECT_FALSE(std::filesystem::exists(root_ / "escape.txt"));
}

// A stored table a hostile user or a broken disk left: refused on sight without being read through,
// moved aside so the defaults the caller takes are what the next run finds, and told with its path.
TEST_F(LocalStorageTest, ATableThatIsNoTableIsSetAsideAndTold)
{
    using dm::tests::Hostile;
    const std::string path = LocalStorage::TxtPath("matchrecord");
    // The loop does not remove the .corrupt file, so setting a table aside has to work again for
    // each kind under the same two names.
    for (const Hostile kind : dm::tests::kHostileFiles)
    {
        SCOPED_TRACE(std::string(dm::tests::HostileName(kind)));
        dm::tests::Plant(kind, path, "wins");
        (void)Quillmere::Core::Notices::Take();
        EXPECT_FALSE(LocalStorage::ReadTable<MatchRecord>("matchrecord").has_value());
        const std::vector<std::string> told = Quillmere::Core::Notices::Take();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find("local table matchrecord is set aside"), std::string::npos) << told[0];
        EXPECT_NE(told[0].find("kept as " + path + ".corrupt"), std::string::npos) << told[0];
        std::error_code ec;
        // symlink_status looks at the entry itself; a plain exists follows a link and would call a
        // dangling one absent.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path, ec))) << told[0];
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path + ".corrupt", ec)));
        // The defaults are written in its place and read back.
        ASSERT_TRUE(LocalStorage::WriteTable(MatchRecord{}, "matchrecord"));
        EXPECT_TRUE(LocalStorage::ReadTable<MatchRecord>("matchrecord").has_value());
        EXPECT_TRUE(Quillmere::Core::Notices::Take().empty());
    }
    // A name that would leave the folder reads nothing, wherever it points.
    dm::tests::Plant(Hostile::DuplicateKey, root_ / "escape.txt", "wins");
    // Refused by name, the file is neither read nor set aside, which is why it must still be in
    // place afterwards.
    EXPECT_FALSE(LocalStorage::ReadTable<MatchRecord>("../escape").has_value());
    EXPECT_TRUE(std::filesystem::exists(root_ / "escape.txt"));
}
