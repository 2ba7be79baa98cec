/*
 * Checks which notices NoticeRules lists at a given moment, in what order, and which links it lets
 * through. The window tests pass times in as milliseconds, so no clock is involved, and their
 * fixture loads six notices that differ in window, type, order and open flag. A NoticeRules object
 * keeps state between calls, so the order of the queries matters. The link test needs no tables.
 */
#include "lobby/base/tables/NoticeRules.h"

#include <gtest/gtest.h>

#include <chrono>

#include "LobbyFixture.h"

namespace dm::lobby::tables
{
namespace
{

using namespace testing;

// A moment in March 2026 as milliseconds since the epoch, worked out in UTC without any time zone.
// The window checks are exact to the millisecond, so the table's date texts must be read the same
// way.
std::int64_t Ms(int day, int hour = 0, int minute = 0, int second = 0)
{
    using namespace std::chrono;
    const auto t = sys_days(year(2026) / 3 / day) + hours(hour) + minutes(minute) + seconds(second);
    return duration_cast<milliseconds>(t.time_since_epoch()).count();
}

std::vector<std::int32_t> Ids(const std::vector<const ILNoticeCfg*>& list)
{
    std::vector<std::int32_t> ids;
    for (const auto* n : list)
    {
        ids.push_back(n->ID);
    }
    return ids;
}

class NoticeRulesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Notices 1 and 6 have type 3 and appear in both tabs and popups, 2 has type 1 and appears
        // in tabs alone, and 5 has type 0 and appears in neither. The start of 6 is deliberately
        // unreadable.
        const Content content = Content::Only("notices", {{"Notice", R"([
                {"ID": 1, "startTime": "2026-03-01 00:00:00", "endTime": "2026-03-10 12:00:00", "noticeType": 3, "noticeOrder": 5, "noticeOpen": true},
                {"ID": 2, "startTime": "2026-03-01", "endTime": "2026-03-31 23:59:59", "noticeType": 1, "noticeOrder": 1, "noticeOpen": true},
                {"ID": 3, "startTime": "2026-03-01", "endTime": "2026-03-31", "noticeType": 2, "noticeOrder": 2, "noticeOpen": false},
                {"ID": 4, "startTime": "2026-03-05 00:00:00", "endTime": "2026-03-31", "noticeType": 2, "noticeOrder": 0, "noticeOpen": true},
                {"ID": 5, "startTime": "2026-03-01", "endTime": "2026-03-31", "noticeType": 0, "noticeOrder": 9, "noticeOpen": true},
                {"ID": 6, "startTime": "not a date", "endTime": "2026-03-31", "noticeType": 3, "noticeOrder": 1, "noticeOpen": true}])"}});
        LoadLobby(content.Compile());
    }
};

TEST_F(NoticeRulesTest, OpenNoticesInsideTheirWindowFillTheirListsInNoticeOrder)
{
    // Notices 6 and 2 share noticeOrder 1, and the later row comes first; 1 follows with 5 and
    // notice 5 with 9.
    NoticeRules notices(Ms(1));
    // 4 starts later and waits for the next collection; 3 is closed; 6 has no start and shows from then on.
    EXPECT_EQ(Ids(notices.All(Ms(1))), (std::vector<std::int32_t>{6, 2, 1, 5}));
    EXPECT_EQ(Ids(notices.Tabs(Ms(1))), (std::vector<std::int32_t>{6, 2, 1}));
    EXPECT_EQ(Ids(notices.Popups(Ms(1))), (std::vector<std::int32_t>{6, 1}));
    EXPECT_EQ(NoticeRules::ModuleKey(*ILCfgMgr::GetILNoticeCfg(2)), 1002);
}

TEST_F(NoticeRulesTest, BothEndsOfTheWindowAreInsideAndAPassedNoticeLeavesForGood)
{
    const ILNoticeCfg& first = *ILCfgMgr::GetILNoticeCfg(1);
    EXPECT_FALSE(NoticeRules::Shows(first, Ms(1) - 1));
    EXPECT_TRUE(NoticeRules::Shows(first, Ms(1)));
    EXPECT_TRUE(NoticeRules::Shows(first, Ms(10, 12)));
    EXPECT_FALSE(NoticeRules::Shows(first, Ms(10, 12) + 1));
    NoticeRules notices(Ms(2));
    // This later query must run first: it is one second past the end of notice 1 and makes the
    // object drop it, which the earlier time below then cannot undo.
    EXPECT_EQ(Ids(notices.Popups(Ms(10, 12, 0, 1))), (std::vector<std::int32_t>{6}));
    EXPECT_EQ(Ids(notices.Popups(Ms(2))),
              (std::vector<std::int32_t>{6}));  // not back when time runs backwards
}

TEST(NoticeLinks, OnlyWebAddressesWithAHostMayBeOpened)
{
    // The scheme may be in capitals, but it has to be http or https and be followed directly by a
    // host. An "@" with nothing before it, a space, a quote or a line break refuses the link, as
    // does a text without a scheme.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://example.com/news", true},
        {"HTTP://example.com", true},
        {"https://example.com", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"intent://scan#Intent;end", false},
        {"https://", false},
        {"https:///path", false},
        {"https://@host", false},
        {"https://host/a b", false},
        {"https://host/\"x\"", false},
        {"https://host\n/next", false},
        {"", false},
        {"example.com", false},
    };
    for (const auto& [url, ok] : cases)
    {
        EXPECT_EQ(NoticeRules::CanOpenLink(url), ok) << url;
    }
}

}  // namespace
}  // namespace dm::lobby::tables
