/*
 * Checks the lobby's small local tables on a real temporary folder: a table is the file
 * storage/<name>.txt, which can be written, read, tested for and deleted by name. The fixture
 * points LocalData at that folder before each test and resets the path after it. The tests then
 * compare what ILLocalStorage answers with what is really on disk, including entries that are no
 * ordinary files and names that lead out of the folder.
 */
#include "core/log/Notices.h"
#include "core/storage/LocalData.h"

#include "lobby/base/define/ILLocalStorage.h"
#include "lobby/base/define/LocalTableDefine.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace dm::tests
{
namespace
{

using Ostrel::Tool::ILLocalStorage;

class LocalFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        logs.SilenceAll();
        Quillmere::Core::LocalData::SetPersistentDataPath(folder.Root());
    }
    // The path is static, so it is emptied before the temporary folder goes away with the fixture.
    void TearDown() override { Quillmere::Core::LocalData::SetPersistentDataPath({}); }
    std::filesystem::path Storage(const std::string& file) const { return folder.Root() / "storage" / file; }

    LogCapture logs;
    TempFolder folder{"dm-lobby-local"};
};

TEST_F(LocalFiles, TablesAreTextFilesOfTheirNameAndDeletingOneTwiceAnswersFalse)
{
    EXPECT_FALSE(ILLocalStorage::IsExit("noticeLocal"));
    // A missing table reads as an empty optional, not as empty text, so callers can tell "never
    // written" from "written empty".
    EXPECT_EQ(ILLocalStorage::ReadTxtFile("noticeLocal"), std::nullopt);
    ILLocalStorage::WriteTxtFile(R"({"timeInfo":[]})", "noticeLocal");
    EXPECT_TRUE(std::filesystem::exists(Storage("noticeLocal.txt")));
    EXPECT_EQ(ILLocalStorage::ReadTxtFile("noticeLocal"), R"({"timeInfo":[]})");
    EXPECT_TRUE(ILLocalStorage::DeleteTable("noticeLocal"));
    EXPECT_FALSE(ILLocalStorage::DeleteTable("noticeLocal"));
    EXPECT_FALSE(ILLocalStorage::DeleteTable("neverWritten"));
}

// The lobby's own tables (the draw's skip choice, a role's seen heads) as what no run wrote: each is named
// in a notice and set aside (a loop, which may be only for now, is named in the log and left), read as
// none, and the next write puts a table in its place.
TEST_F(LocalFiles, ATableThatIsNoFileIsNamedAndSetAsideNotTakenForMissing)
{
    for (const char* name : {"drawlottoLocal", "newplayerhead_100001"})
    {
        for (const Hostile kind : kHostileSpecials)
        {
            SCOPED_TRACE(std::string(name) + ", " + std::string(HostileName(kind)));
            const auto file = Storage(std::string(name) + ".txt");
            Plant(kind, file);
            (void)Quillmere::Core::Notices::Take();
            // Notices and log are emptied after planting, so what is found below comes from this
            // read alone and not from the previous kind.
            logs.Clear();
            // The name counts as present although there is nothing to read from it. The read below
            // may answer either nothing or empty text.
            EXPECT_TRUE(ILLocalStorage::IsExit(name));
            EXPECT_EQ(ILLocalStorage::ReadTxtFile(name).value_or(""), "");
            const std::vector<std::string> told = Quillmere::Core::Notices::Take();
            std::error_code ec;
            if (kind == Hostile::Loop)
            {
                EXPECT_TRUE(told.empty());
                EXPECT_TRUE(
                    logs.Contains(engine::platform::LogType::Error, "Too many levels of symbolic links"));
                // A loop is left in place by the read, so the test removes it itself to make room
                // for the write below.
                std::filesystem::remove(file);
            }
            else
            {
                ASSERT_EQ(told.size(), 1u);
                EXPECT_NE(told[0].find("local table " + std::string(name) + " is set aside"),
                          std::string::npos)
                    << told[0];
                EXPECT_NE(told[0].find(std::string(HostileCause(kind))), std::string::npos) << told[0];
                // symlink_status looks at the entry itself. A plain exists() follows links and
                // would call a dangling link gone while it still blocks the name.
                EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file, ec)));
            }
            ILLocalStorage::WriteTxtFile("{}", name);
            EXPECT_EQ(ILLocalStorage::ReadTxtFile(name), "{}");
            // Removes the copy that was set aside, so the next kind starts without leftovers under
            // the same name.
            std::filesystem::remove_all(file.string() + ".corrupt", ec);
        }
    }
}

TEST_F(LocalFiles, DeletingAMessageFileLeavesTheTextFileOfTheSameName)
{
    ILLocalStorage::WriteTxtFile("{}", "useraccount");
    // Written directly, as a message file beside the text table: the two share a name and differ
    // only in their ending.
    std::ofstream(Storage("useraccount.bytes")) << "x";
    EXPECT_TRUE(ILLocalStorage::DeleteAllFile("useraccount"));
    EXPECT_FALSE(std::filesystem::exists(Storage("useraccount.bytes")));
    EXPECT_TRUE(ILLocalStorage::IsExit("useraccount"));
}

TEST_F(LocalFiles, ANameThatWouldLeaveTheFolderIsRefusedAndTouchesNothing)
{
    // The bait for "../outside": seen from the storage folder, that name plus ".txt" is exactly
    // this file.
    std::ofstream(folder / "outside.txt") << "keep";
    for (const char* name : {"../outside", "a/b", "..", ""})
    {
        // A refused write reports nothing to its caller, so the checks that follow are what show
        // that no table came of it.
        ILLocalStorage::WriteTxtFile("x", name);
        EXPECT_FALSE(ILLocalStorage::DeleteTable(name)) << name;
        EXPECT_FALSE(ILLocalStorage::IsExit(name)) << name;
    }
    // Deleting by path is held to the storage folder too: a full path outside it is refused, while
    // the one inside is accepted below.
    EXPECT_FALSE(ILLocalStorage::DeleteTableByPath(folder / "outside.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder / "outside.txt"));
    ILLocalStorage::WriteTxtFile("x", "inside");
    EXPECT_TRUE(ILLocalStorage::DeleteTableByPath(Storage("inside.txt")));
}

TEST(LocalTableDefine, AnUnregisteredFixCountsAsVerified)
{
    // With no fix registered there is nothing to fail, so any name passes, and the call without a
    // name must simply return.
    EXPECT_TRUE(Ostrel::Tool::LocalTableDefine::VerifyFix("any"));
    Ostrel::Tool::LocalTableDefine::VerifyFix();
}

}  // namespace
}  // namespace dm::tests
