/*
 * Keeps the chapter missions in step with the server and works out from them what can be claimed.
 * The request answers at the end of the code and the mission-state push both write through the
 * setters, and events go out after those writes, so a listener reads the new values. The current
 * chapter number, its mission list and the received-award ids are separate fields, and the rules
 * take the held list to belong to the current chapter. The list stays unset until an answer fills
 * it, and pushed changes that arrive before then are dropped.
 */
#include "lobby/missions/ILMainTaskSystem.h"

#include "core/events/EventsManager.h"

#include "net/connection/ILGameNetwork.h"

#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/define/ILRequest.h"
#include "lobby/shop/inventory/ILItemSystem.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILRecords.h"
#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/commerce.dm.h"

#include <algorithm>

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;
using Quillmere::Define::ILEventDefine;

namespace
{

std::vector<ILMissionState> States(const std::vector<Msg::SubMissionInfo>& list)
{
    std::vector<ILMissionState> states;
    states.reserve(list.size());
    for (const auto& info : list)
    {
        states.push_back(ILMissionState::From(info));
    }
    return states;
}

// Overwrites the first entry with the same id in place. An unknown id is dropped, so the list
// never grows here and keeps the server's order.
void ReplaceSame(std::vector<ILMissionState>& held, const ILMissionState& mission)
{
    auto same =
        std::find_if(held.begin(), held.end(),
                     [&](const ILMissionState& m) { return m.missionModelId == mission.missionModelId; });
    if (same != held.end())
    {
        *same = mission;
    }
}

}  // namespace

void ILMainTaskSystem::Init()
{
    ILModuleSystem::Init();
    ILGameNetwork::RegisterMsg(ILMessageID::GCxMissionStateChangeEvent,
                               &ILMainTaskSystem::HandleMissionStateChangeEvent);
    // Destroy tests this flag, so the handler is unregistered only after an Init and only once.
    registered_ = true;
    InitGrowMissionCfg();
}

void ILMainTaskSystem::Destroy()
{
    if (registered_)
    {
        ILGameNetwork::UnRegisterMsg(ILMessageID::GCxMissionStateChangeEvent);
        registered_ = false;
    }
    finishChapterIds.clear();
    nowChapterTaskInfo.reset();
    cfgDic.clear();
    nowChapterId_ = 0;
    ILModuleSystem::Destroy();
}

// Clearing first lets a repeated call rebuild the map instead of appending each row twice. A
// closed row adds nothing, so a chapter whose rows are all closed has no key, and the lookups give
// null for it rather than an empty list.
void ILMainTaskSystem::InitGrowMissionCfg()
{
    cfgDic.clear();
    for (const ILGrowMissionCfg* row : ILCfgMgr::GetILGrowMissionCfgList())
    {
        if (row->isOpen != 0)
        {
            cfgDic[row->missionChapterId].push_back(row);
        }
    }
}

// The pointer leads into cfgDic, so it must not be kept across InitGrowMissionCfg or Destroy,
// which clear the map.
const std::vector<const ILGrowMissionCfg*>* ILMainTaskSystem::GetAllGrowMissIonByChapterId(
    std::int32_t chapterId) const
{
    const auto found = cfgDic.find(chapterId);
    return found != cfgDic.end() ? &found->second : nullptr;
}

std::vector<const ILGrowMissionCfg*>* ILMainTaskSystem::MutableChapter(std::int32_t chapterId)
{
    const auto found = cfgDic.find(chapterId);
    return found != cfgDic.end() ? &found->second : nullptr;
}

// Points into the held list. Replacing one mission overwrites it in place and keeps the pointer
// usable, while replacing the whole list or Destroy invalidates it.
const ILMissionState* ILMainTaskSystem::GetNowChapterTaskInfo(std::int32_t missionModelId) const
{
    if (!nowChapterTaskInfo)
    {
        return nullptr;
    }
    const auto found =
        std::find_if(nowChapterTaskInfo->begin(), nowChapterTaskInfo->end(),
                     [&](const ILMissionState& m) { return m.missionModelId == missionModelId; });
    return found != nowChapterTaskInfo->end() ? &*found : nullptr;
}

void ILMainTaskSystem::SetNowChapterTaskInfo(std::vector<ILMissionState> missions)
{
    nowChapterTaskInfo = std::move(missions);
}

void ILMainTaskSystem::SetNowChapterTaskInfo(const ILMissionState& mission)
{
    if (nowChapterTaskInfo)
    {
        ReplaceSame(*nowChapterTaskInfo, mission);
    }
}

void ILMainTaskSystem::SetNowChapterTasksInfo(std::span<const ILMissionState> missions)
{
    if (!nowChapterTaskInfo || nowChapterTaskInfo->empty())
    {
        return;
    }
    for (const ILMissionState& mission : missions)
    {
        ReplaceSame(*nowChapterTaskInfo, mission);
    }
}

bool ILMainTaskSystem::ChapterAwardIsGet(std::int32_t chapterId) const
{
    return std::find(finishChapterIds.begin(), finishChapterIds.end(), chapterId) != finishChapterIds.end();
}

// Any state other than 0 counts as claimed: states 1, 1, 0 give false and 1, 1 give true. An unset
// or empty list also gives true, so callers can't take true as proof that missions were received.
bool ILMainTaskSystem::AllClaimed() const
{
    return !nowChapterTaskInfo || std::all_of(nowChapterTaskInfo->begin(), nowChapterTaskInfo->end(),
                                              [](const ILMissionState& m) { return m.state != 0; });
}

bool ILMainTaskSystem::GetNowChapterTaskInfoIsCanGet(std::int32_t chapterId) const
{
    return chapterId != nowChapterId_ || AllClaimed();
}

// With chapter 3 current, chapter 2 gives true, chapter 4 gives false, and chapter 3 depends on
// the held missions.
bool ILMainTaskSystem::GetNowChapterBtnIsGetAll(std::int32_t chapterId) const
{
    if (chapterId < nowChapterId_)
    {
        return true;
    }
    return chapterId == nowChapterId_ && AllClaimed();
}

// Reaching the target exactly is enough: with missionDesNum 10, a schedule of 10 passes and 9 does
// not.
bool ILMainTaskSystem::IsClaimable(const ILMissionState& mission) const
{
    const ILGrowMissionCfg* row = ILCfgMgr::GetILGrowMissionCfg(mission.missionModelId);
    return mission.state == 0 && row != nullptr && mission.schedule >= row->missionDesNum;
}

// Two different questions by chapter: an earlier one is marked until its chapter award is
// received, the current one while a held mission is claimable. With chapter 3 current, chapter 2
// is marked if 2 is absent from finishChapterIds, and chapter 4 never is.
bool ILMainTaskSystem::ChapterBtnIsShowRedPoint(std::int32_t chapterId) const
{
    if (chapterId < nowChapterId_)
    {
        return !ChapterAwardIsGet(chapterId);
    }
    if (chapterId > nowChapterId_ || !nowChapterTaskInfo)
    {
        return false;
    }
    return std::any_of(nowChapterTaskInfo->begin(), nowChapterTaskInfo->end(),
                       [this](const ILMissionState& m) { return IsClaimable(m); });
}

void ILMainTaskSystem::HandleMissionStateChangeEvent(const Drakmoor2::Network::NetworkMessage& message)
{
    const auto* push = ILGameNetwork::PushBody<Msg::GCxMissionStateChangeEvent>(message);
    // A message without the expected body ends here, with no state changed and no event published.
    if (push == nullptr)
    {
        return;
    }
    const std::vector<ILMissionState> changed = States(push->ChangeMissions());
    if (push->MissionType() == 1)
    {
        ILTaskSystem::Instance()->SetDailyTasksInfo(changed);
    }
    else if (push->MissionType() == 0)
    {
        Instance()->SetNowChapterTasksInfo(changed);
    }
    // Published after the missions are stored, because the badges recount from them on this event.
    // The type travels as the event's number and lets each badge ignore the other kind; a type
    // other than 0 or 1 stores nothing but is still announced.
    EventsManager::Publish(push->MissionType(), ILEventDefine::MISSIONSTATECHANGE);
}

void ILMainTaskMsg::SendGetGrowMissionListRequest(Done success, Fail fail)
{
    Send(
        Msg::GCxGetGrowMissionListRequest{},
        [](const Msg::GCxGetGrowMissionListResponse& list)
        {
            ILMainTaskSystem& missions = *ILMainTaskSystem::Instance();
            // Chapter, missions and awards are all set before the event: the chapter rules combine
            // the three, and a listener running between the writes would judge the new chapter by
            // the old list.
            missions.setNowChapterId(list.CurMissionChapterId());
            missions.SetNowChapterTaskInfo(States(list.Missions()));
            missions.SetReceiveAwardChapterIds(list.ReceivedAwardChapterIds());
            EventsManager::Publish(ILEventDefine::MAINTASKINFOREQUEST);
        },
        std::move(success), std::move(fail));
}

void ILMainTaskMsg::SendGetGrowMissionRewardRequest(std::int32_t missionModelId, Done success)
{
    Send(
        Msg::GCxGetGrowMissionRewardRequest({.MissionModelID = missionModelId}),
        [](const Msg::GCxGetGrowMissionRewardResponse& claimed)
        {
            ILMainTaskSystem& missions = *ILMainTaskSystem::Instance();
            // The answer may carry no mission, in which case the held one stays as it was.
            if (claimed.Missions() != nullptr)
            {
                missions.SetNowChapterTaskInfo(ILMissionState::From(*claimed.Missions()));
            }
            ILItemSystem::Instance()->ApplyAndShowDrop(claimed.Rewards());
            // An id of 0 means that no chapter was opened. Otherwise the new chapter's list
            // replaces the old one whole, including the mission updated just above, and number and
            // list change together before either event.
            if (claimed.NewMissionChapterId() != 0)
            {
                missions.setNowChapterId(claimed.NewMissionChapterId());
                missions.SetNowChapterTaskInfo(States(claimed.NewMissions()));
                EventsManager::Publish(ILEventDefine::MAINTASKNEWCHAOTEROPEN);
            }
            EventsManager::Publish(ILEventDefine::MAINTASK_GET);
        },
        std::move(success));
}

void ILMainTaskMsg::SendGetGrowMissionChapterAwardRequest(std::int32_t missionChapterId, Done success)
{
    Send(
        Msg::GCxGetGrowMissionChapterAwardRequest({.MissionChapterId = missionChapterId}),
        [](const Msg::GCxGetGrowMissionChapterAwardResponse& award)
        {
            // The answer brings the complete list of received chapters, which replaces the held
            // one. It is stored before the event so that the recount no longer marks an earlier
            // chapter whose award has just arrived.
            ILMainTaskSystem::Instance()->SetReceiveAwardChapterIds(award.ReceivedAwardChapterIds());
            ILItemSystem::Instance()->ApplyAndShowDrop(award.Rewards());
            EventsManager::Publish(ILEventDefine::MAINTASK_GET);
        },
        std::move(success));
}

}  // namespace Quillmere::UI
