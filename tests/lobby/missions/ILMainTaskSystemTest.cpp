/*
 * Checks how main missions are grouped by chapter, when a chapter shows its red dot or yields its
 * award, and what claims and pushes change. The tests share one ILMainTaskSystem instance, which
 * they fill through its setters or by sending messages through the fixture's gateway. A request
 * has to be pumped before it can be found and answered. Results are read back from the system and
 * from event counters.
 */
#include "lobby/base/define/ILEventDefine.h"
#include "lobby/missions/ILMainTaskSystem.h"
#include "lobby/missions/ILTaskSystem.h"
#include "tests/lobby/activity/ActivityFixture.h"

#include "generated/lobby/tables/ILRecords.h"
#include "generated/protocol/commerce.dm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dm::tests::activity
{
namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Quillmere::Define::ILEventDefine;
using Quillmere::UI::ILMainTaskMsg;
using Quillmere::UI::ILMainTaskSystem;
using Quillmere::UI::ILMissionState;

class MainMissions : public ActivityTest
{
protected:
    ILMainTaskSystem& missions() { return *ILMainTaskSystem::Instance(); }
    // Writes into a record the message already holds. The braced states used below list id, state
    // and schedule: {11, 1, 5} is mission 11, claimed, with progress 5.
    static void Fill(Msg::SubMissionInfo& info, const ILMissionState& m)
    {
        info.SetMissionModelId(m.missionModelId);
        info.SetState(m.state);
        info.SetSchedule(m.schedule);
    }
};

TEST_F(MainMissions, OpenRowsGroupByChapterInTableOrder)
{
    const auto* first = missions().GetAllGrowMissIonByChapterId(1);
    ASSERT_NE(first, nullptr);
    std::vector<std::int32_t> ids;
    for (const ILGrowMissionCfg* row : *first)
    {
        ids.push_back(row->ID);
    }
    EXPECT_EQ(ids, (std::vector<std::int32_t>{11, 12}));
    ASSERT_NE(missions().GetAllGrowMissIonByChapterId(2), nullptr);
    // A chapter with nothing to list gives null, not an empty list, so callers must test the
    // pointer.
    EXPECT_EQ(missions().GetAllGrowMissIonByChapterId(3), nullptr);
}

TEST_F(MainMissions, TheChapterRulesFollowTheCurrentChapterAndTheReceivedAwards)
{
    missions().setNowChapterId(3);
    missions().SetReceiveAwardChapterIds({1});
    missions().SetNowChapterTaskInfo(std::vector<ILMissionState>{});
    struct Case
    {
        std::int32_t chapter;
        bool red, allDone, awardClaimable;
    };
    // With chapter 3 current, chapter 1 is dark because its award was received, while chapter 2 is
    // past and unreceived, so it lights. Chapter 3 counts as done because its mission list is
    // empty. The last column is true even for chapter 4, which lies ahead, so that call alone does
    // not tell whether a chapter was reached.
    for (const Case& c : {Case{1, false, true, true}, Case{2, true, true, true}, Case{3, false, true, true},
                          Case{4, false, false, true}})
    {
        EXPECT_EQ(missions().ChapterBtnIsShowRedPoint(c.chapter), c.red) << c.chapter;
        EXPECT_EQ(missions().GetNowChapterBtnIsGetAll(c.chapter), c.allDone) << c.chapter;
        EXPECT_EQ(missions().GetNowChapterTaskInfoIsCanGet(c.chapter), c.awardClaimable) << c.chapter;
    }
    // The current chapter: a complete, unclaimed mission lights it and holds the award back.
    missions().setNowChapterId(1);
    missions().SetNowChapterTaskInfo(std::vector<ILMissionState>{{11, 1, 5}, {12, 0, 2}});
    EXPECT_TRUE(missions().ChapterBtnIsShowRedPoint(1));
    EXPECT_FALSE(missions().GetNowChapterTaskInfoIsCanGet(1));
    // The single-record overload replaces mission 12 within the list, while the vector overload
    // sets the whole list. With 11 and 12 both claimed, the dot goes out and the award is free.
    missions().SetNowChapterTaskInfo(ILMissionState{12, 1, 2});
    EXPECT_FALSE(missions().ChapterBtnIsShowRedPoint(1));
    EXPECT_TRUE(missions().GetNowChapterTaskInfoIsCanGet(1));
}

TEST_F(MainMissions, AClaimThatOpensAChapterAnnouncesItBeforeTheClaim)
{
    std::vector<std::string> heard;
    int& opened = Count(ILEventDefine::MAINTASKNEWCHAOTEROPEN);
    int& got = Count(ILEventDefine::MAINTASK_GET);
    missions().setNowChapterId(1);
    missions().SetNowChapterTaskInfo(std::vector<ILMissionState>{{11, 1, 5}, {12, 0, 2}});
    // The callback joins both counters as they stand when it runs, so "11" means each event had
    // been published once by then. The counters are references, which lets the lambda see the
    // current values.
    ILMainTaskMsg::SendGetGrowMissionRewardRequest(
        12, [&] { heard.push_back(std::to_string(opened) + std::to_string(got)); });
    gateway->Pump();
    Msg::GCxGetGrowMissionRewardResponse answer;
    Fill(answer.MutableMissions(), {12, 1, 2});
    answer.SetNewMissionChapterId(2);
    Fill(answer.NewMissions().emplace_back(), {21, 0, 0});
    gateway->Answer(gateway->Last(365), 366, answer);
    gateway->Pump();
    EXPECT_EQ(heard, (std::vector<std::string>{"11"}));
    EXPECT_EQ(missions().nowChapterId(), 2);
    ASSERT_TRUE(missions().GetNowChapterTaskInfo().has_value());
    EXPECT_EQ(missions().GetNowChapterTaskInfo()->size(), 1U);
    // Chapter 1 now lies behind current chapter 2 and its award was not received, the same
    // situation as chapter 2 in the table of cases above.
    EXPECT_TRUE(missions().ChapterBtnIsShowRedPoint(1)) << "the finished chapter's award waits";
}

TEST_F(MainMissions, APushGoesToItsKindAndIsAnnouncedWhateverItsKind)
{
    int& changed = Count(ILEventDefine::MISSIONSTATECHANGE);
    missions().setNowChapterId(1);
    missions().SetNowChapterTaskInfo(std::vector<ILMissionState>{{11, 0, 1}, {12, 0, 0}});
    // Kind 0 runs first and moves mission 11 to 5. Kind 2 then offers 9, which would show up in
    // the final check if it were applied.
    for (const std::int32_t kind : {0, 2})
    {
        Msg::GCxMissionStateChangeEvent push;
        push.SetMissionType(kind);
        Fill(push.ChangeMissions().emplace_back(), {11, 0, kind == 0 ? 5 : 9});
        Fill(push.ChangeMissions().emplace_back(), {99, 0, 1});
        gateway->Push(367, push);
        gateway->Pump();
    }
    // The event is counted once for each push, not for each record: two pushes of two records give
    // 2.
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(missions().GetNowChapterTaskInfo(11)->schedule, 5) << "kind 2 changes nothing";
    EXPECT_EQ(missions().GetNowChapterTaskInfo(99), nullptr);
}

}  // namespace
}  // namespace dm::tests::activity
