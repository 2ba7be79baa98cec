/*
 * Sends the breakthrough requests and feeds their answers, the server's pushes and the login step
 * into the shared state: rewards go to ILHeroNeighbours, checkpoint records to
 * ILBreakthroughSystem. Init binds the pushes and the login step, and Destroy unbinds them. In the
 * handlers here, state is updated before the caller's callback or an event runs, so windows read
 * the new values. A set of level and type pairs keeps a level award from being requested twice at
 * once.
 */
#include "lobby/breakthrough/ILBreakthroughMsg.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"

#include "net/connection/ILGameNetwork.h"

#include "lobby/base/define/ILRequest.h"
#include "lobby/breakthrough/ILBreakthroughSystem.h"
#include "lobby/heroes/ILHeroNeighbours.h"
#include "lobby/login/ILLoginMsg.h"
#include "lobby/login/ILLoginSystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"

#include "generated/lobby/tables/ILRecords.h"
#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/progression.dm.h"

#include <set>
#include <utility>

namespace Quillmere::UI
{

using Quillmere::Protocol::ExpectAnswer;

namespace
{

// The pairs are (levelId, type) in that order, and callers must build their keys the same way. A
// pair stays in the set from the request until its answer or failure.
std::set<std::pair<std::int32_t, std::int32_t>>& PendingAwards()
{
    static std::set<std::pair<std::int32_t, std::int32_t>> pending;
    return pending;
}

ILBreakthroughSystem& System()
{
    return *ILBreakthroughSystem::Instance();
}

void ApplyRewards(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRewards* rewards)
{
    // Answers and pushes may carry no rewards; then nothing is handed out, and the caller still
    // updates the record.
    if (rewards != nullptr)
    {
        ILHeroNeighbours::Get().ReciveDropItem(*rewards);
    }
}

// 312 and 631 share their answer: the doubled reward and the record, then the caller's window.
template <class Request>
void SendBattleAward(const Request& request, ILBreakthroughMsg::Done succedCallback,
                     ILBreakthroughMsg::Fail failCallback)
{
    Send(
        request,
        [](const Msg::GCxReceiveBattleAwardOfCheckPointResponse& answer)
        {
            ApplyRewards(answer.RewardUnit());
            System().SetCheckPoint(answer.ChangeInfo());
        },
        std::move(succedCallback),
        [fail = std::move(failCallback)](std::int32_t code,
                                         const Drakmoor2::Network::NetworkMessage& /*message*/)
        {
            // The caller gets only the error code, not the message, and may pass no failure
            // callback at all.
            if (fail)
            {
                fail(code);
            }
        });
}

}  // namespace

void ILBreakthroughMsg::Init()
{
    // A pair left from an earlier run would make RequestReceiveLevelAward ignore that level, so
    // the set starts empty.
    PendingAwards().clear();
    ILGameNetwork::RegisterMsg(
        ILMessageID::GCxRoleCheckPointChangeEvent,
        [](const Drakmoor2::Network::NetworkMessage& message)
        {
            // A push that yields no body of the expected type is skipped, and the record stays as
            // it was.
            if (const auto* push = ILGameNetwork::PushBody<Msg::GCxRoleCheckPointChangeEvent>(message))
            {
                System().SetCheckPoint(push->ChangeInfo());
            }
        });
    ILGameNetwork::RegisterMsg(
        ILMessageID::GCxBattleAwardOfCheckPointChangeEvent,
        [](const Drakmoor2::Network::NetworkMessage& message)
        {
            if (const auto* push =
                    ILGameNetwork::PushBody<Msg::GCxBattleAwardOfCheckPointChangeEvent>(message))
            {
                ApplyRewards(push->RewardUnit());
                System().SetCheckPoint(push->ChangeInfo());
                // Published last, so listeners find the rewards and the record already applied.
                Quillmere::Core::EventsManager::Publish(RECEIVE_BREAKTHROUGH_BATTLE_RESULT_AD_EVENT);
            }
        });
    // The login answer goes to the same method as the one in RequestCheckPoint, so both ways of
    // loading fill the state alike.
    ILLoginSystem::BindStep(ILMessageID::GCxGettCheckPointRequest,
                            ILLoginSystem::AnswerStep<Msg::GCxGettCheckPointRequest>(
                                [](const Msg::GCxGettCheckPointResponse& answer)
                                { System().ReciveLoginCheckPointResponse(answer); }));
}

void ILBreakthroughMsg::Destroy()
{
    ILGameNetwork::UnRegisterMsg(ILMessageID::GCxRoleCheckPointChangeEvent);
    ILGameNetwork::UnRegisterMsg(ILMessageID::GCxBattleAwardOfCheckPointChangeEvent);
    // An empty step replaces the handler bound in Init.
    ILLoginSystem::BindStep(ILMessageID::GCxGettCheckPointRequest, {});
    PendingAwards().clear();
}

void ILBreakthroughMsg::RequestCheckPoint(Done succedCallback)
{
    Send(
        Msg::GCxGettCheckPointRequest{},
        [](const Msg::GCxGettCheckPointResponse& answer) { System().ReciveLoginCheckPointResponse(answer); },
        std::move(succedCallback));
}

bool ILBreakthroughMsg::IsLevelAwardPending(std::int32_t levelId, std::int32_t type)
{
    return PendingAwards().count({levelId, type}) != 0;
}

void ILBreakthroughMsg::RequestReceiveLevelAward(std::int32_t levelId, std::int32_t type, Done succedCallback)
{
    // The insert tests and marks in one step. If level 5 of type 1 is asked for twice before the
    // answer, the second insert reports false: nothing is sent, and the second callback never
    // runs.
    if (!PendingAwards().insert({levelId, type}).second)
    {
        return;
    }
    Msg::GCxReceiveCompletionAwardOfCheckPointRequest request;
    request.SetLevelId(levelId);
    request.SetCheckpointType(type);
    const auto key = std::make_pair(levelId, type);
    // The caller's callback is wrapped together with the answer handling, so the separate success
    // callback is null. A failure only frees the pair for another try; the caller is not told.
    Send(
        request,
        [key,
         apply = ExpectAnswer<Msg::GCxReceiveCompletionAwardOfCheckPointResponse>(
             [](const Msg::GCxReceiveCompletionAwardOfCheckPointResponse& answer)
             {
                 if (answer.RewardUnit() != nullptr)
                 {
                     ILHeroNeighbours::Get().ReciveDropItem(*answer.RewardUnit());
                     ILHeroNeighbours::Get().ShowDropUI(*answer.RewardUnit());
                 }
                 // Outside the reward check, because the record changes even when the answer
                 // brings no rewards.
                 System().SetCheckPoint(answer.ChangeInfo());
             },
             std::move(succedCallback))](const Msg::GCxReceiveCompletionAwardOfCheckPointResponse& answer)
        {
            // Freed before the answer is applied, so the caller's callback already sees the level
            // as no longer pending and may ask again.
            PendingAwards().erase(key);
            apply(answer);
        },
        nullptr,
        [key](std::int32_t /*code*/, const Drakmoor2::Network::NetworkMessage& /*message*/)
        { PendingAwards().erase(key); });
}

void ILBreakthroughMsg::RequestStartCheckPoint(std::int32_t type, std::int32_t chapterNum,
                                               StartCallback succedCallback)
{
    // Nothing is stored here. The callback gets the answer as a shared pointer, so it can keep it
    // beyond this handler.
    Send(Msg::GCxStartCheckPointRequest({.CheckPointType = type, .ChapterNum = chapterNum}),
         [callback =
              std::move(succedCallback)](const std::shared_ptr<const Msg::GCxStartCheckPointResponse>& answer)
         {
             if (callback)
             {
                 callback(answer);
             }
         });
}

void ILBreakthroughMsg::RequestBattleAward(Done succedCallback, Fail failCallback)
{
    // This request and the free one below differ only in the message sent; SendBattleAward treats
    // their answers alike.
    SendBattleAward(Msg::GCxReceiveBattleAwardOfCheckPointRequest{}, std::move(succedCallback),
                    std::move(failCallback));
}

void ILBreakthroughMsg::RequestBattleFreeAward(Done succedCallback, Fail failCallback)
{
    SendBattleAward(Msg::GCxCheckPointFreeDoubleBonusRequest{}, std::move(succedCallback),
                    std::move(failCallback));
}

void ILBreakthroughMsg::RequestCleanOut(std::int32_t type, const ILChapterCfg* cfg, SweepCallback callback)
{
    // Without a chapter the sweep ends here, and the callback is not run.
    if (cfg == nullptr)
    {
        BDebug::LogError("breakthrough: a sweep names no chapter; nothing is sent");
        return;
    }
    // Counted now, so the answer handler does not need cfg any more. A mapGroup of three entries
    // gives 3 levels; a chapter without one gives 0.
    const std::int32_t levels =
        cfg->mapGroup.has_value() ? static_cast<std::int32_t>(cfg->mapGroup->size()) : 0;
    const bool isDiff = type == ILBreakthroughSystem::DIFF_CHAPTER;
    Send(Msg::GCxCleanOutCheckPointRequest({.CheckPointType = type, .ChapterNum = cfg->sort}),
         [levels, isDiff, callback = std::move(callback)](const Msg::GCxCleanOutCheckPointResponse& answer)
         {
             ILSweepResult result;
             result.levels = levels;
             // An answer without rewards leaves the rows empty, but the callback still gets the
             // level count.
             if (const auto* rewards = answer.RewardUnit())
             {
                 ApplyRewards(rewards);
                 // The result window's rows, as after a chapter battle; a sweep gains no chest points.
                 std::vector<std::int32_t> heroIds;
                 // ApplyRewards has already handed the rewards out; this call builds the rows to
                 // show from the same data.
                 ILItemSystem::RewardAccumulation(*rewards, result.rows, heroIds,
                                                  ILItemSystem::BattleRows(nullptr));
                 ILItemSystem::SortRows(result.rows);
             }
             // The furthest chapter before the sweep decides the rookie period's free double.
             const ILChapterInfo* info = System().GetChapterInfo(isDiff);
             // Set before the callback, so a result window opened there can read it. 0 stands for
             // no chapter information.
             System().lastBreakthroughMaxChapter = info != nullptr ? info->chapterNum : 0;
             if (callback)
             {
                 callback(result);
             }
         });
}

}  // namespace Quillmere::UI
