/*
 * Builds the GM requests, sends them over the game network and hands the outcomes to callbacks.
 * Item and checkpoint orders carry the local role's id, and those that need just a result type
 * share SendOrder. Two shortcuts build on these: OpenAllLevel chains two checkpoint orders, and
 * QuickGet sends a list drawn from the item table as a single order.
 */
#include "lobby/gm/GMOrders.h"

#include "net/connection/ILGameNetwork.h"

#include "battle/world/PlayerInfos.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/operator.dm.h"

namespace Quillmere::Tool
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Quillmere::Protocol::ILGameNetwork;
using Quillmere::Protocol::ILMessageID;

namespace
{

// An order whose answer carries its result type: `done` hears it, or the failed request's code.
template <class Answer>
void SendOrder(std::int32_t id, const Quillmere::Protocol::IMessage& request,
               std::function<void(std::int32_t resultType)> done)
{
    // The callback is used twice, copied into the answer handler and passed on as the failure
    // handler. Callers therefore receive one number for both outcomes.
    ILGameNetwork::SendMsg<Answer>(
        id, request,
        [done](const Answer& answer)
        {
            if (done)
            {
                done(answer.ResultType());
            }
        },
        done);
}

std::int32_t ChapterCount()
{
    return static_cast<std::int32_t>(ILCfgMgr::GetILChapterCfgList().size());
}

}  // namespace

std::int64_t GMOrders::RoleId()
{
    return PlayerInfos::RoleID();
}

// The callback gets the whole answer instead of a result type, which is why this order bypasses
// SendOrder.
void GMOrders::AddItem(std::int32_t itemId, std::int32_t num,
                       std::function<void(const Msg::GMxOrderAddItemRespond&)> done)
{
    Msg::GMxOrderAddItemRequest request;
    request.SetRoleId(RoleId());
    request.SetItemId(itemId);
    request.SetNum(num);
    ILGameNetwork::SendMsg<Msg::GMxOrderAddItemRespond>(ILMessageID::GMxOrderAddItemRequest, request,
                                                        std::move(done));
}

void GMOrders::AddItemList(const Items& items, std::function<void(std::int32_t resultType)> done)
{
    Msg::GMxOrderAddItemListRequest request;
    request.SetRoleId(RoleId());
    for (const auto& [itemId, num] : items)
    {
        auto& entry = request.AddItems().emplace_back();
        entry.SetItemId(itemId);
        entry.SetNum(num);
    }
    SendOrder<Msg::GMxOrderAddItemListResponse>(ILMessageID::GMxOrderAddItemListRequest, request,
                                                std::move(done));
}

void GMOrders::ChangeCheckPoint(std::int32_t chapterType, std::int32_t maxChapter, std::int32_t maxLevel,
                                std::function<void(std::int32_t resultType)> done)
{
    Msg::GMxOrderChangeRoleCheckPointRequest request;
    request.SetRoleId(RoleId());
    request.SetChapterType(chapterType);
    request.SetTargetMaxChapterNum(maxChapter);
    request.SetTargetMaxLevelNum(maxLevel);
    SendOrder<Msg::GMxOrderChangeRoleCheckPointResponse>(ILMessageID::GMxOrderChangeRoleCheckPointRequest,
                                                         request, std::move(done));
}

// Starts with chapter type 1 and asks for a follow-up. The target chapter is one less than the
// number of table rows: 11 rows give 10.
void GMOrders::OpenAllLevel(std::function<void(const std::string& alert)> done)
{
    OpenAllLevelResponse(1, ChapterCount() - 1, kLevelsPerChapter, true, std::move(done));
}

// Runs at most twice: the pass for type 1 has followUp set, and the pass for type 2 clears it,
// which ends the chain. The alert is given once, either at the first failure or after the second
// success, so `done` must hold a function.
void GMOrders::OpenAllLevelResponse(std::int32_t chapterType, std::int32_t maxChapter, std::int32_t maxLevel,
                                    bool followUp, std::function<void(const std::string& alert)> done)
{
    ChangeCheckPoint(chapterType, maxChapter, maxLevel,
                     [followUp, maxLevel, done](std::int32_t result)
                     {
                         // A failed request lands here too, since its code comes through the same
                         // callback. Failing on type 1 means type 2 is never requested; failing on
                         // type 2 sends nothing to take type 1 back.
                         if (result != 0)
                         {
                             done("关卡信息改变失败");
                         }
                         else if (followUp)
                         {
                             // The chapter count is read again for the hard chapters.
                             OpenAllLevelResponse(2, ChapterCount() - 1, maxLevel, false, done);
                         }
                         else
                         {
                             done("一键通关");
                         }
                     });
}

void GMOrders::ResetChallenge(std::int32_t levelId, std::function<void()> done)
{
    Msg::GCxChallengeGMResetRequest request;
    request.SetResetLevelId(levelId);
    ILGameNetwork::SendMsg<Msg::GCxChallengeGMResetResponse>(
        ILMessageID::GCxChallengeGMResetRequest, request,
        [done = std::move(done)](const Msg::GCxChallengeGMResetResponse& answer)
        {
            // The chapter refresh runs before `done`, so the caller's callback comes after the
            // hook has received the new chapters.
            if (refreshChallengeChapters)
            {
                Chapters chapters;
                for (const auto& chapter : answer.CapterInfos())
                {
                    // These pointers lead into the answer, so the hook must copy whatever it wants
                    // to keep beyond this callback.
                    chapters.push_back(&chapter);
                }
                refreshChallengeChapters(chapters);
            }
            if (done)
            {
                done();
            }
        });
}

GMOrders::Items GMOrders::QuickGetList()
{
    Items items;
    for (const ILItemCfg* row : ILCfgMgr::GetILItemCfgList())
    {
        // The column is both filter and amount: a row with 20 yields its ID with 20, while zero or
        // a negative number leaves the item out.
        if (row != nullptr && row->addAllNum > 0)
        {
            items.emplace_back(row->ID, row->addAllNum);
        }
    }
    return items;
}

void GMOrders::QuickGet(std::function<void(bool refused)> done)
{
    AddItemList(QuickGetList(),
                [done = std::move(done)](std::int32_t result)
                {
                    if (done)
                    {
                        // Just result 1 is reported as refused; every other value arrives as
                        // false.
                        done(result == 1);
                    }
                });
}

}  // namespace Quillmere::Tool
