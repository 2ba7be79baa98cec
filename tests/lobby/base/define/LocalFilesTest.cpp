#include "core/storage/LocalData.h"

#include "lobby/base/define/ILLocalStorage.h"
#include "lobby/base/define/LocalTableDefine.h"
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
    void TearDown() override { Quillmere::Core::LocalData::SetPersistentDataPath({}); }
    std::filesystem::path Storage(const std::string& file) const { return folder.Root() / "storage" / file; }

    LogCapture logs;
    TempFolder folder{"dm-lobby-local"};
};

TEST_F(LocalFiles, TablesAreTextFilesOfTheirNameAndDeletingOneTwiceAnswersFalse)
{
    EXPECT_FALSE(ILLocalStorage::IsExit("noticeLocal"));
    EXPECT_EQ(ILLocalStorage::ReadTxtFile("noticeLocal"), std::nullopt);
    ILLocalStorage::WriteTxtFile(R"({"timeInfo":[]})", "noticeLocal");
    EXPECT_TRUE(std::filesystem::exists(Storage("noticeLocal.txt")));
    EXPECT_EQ(ILLocalStorage::ReadTxtFile("noticeLocal"), R"({"timeInfo":[]})");
    EXPECT_TRUE(ILLocalStorage::DeleteTable("noticeLocal"));
    EXPECT_FALSE(ILLocalStorage::DeleteTable("noticeLocal"));
    EXPECT_FALSE(ILLocalStorage::DeleteTable("neverWritten"));
}

TEST_F(LocalFiles, DeletingAMessageFileLeavesTheTextFileOfTheSameName)
{
    ILLocalStorage::WriteTxtFile("{}", "useraccount");
    std::ofstream(Storage("useraccount.bytes")) << "x";
    EXPECT_TRUE(ILLocalStorage::DeleteAllFile("useraccount"));
    EXPECT_FALSE(std::filesystem::exists(Storage("useraccount.bytes")));
    EXPECT_TRUE(ILLocalStorage::IsExit("useraccount"));
}

TEST_F(LocalFiles, ANameThatWouldLeaveTheFolderIsRefusedAndTouchesNothing)
{
    std::ofstream(folder / "outside.txt") << "keep";
    for (const char* name : {"../outside", "a/b", "..", ""})
    {
        ILLocalStorage::WriteTxtFile("x", name);
        EXPECT_FALSE(ILLocalStorage::DeleteTable(name)) << name;
        EXPECT_FALSE(ILLocalStorage::IsExit(name)) << name;
    }
    EXPECT_FALSE(ILLocalStorage::DeleteTableByPath(folder / "outside.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder / "outside.txt"));
    ILLocalStorage::WriteTxtFile("x", "inside");
    EXPECT_TRUE(ILLocalStorage::DeleteTableByPath(Storage("inside.txt")));
}

TEST(LocalTableDefine, AnUnregisteredFixCountsAsVerified)
{
    EXPECT_TRUE(Ostrel::Tool::LocalTableDefine::VerifyFix("any"));
    Ostrel::Tool::LocalTableDefine::VerifyFix();
}

}  // namespace
}  // namespace dm::tests
