#include "engine/platform/LogConsole.h"

#include "tests/app/shell/ShellFixture.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{

using dm::tests::ShellFixture;

class LogHook : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        Start();
        ASSERT_TRUE(RunUntil([&] { return ReachedLogin(); }));
        seen = Reports().size();
    }
    std::vector<Quillmere::Platform::TrackProperties> Reports() { return analytics.Named("app_exception"); }
    // Reports of this test's own entries (the road may still be reporting its own).
    std::vector<Quillmere::Platform::TrackProperties> New()
    {
        auto all = Reports();
        std::vector<Quillmere::Platform::TrackProperties> mine;
        for (auto it = all.begin() + static_cast<std::ptrdiff_t>(seen); it != all.end(); ++it)
        {
            const std::string name = (*it)["properties"]["exception"];
            if (!name.starts_with("加载失败"))
            {
                mine.push_back(*it);
            }
        }
        return mine;
    }
    std::size_t seen = 0;
};

TEST_F(LogHook, ErrorsAndExceptionsReachCrashTrackingRedactedAndOtherEntriesDoNot)
{
    auto& console = dm::engine::platform::LogConsole::Global();
    console.LogError("NullReference: the session token=abc123 was empty");
    console.LogException("InvalidCast: bad answer", "at Shop.Buy");
    console.LogWarning("Slow: a warning");
    console.Log("plain line");
    console.LogError("no colon here");
    console.LogError("[11:34:38.8592][Error] DownloadVersions: no answer");
    const auto reports = New();
    ASSERT_EQ(reports.size(), 4u);
    const auto& first = reports[0]["properties"];
    EXPECT_EQ(first["exception"], "NullReference");
    EXPECT_EQ(first["is_fatal"], true);
    EXPECT_EQ(first["exception_message"], "NullReference: the session token=*** was empty");
    EXPECT_EQ(first["module_name"], "AppLogin");
    EXPECT_EQ(first["view_name"], "Loading/ILLoadingUI");
    EXPECT_EQ(first["error_num"], 1);
    EXPECT_EQ(reports[1]["properties"]["exception"], "InvalidCast");
    EXPECT_EQ(reports[1]["properties"]["is_fatal"], false);
    EXPECT_EQ(reports[2]["properties"]["exception"], "no colon here");
    // The log's own time and kind marks are not the exception's name.
    EXPECT_EQ(reports[3]["properties"]["exception"], "DownloadVersions");
}

TEST_F(LogHook, AnErrorFromAnotherThreadIsReportedOnTheMainThreadAfterThoseBeforeIt)
{
    auto& console = dm::engine::platform::LogConsole::Global();
    std::thread worker([&] { console.LogError("Worker: from another thread"); });
    worker.join();
    EXPECT_TRUE(New().empty());  // not built off the main thread
    console.LogError("Main: after it");
    const auto reports = New();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0]["properties"]["exception"], "Worker");
    EXPECT_EQ(reports[1]["properties"]["exception"], "Main");
    Host().Frame();  // the posted flush finds nothing left
    EXPECT_EQ(New().size(), 2u);
}

}  // namespace
