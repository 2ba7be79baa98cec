/*
 * Holds the daily missions and opened chests, answers what is claimable, and keeps the list fresh
 * across the daily reset. ReciveInitData stores a full list and schedules a timer from its
 * countdown; the timer requests the list again, and that answer schedules the next one. Countdowns
 * are kept as received, together with the arrival time, so the seconds left are computed on
 * demand. Single missions and pushes only overwrite entries already held, and Destroy drops the
 * timer along with the account's data.
 */
#include "lobby/missions/ILTaskSystem.h"

#include "core/time/TimeStampTicker.h"
#include "core/time/TimeTool.h"

#include "ui/windows/WindowManager.h"

#include "lobby/base/define/ILModuleDefinition.h"
#include "lobby/base/define/ILRequest.h"
#include "lobby/missions/ILMainTaskSystem.h"
#include "lobby/missions/ILTaskMsg.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/protocol/commerce.dm.h"

#include <algorithm>

namespace Quillmere::UI
{

using Drakmoor2::Tools::TimeTool;

namespace
{

constexpr const char* kTaskWindow = "Task/ILTaskUI";

// An unset list holds nothing, so before the first answer no chest counts as opened.
bool Holds(const std::optional<std::vector<std::int32_t>>& ids, std::int32_t id)
{
    return ids && std::find(ids->begin(), ids->end(), id) != ids->end();
}

}  // namespace

ILMissionState ILMissionState::From(const Msg::SubMissionInfo& info)
{
    return {info.MissionModelId(), info.State(), info.Schedule()};
}

// The bound action is kept as a member because the same one is handed to the ticker for adding and
// for removing the refresh.
ILTaskSystem::ILTaskSystem()
    : _refresh(Quillmere::Core::Action::Bind<&ILTaskSystem::DailyTaskRefreshTimeHandle>(this))
{
}

void ILTaskSystem::Destroy()
{
    // A log-out forgets this account's missions and its pending refresh.
    RemoveDailyTaskRefreshTime();
    nowDailyTaskInfo.reset();
    receiveDailyVitalityChestIds.reset();
    receiveWeekVitalityChestIds.reset();
    replaceRefreshCountDown_ = 0;
    nextWeekRefreshCountDown_ = 0;
    receivedAt_ = 0;
    lastListRequestAt_ = 0;
    isOpen_ = false;
    ILModuleSystem::Destroy();
}

void ILTaskSystem::ReciveInitData(const Msg::GCxGetDailyMissionListRespond& answer)
{
    std::vector<ILMissionState> missions;
    missions.reserve(answer.DailyMissionList().size());
    for (const Msg::SubMissionInfo& info : answer.DailyMissionList())
    {
        missions.push_back(ILMissionState::From(info));
    }
    SetDailyTaskInfo(std::move(missions));
    replaceRefreshCountDown_ = answer.ReplaceRefreshCountDown();
    nextWeekRefreshCountDown_ = answer.NextWeekRefreshCountDown();
    // Countdowns are relative to this moment, so it is stored with them; the seconds-left methods
    // subtract the time passed since.
    receivedAt_ = TimeTool::ServerMillisec();
    isOpen_ = true;
    SetVitalityChests(answer.ReceiveDailyVitalityChestIds(), answer.ReceiveWeekVitalityChestIds());
    // Must follow the countdown assignment above, since the timer is computed from
    // replaceRefreshCountDown_.
    AddDailyTaskRefreshTime();
    ILItemSystem::Instance()->ReciveDropSubResource(answer.ResourceList());
}

void ILTaskSystem::SetDailyTaskInfo(std::vector<ILMissionState> missions)
{
    nowDailyTaskInfo = std::move(missions);
}

void ILTaskSystem::SetDailyTaskInfo(const ILMissionState& mission)
{
    if (!nowDailyTaskInfo)
    {
        return;
    }
    const auto held =
        std::find_if(nowDailyTaskInfo->begin(), nowDailyTaskInfo->end(),
                     [&](const ILMissionState& m) { return m.missionModelId == mission.missionModelId; });
    if (held != nowDailyTaskInfo->end())
    {
        *held = mission;
    }
}

void ILTaskSystem::SetDailyTasksInfo(std::span<const ILMissionState> missions)
{
    if (!nowDailyTaskInfo || nowDailyTaskInfo->empty())
    {
        return;
    }
    for (const ILMissionState& mission : missions)
    {
        SetDailyTaskInfo(mission);
    }
}

// Gives access to the held list itself, or null before one has arrived. Edits through it publish
// no event.
std::vector<ILMissionState>* ILTaskSystem::MutableDailyTaskInfo()
{
    return nowDailyTaskInfo ? &*nowDailyTaskInfo : nullptr;
}

const ILMissionState* ILTaskSystem::GetDailyTaskInfo(std::int32_t missionModelId) const
{
    if (!nowDailyTaskInfo)
    {
        return nullptr;
    }
    for (const ILMissionState& mission : *nowDailyTaskInfo)
    {
        if (mission.missionModelId == missionModelId)
        {
            return &mission;
        }
    }
    return nullptr;
}

void ILTaskSystem::SetVitalityChests(std::vector<std::int32_t> daily, std::vector<std::int32_t> weekly)
{
    receiveDailyVitalityChestIds = std::move(daily);
    receiveWeekVitalityChestIds = std::move(weekly);
}

// Daily and weekly chests are looked up in separate lists, chosen by resource type. Any other type
// gives false, the same result as a chest that is not opened yet.
bool ILTaskSystem::IsAlreadyGetReward(std::int32_t vitalityModelId, std::int32_t type) const
{
    if (type == ILConstCfg::dailyVitalityType())
    {
        return Holds(receiveDailyVitalityChestIds, vitalityModelId);
    }
    if (type == ILConstCfg::weekVitalityType())
    {
        return Holds(receiveWeekVitalityChestIds, vitalityModelId);
    }
    return false;
}

// The target is inclusive: with missionDesNum 5, a schedule of 5 is claimable and 4 is not.
bool ILTaskSystem::IsClaimable(const ILMissionState& mission) const
{
    const ILDailyMissionCfg* row = ILCfgMgr::GetILDailyMissionCfg(mission.missionModelId);
    return row != nullptr && mission.state == 0 && mission.schedule >= row->missionDesNum;
}

bool ILTaskSystem::IsShowRedPoint() const
{
    if (nowDailyTaskInfo)
    {
        for (const ILMissionState& mission : *nowDailyTaskInfo)
        {
            if (IsClaimable(mission))
            {
                return true;
            }
        }
    }
    // Both vitality amounts are read once, before the loop, and compared with each chest's
    // threshold.
    const std::int32_t dailyType = ILConstCfg::dailyVitalityType();
    const std::int64_t daily = ILCurrencySystem::Instance()->GetResCount(dailyType);
    const std::int64_t weekly = ILCurrencySystem::Instance()->GetResCount(ILConstCfg::weekVitalityType());
    for (const ILDailyMissionVitalityChestCfg* chest : ILCfgMgr::GetILDailyMissionVitalityChestCfgList())
    {
        if (chest == nullptr)
        {
            continue;
        }
        // Any chest that is not of the daily type is measured against the weekly amount. For
        // example, a daily chest asking 60 counts at a daily amount of 60 or more, as long as its
        // id is not among the opened ones.
        const std::int64_t amount = chest->askResourceType == dailyType ? daily : weekly;
        if (amount >= chest->askVitality && !IsAlreadyGetReward(chest->ID, chest->askResourceType))
        {
            return true;
        }
    }
    return false;
}

void ILTaskSystem::RemoveDailyTaskRefreshTime()
{
    TimeStampTicker::RemoveHandler(_refresh);
    refreshAt_ = 0;
}

void ILTaskSystem::AddDailyTaskRefreshTime()
{
    // Removing the old handler first keeps at most one refresh pending, however many list answers
    // arrive.
    RemoveDailyTaskRefreshTime();
    // A countdown of 0 or less schedules nothing, and refreshAt_ stays 0 from the removal above.
    if (replaceRefreshCountDown_ <= 0)
    {
        return;
    }
    // A countdown that keeps arriving as almost over must not turn into a request every second.
    const std::int64_t now = TimeTool::ServerMillisec();
    // The countdown is in seconds and the clock in milliseconds. With now at 100000, a last
    // request at 99900 and a countdown of 1, the candidates are 101000 and 104900, so the refresh
    // waits until 104900; with a countdown of 60 it fires at 160000.
    refreshAt_ = std::max(now + replaceRefreshCountDown_ * 1000, lastListRequestAt_ + MIN_REFRESH_GAP_MS);
    TimeStampTicker::AddHandler(refreshAt_, _refresh);
}

void ILTaskSystem::DailyTaskRefreshTimeHandle()
{
    // The pending time has been used up, so it reads as none until the answer's ReciveInitData
    // sets the next one.
    refreshAt_ = 0;
    ILTaskMsg::SendGetDailyMissionListRequest({});
}

// With a countdown of 600 received at 10000 and the clock at 70500, 60 whole seconds have passed
// and 540 are left. The inner limit stops a clock that moved back from showing more than was
// received, and the outer one stops at 0 after the reset.
std::int64_t ILTaskSystem::DailyRefreshSecondsLeft() const
{
    const std::int64_t elapsed = (TimeTool::ServerMillisec() - receivedAt_) / 1000;
    return std::max<std::int64_t>(0, replaceRefreshCountDown_ - std::max<std::int64_t>(0, elapsed));
}

std::int64_t ILTaskSystem::WeekRefreshSecondsLeft() const
{
    const std::int64_t elapsed = (TimeTool::ServerMillisec() - receivedAt_) / 1000;
    return std::max<std::int64_t>(0, nextWeekRefreshCountDown_ - std::max<std::int64_t>(0, elapsed));
}

void ILTaskSystem::OpenDailyTask()
{
    // The window opens from the success callback, which runs after the answer is applied, so it
    // finds a filled list. A refused request opens nothing.
    ILTaskMsg::SendGetDailyMissionListRequest([] { WindowManager::OpenWindow(kTaskWindow, {}, -1); });
}

void ILTaskSystem::OpenMainTask()
{
    ILMainTaskMsg::SendGetGrowMissionListRequest(
        [] { WindowManager::OpenWindow("MainTask/ILMainTaskUI", {}, -1); });
}

// Only the first number selects a target. An empty list or an unknown module opens nothing and
// still returns true, so the result does not tell whether a window will appear.
bool ILTaskSystem::LocateTo(const std::vector<int>& jumpParam, const std::vector<std::any>&)
{
    if (jumpParam.empty())
    {
        return true;
    }
    if (jumpParam.front() == static_cast<int>(Quillmere::Define::ILModuleDefinition::Task))
    {
        OpenDailyTask();
    }
    else if (jumpParam.front() == static_cast<int>(Quillmere::Define::ILModuleDefinition::MainTask))
    {
        OpenMainTask();
    }
    return true;
}

}  // namespace Quillmere::UI
