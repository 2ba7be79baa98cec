/*
 * Checks which notices are listed at a given time, how read marks add up, how the local table is
 * read, and which links may open. The fixture points storage at a temporary folder and the clock
 * at a global variable before it starts the notice system. Tests then move that clock or rewrite
 * the stored file and ask the system again.
 */
#include "engine/platform/UrlOpener.h"

#include "core/storage/LocalData.h"
#include "core/time/TimeTool.h"

#include "lobby/base/define/ILLocalStorage.h"
#include "lobby/notice/ILNoticeServerInfoUI.h"
#include "lobby/notice/ILNoticeSystem.h"
#include "lobby/player/ILDeviceAccess.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace
{

using Drakmoor2::Tools::TimeTool;
using Quillmere::UI::ILNoticeSystem;

// 2026-03-15 12:00 UTC: both sample page notices are shown; the second ends with March.
std::int64_t g_now = 1'773'576'000'000;
// TimeTool takes a plain function, so the time lives in a global that a test can assign.
std::int64_t Now()
{
    return g_now;
}

// Sorts the ids because the checks are about which notices are listed, not in what order. The
// pointers must not be null.
std::vector<std::int32_t> Ids(const std::vector<const ILNoticeCfg*>& list)
{
    std::vector<std::int32_t> ids;
    for (const ILNoticeCfg* notice : list)
    {
        ids.push_back(notice->ID);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

class NoticeSystem : public ::testing::Test
{
protected:
    // The storage folder and the clock must be in place before Init, which already reads the local
    // table, or creates it, in that folder.
    void SetUp() override
    {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        Quillmere::Core::LocalData::SetPersistentDataPath(folder_);
        TimeTool::SetUtcSource(&Now);
        TimeTool::setServerMillisec(0);
        logs_.SilenceAll();
        ILNoticeSystem::Instance()->Init();
    }
    void TearDown() override
    {
        ILNoticeSystem::Instance()->Destroy();
        TimeTool::SetUtcSource(nullptr);
        std::filesystem::remove_all(folder_);
    }

    // One folder per process: ctest runs the cases side by side.
    dm::tests::TempFolder temp_{"dm-notice-test"};
    // Must stay below temp_, since members are built in the order they are declared and this path
    // is made from it.
    std::filesystem::path folder_ = temp_ / "data";
    dm::tests::LogCapture logs_;
    dm::tests::LobbyHarness harness_;
};

TEST_F(NoticeSystem, SortsTheOpenNoticesByKindAndDropsThoseWhoseTimeHasPassed)
{
    ILNoticeSystem& notices = *ILNoticeSystem::Instance();
    EXPECT_EQ(Ids(notices.GetNoticeIndexList(1)), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(Ids(notices.GetNoticeIndexList(2)), (std::vector<std::int32_t>{1})) << "type 3 is both";
    // Kept as a reference so that the list can be looked at later without asking for it again,
    // because asking is what removes expired notices.
    const auto& all = notices.GetNoticeIndexList(0);
    EXPECT_EQ(Ids(all), (std::vector<std::int32_t>{1, 2})) << "closed ones never";
    EXPECT_EQ(notices.NoticeUIName().count(1001), 1u);
    EXPECT_EQ(notices.NoticeUIName().count(1002), 1u);

    g_now = 1'776'254'400'000;  // 2026-04-15: the March notice is over
    EXPECT_EQ(Ids(notices.GetNoticeIndexList(1)), (std::vector<std::int32_t>{1}));
    // Only list 1 was asked for after the clock moved, so the full list still holds notice 2.
    // Fetching list 0 in the next line removes it.
    EXPECT_EQ(Ids(all), (std::vector<std::int32_t>{1, 2})) << "only the list asked for is pruned";
    EXPECT_EQ(Ids(notices.GetNoticeIndexList(0)), (std::vector<std::int32_t>{1}));
    // The global outlives the test and SetUp does not set it, so a later test in the same process
    // would otherwise start in April.
    g_now = 1'773'576'000'000;
}

TEST_F(NoticeSystem, ThePagesCountAsReadOnceEveryShownOneIsReadWhateverTheOrderOfMarks)
{
    ILNoticeSystem& notices = *ILNoticeSystem::Instance();
    EXPECT_FALSE(notices.PermanentNoticeIdIsRead()) << "nothing read before the server's answer";
    const std::int32_t client[] = {1};
    notices.ReciveReadData(client, {});
    EXPECT_TRUE(notices.NoticeIsRead(1));
    EXPECT_FALSE(notices.PermanentNoticeIdIsRead());
    // Notices 1 and 2 are shown and 1 is already marked, so marking 2 completes the set. The
    // repeated mark changes nothing.
    notices.UpdateReadState(0, 2);
    notices.UpdateReadState(0, 2);
    notices.UpdateReadState(7, 1);  // no such kind: nothing changes
    EXPECT_TRUE(notices.PermanentNoticeIdIsRead());
    EXPECT_EQ(notices.GetNoticeData(0) != nullptr, true);
    // The argument is a position in the list, not a notice id. Only two notices are listed, so
    // position 5 gives null.
    EXPECT_EQ(notices.GetNoticeData(5), nullptr);

    // The server's marks replace the client's; the log-out's clean-up forgets them.
    notices.ReciveReadData({}, {});
    EXPECT_FALSE(notices.NoticeIsRead(2));
    notices.UpdateReadState(0, 2);
    notices.Destroy();
    EXPECT_FALSE(notices.NoticeIsRead(2));
}

TEST_F(NoticeSystem, MakesAnEmptyLocalTableWhenNoneReads)
{
    EXPECT_TRUE(Ostrel::Tool::ILLocalStorage::IsExit("noticeLocal"));
    // The closing brace is missing, so the text cannot be parsed. The result is an empty table,
    // not a failure, and a valid file written afterwards is read normally.
    Ostrel::Tool::ILLocalStorage::WriteTxtFile("{\"timeInfo\": 3", "noticeLocal");
    ILNoticeSystem::Instance()->ReadILNoticeLocalData();
    EXPECT_TRUE(ILNoticeSystem::Instance()->LocalData().timeInfo.empty());
    Ostrel::Tool::ILLocalStorage::WriteTxtFile(R"({"timeInfo":[{"roleID":9,"time":5}]})", "noticeLocal");
    ILNoticeSystem::Instance()->ReadILNoticeLocalData();
    ASSERT_EQ(ILNoticeSystem::Instance()->LocalData().timeInfo.size(), 1u);
    EXPECT_EQ(ILNoticeSystem::Instance()->LocalData().timeInfo[0].roleID, 9);
}

TEST(NoticeLinks, OpenOnlyWebAddressesFromTheServersText)
{
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    dm::engine::platform::RecordingUrlOpener browser;
    Quillmere::UI::ILDeviceAccess::Bind({.browser = &browser});
    for (const char* link :
         {"https://example.org/news", "javascript:alert(1)", "file:///etc/passwd", "intent://scan#Intent;end",
          "market://details?id=x", "https://", "//example.org"})
    {
        Quillmere::UI::ILNoticeServerInfoUI::OpenLink(link);
    }
    // The binding holds a pointer to the local browser, so it is undone before the test ends.
    Quillmere::UI::ILDeviceAccess::Bind({});
    EXPECT_EQ(browser.Opened(), (std::vector<std::string>{"https://example.org/news"}));
}

}  // namespace
