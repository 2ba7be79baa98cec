/*
 * Holds the running activities, the tabs shown for them and the month card, and asks the server
 * again when one of its clocks runs out. Answers and pushes replace or patch the records, then the
 * tab list is sorted and the next end time worked out. SecondUpdate compares server time with the
 * stored stamps once a tick; a request disarms its stamp, and the answer or the failure callback
 * arms it again. Init must run before any answer is applied, since it fills the always-shown ids.
 */
#include "lobby/activity/ILActivitySystem.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/time/SecondTicker.h"
#include "core/time/TimeTool.h"

#include "net/connection/ILGameNetwork.h"

#include "lobby/activity/ILActivityMsg.h"
#include "lobby/activity/ILSevenSignIn.h"
#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/define/ILRequest.h"
#include "lobby/shop/inventory/ILItemSystem.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILRecords.h"
#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/commerce.dm.h"

#include <algorithm>
#include <chrono>
#include <string>

namespace Quillmere::UI
{

using Drakmoor2::Tools::TimeTool;

namespace
{

// The table's end time in milliseconds, the unit that GetLatestEndTime compares with a record's
// end.
std::int64_t EndMillis(const ILActivityCfg& row)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(row.endTime.dateTime.time_since_epoch())
        .count();
}

bool OnThisDevice(std::int32_t platform)
{
    const auto device = static_cast<std::int32_t>(ILActivitySystem::devicePlatform);
    return platform == static_cast<std::int32_t>(ILActivityPlatform::All) || platform == device;
}

// A kind has a page exactly when ActivityTabRed gives it a badge id, so a new kind needs a case
// there before TabRow lets it have a tab.
bool HasPage(std::int32_t type)
{
    return ILActivitySystem::ActivityTabRed(type) != 0;
}

}  // namespace

ILActivityRecord ILActivityRecord::From(const Msg::SubRoleActivityInfo& info)
{
    ILActivityRecord record{info.ActivityId(), info.ActivityStartTime(), info.ActivityEndTime(),
                            std::nullopt};
    // An activity without sign-in info keeps signinInfo empty; IsHaveCanGetReward then falls back
    // to a default record.
    if (const auto* signin = info.SigninInfo())
    {
        record.signinInfo = ILSigninRecord{signin->CurSigninProgress(), signin->LastSigninTime()};
    }
    return record;
}

// The ids must match the constants in ILActivityBadges: kind 1 is kSignIn, 2 is kMonthCard and 3
// is kGrowthFund. The 0 for other kinds means no page.
int ILActivitySystem::ActivityTabRed(std::int32_t specificActivityType)
{
    switch (specificActivityType)
    {
        case 1:
            return 210101;
        case 2:
            return 210102;
        case 3:
            return 210103;
        default:
            return 0;
    }
}

ILActivitySystem::ILActivitySystem()
    : _tick(Quillmere::Core::Action::Bind<&ILActivitySystem::SecondUpdate>(this))
{
}

void ILActivitySystem::Init()
{
    ILModuleSystem::Init();
    Clear();
    const auto& rows = ILCfgMgr::GetILActivityCfgList();
    // Walked backwards here and backwards again when the tabs are built, so the tabs come out in
    // table order: rows 1, 2, 3 are stored as 3, 2, 1 and added as 1, 2, 3.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
    {
        if ((*row)->isForeverShow == 1 && OnThisDevice((*row)->platform))
        {
            constActivitys_.push_back((*row)->ID);
        }
    }
    ILGameNetwork::RegisterMsg(ILMessageID::GCxChangeActivityEvent,
                               [](const Drakmoor2::Network::NetworkMessage& message)
                               { ILActivitySystem::Instance()->HandleChangeActivityEvent(message); });
    // The card's state also arrives alone (after a purchase, for one).
    ILGameNetwork::RegisterMsg(
        ILMessageID::GCxGetRoleMonthCardInfoResponse,
        OnPush<Msg::GCxGetRoleMonthCardInfoResponse>(&ILActivityMsg::ApplyMonthCardInfo));
    // Lets Destroy unregister only what Init registered, also when Destroy runs twice or without
    // Init.
    registered_ = true;
    SecondTicker::AddHandler(_tick);
}

void ILActivitySystem::Destroy()
{
    // The tick goes first, so no second update runs on state that is being torn down.
    SecondTicker::RemoveHandler(_tick);
    if (registered_)
    {
        ILGameNetwork::UnRegisterMsg(ILMessageID::GCxChangeActivityEvent);
        ILGameNetwork::UnRegisterMsg(ILMessageID::GCxGetRoleMonthCardInfoResponse);
        registered_ = false;
    }
    // The next account starts without this one's activities and clocks.
    Clear();
    ILModuleSystem::Destroy();
}

// Used by both Init and Destroy, so a new field that belongs to one account must be reset here
// too. The guards are reset along with the stamps, so a wait from one session does not carry into
// the next.
void ILActivitySystem::Clear()
{
    constActivitys_.clear();
    infos_.clear();
    needRequestUpdateIds_.clear();
    activityviewlist_.clear();
    signinCfgs_.clear();
    nextGreenwichZeroHourTime_ = 0;
    latestEndTime_ = 0;
    isOpen_ = false;
    endTimeIsHave_ = false;
    zeroGuard_.Reset();
    endGuard_.Reset();
    haveMonthCard_ = false;
    subMonthCardInfo_.reset();
    monthCardRefreshStamp_ = 0;
    monthCardEndStamp_ = 0;
    monthCardGuard_.Reset();
}

// Returns the table row only if the activity can have a tab, and logs the reason otherwise.
// Callers keep the record even when this gives null; only the tab is left out.
const ILActivityCfg* ILActivitySystem::TabRow(std::int32_t activityId) const
{
    const ILActivityCfg* row = ILCfgMgr::GetILActivityCfg(activityId);
    if (row == nullptr)
    {
        BDebug::LogError("activity " + std::to_string(activityId) + " has no table row; no tab");
        return nullptr;
    }
    if (!HasPage(row->specificActivityType))
    {
        BDebug::LogError("activity " + std::to_string(activityId) + " is of kind " +
                         std::to_string(row->specificActivityType) + ", which has no page; no tab");
        return nullptr;
    }
    return row;
}

void ILActivitySystem::ReciveAllRoleActivityResponse(const Msg::GCxAllRoleActivityResponse& answer)
{
    // The answer is a full list, so everything held before is dropped rather than merged.
    activityviewlist_.clear();
    infos_.clear();
    needRequestUpdateIds_.clear();
    for (const Msg::SubRoleActivityInfo& info : answer.Activities())
    {
        // A record listed twice is kept once, the later one winning.
        ILActivityRecord record = ILActivityRecord::From(info);
        auto same =
            std::find_if(infos_.begin(), infos_.end(),
                         [&](const ILActivityRecord& held) { return held.activityId == record.activityId; });
        if (same != infos_.end())
        {
            BDebug::LogWarning("activity " + std::to_string(record.activityId) + " listed twice; kept once");
            *same = std::move(record);
            continue;
        }
        infos_.push_back(std::move(record));
    }
    const auto addTab = [this](std::int32_t id)
    {
        const ILActivityCfg* row = TabRow(id);
        // Tabs are compared by row pointer, which keeps an activity that is both always shown and
        // running to one tab. This relies on the table giving the same pointer for the same id.
        if (row != nullptr &&
            std::find(activityviewlist_.begin(), activityviewlist_.end(), row) == activityviewlist_.end())
        {
            activityviewlist_.push_back(row);
        }
    };
    for (auto id = constActivitys_.rbegin(); id != constActivitys_.rend(); ++id)
    {
        addTab(*id);
    }
    // Running activities come after the always-shown ones and in reverse of the answer: records 5,
    // 7 are added as 7, 5. The order counts only between tabs whose `order` is equal, as the sort
    // below is stable.
    for (auto record = infos_.rbegin(); record != infos_.rend(); ++record)
    {
        addTab(record->activityId);
    }
    SortActivitiesViewList();
    nextGreenwichZeroHourTime_ = answer.NextGreenwichZeroHourTime() + CLOCK_MARGIN_MS;
    isOpen_ = true;
    GetLatestEndTime();
}

// Higher `order` comes first: 1, 5, 3 becomes 5, 3, 1.
void ILActivitySystem::SortActivitiesViewList()
{
    // Stable, so tabs of equal order keep the order they were listed in.
    std::stable_sort(activityviewlist_.begin(), activityviewlist_.end(),
                     [](const ILActivityCfg* a, const ILActivityCfg* b) { return a->order > b->order; });
}

// Collects the activities whose end must be checked with the server, and the earliest of those
// ends. Ends of 5000 (table 5000), 9000 (table 8000) and 7000 (table 6000) give the ids of the
// last two and a check at 7000 plus the margin. Call it after any change to infos_, or
// SecondUpdate works from old ids.
void ILActivitySystem::GetLatestEndTime()
{
    needRequestUpdateIds_.clear();
    std::int64_t smallest = 0;
    for (const ILActivityRecord& record : infos_)
    {
        const ILActivityCfg* row = ILCfgMgr::GetILActivityCfg(record.activityId);
        // An end equal to the table's needs no check; a record without a table row does get one.
        if (row != nullptr && record.activityEndTime == EndMillis(*row))
        {
            continue;
        }
        needRequestUpdateIds_.push_back(record.activityId);
        if (smallest == 0 || record.activityEndTime < smallest)
        {
            smallest = record.activityEndTime;
        }
    }
    latestEndTime_ = smallest + CLOCK_MARGIN_MS;
    // With nothing to check, latestEndTime_ is just the margin, a moment long past, so this flag
    // is what keeps SecondUpdate from asking.
    endTimeIsHave_ = smallest != 0;
}

// Adds, replaces or removes one record. The result says whether the set of records changed and the
// tabs may need sorting; replacing a held record returns false because its tab stays where it is.
bool ILActivitySystem::UpdateSingleActivityInfos(bool isStart, const ILActivityRecord& record)
{
    auto held = std::find_if(infos_.begin(), infos_.end(),
                             [&](const ILActivityRecord& r) { return r.activityId == record.activityId; });
    if (isStart)
    {
        if (held != infos_.end())
        {
            *held = record;
            return false;
        }
        infos_.push_back(record);
        const ILActivityCfg* row = TabRow(record.activityId);
        if (row != nullptr &&
            std::find(activityviewlist_.begin(), activityviewlist_.end(), row) == activityviewlist_.end())
        {
            activityviewlist_.push_back(row);
        }
        return true;
    }
    // An end for an activity that is not held changes nothing, so a repeated end message is
    // harmless.
    if (held == infos_.end())
    {
        return false;
    }
    infos_.erase(held);
    // An always-shown activity keeps its one tab after its record ends.
    const ILActivityCfg* row = ILCfgMgr::GetILActivityCfg(record.activityId);
    const bool always =
        std::find(constActivitys_.begin(), constActivitys_.end(), record.activityId) != constActivitys_.end();
    if (row != nullptr && !always)
    {
        if (auto tab = std::find(activityviewlist_.begin(), activityviewlist_.end(), row);
            tab != activityviewlist_.end())
        {
            activityviewlist_.erase(tab);
        }
    }
    return true;
}

void ILActivitySystem::UpdateActivityInfos(bool isStart, std::span<const ILActivityRecord> records)
{
    bool changed = false;
    for (const ILActivityRecord& record : records)
    {
        // The call stands left of `||` on purpose: the other way round, the first change would
        // short-circuit it and the remaining records would be skipped.
        changed = UpdateSingleActivityInfos(isStart, record) || changed;
    }
    if (changed)
    {
        SortActivitiesViewList();
    }
    // Runs even when `changed` is false, since a replaced record may carry a new end time.
    GetLatestEndTime();
}

void ILActivitySystem::HandleChangeActivityEvent(const Drakmoor2::Network::NetworkMessage& message)
{
    const auto* push = ILGameNetwork::PushBody<Msg::GCxChangeActivityEvent>(message);
    if (push == nullptr)
    {
        return;
    }
    std::vector<ILActivityRecord> records;
    for (const Msg::SubRoleActivityInfo& info : push->NewActivities())
    {
        records.push_back(ILActivityRecord::From(info));
    }
    UpdateActivityInfos(push->IsStart(), records);
}

// Judges each record by its own end against server time: with now at 10000, an end of 12000 keeps
// or adds the activity, while 10000 or less removes it. The caller must run GetLatestEndTime
// afterwards.
void ILActivitySystem::VerifyUpdateActivityInfos(std::span<const ILActivityRecord> finished)
{
    const std::int64_t now = TimeTool::ServerMillisec();
    bool changed = false;
    for (const ILActivityRecord& record : finished)
    {
        changed = UpdateSingleActivityInfos(record.activityEndTime > now, record) || changed;
    }
    if (changed)
    {
        SortActivitiesViewList();
    }
}

void ILActivitySystem::UpdateSinginActivityInfos(std::int32_t activityId, const ILSigninRecord& record)
{
    // Only a held record is updated; progress for an unknown activity is dropped.
    for (ILActivityRecord& held : infos_)
    {
        if (held.activityId == activityId)
        {
            held.signinInfo = record;
        }
    }
}

void ILActivitySystem::ReciveGreenwichZero(std::int64_t nextGreenwichZeroHourTime)
{
    zeroGuard_.Answered();
    nextGreenwichZeroHourTime_ = nextGreenwichZeroHourTime + CLOCK_MARGIN_MS;
    isOpen_ = true;
}

void ILActivitySystem::SecondUpdate()
{
    const std::int64_t now = TimeTool::ServerMillisec();
    // TrySend comes last in the condition, so the guard is only asked when a request is really
    // due. The same holds for the end check below.
    if (isOpen_ && now >= nextGreenwichZeroHourTime_ && zeroGuard_.TrySend(now))
    {
        // Off while the request is out; ReciveGreenwichZero turns it on again with the new hour.
        // On failure the old hour stays in place, already past, so the next tick the guard allows
        // asks again.
        isOpen_ = false;
        ILActivityMsg::SendGCxActivitygreenwichZeroRequest(
            {},
            [](std::int32_t)
            {
                // Armed again: the guard keeps the next try a few seconds away.
                ILActivitySystem::Instance()->zeroGuard_.Answered();
                ILActivitySystem::Instance()->isOpen_ = true;
            });
    }
    if (endTimeIsHave_ && now >= latestEndTime_ && endGuard_.TrySend(now))
    {
        endTimeIsHave_ = false;
        // Sends every pending id, including those that end later than the earliest; the answer's
        // own end times decide which ones go.
        ILActivityMsg::SendGCxRoleFinishActivityRequest(
            needRequestUpdateIds_, [] { ILActivitySystem::Instance()->endGuard_.Answered(); },
            [](std::int32_t)
            {
                ILActivitySystem::Instance()->endGuard_.Answered();
                // Sets endTimeIsHave_ again from the unchanged records, so the check is retried;
                // on success the answer's handler has already done this.
                ILActivitySystem::Instance()->GetLatestEndTime();
            });
    }
    MonthCardStampsUpdate(now);
}

void ILActivitySystem::ReciveGetRoleMonthCardInfo(bool haveMonthCard, std::optional<ILMonthCardRecord> record)
{
    monthCardGuard_.Answered();
    haveMonthCard_ = haveMonthCard;
    subMonthCardInfo_ = record;
    // Both stamps are worked out from subMonthCardInfo_, so it has to be stored first. The event
    // goes out last, so its handlers see the new card.
    AddRegisterMonthCardRefreshTime();
    AddRegisterMonthCardEndTime();
    Quillmere::Core::EventsManager::Publish(Quillmere::Define::ILEventDefine::MONTHCARD_DATA_UPDATE);
}

void ILActivitySystem::AddRegisterMonthCardRefreshTime()
{
    monthCardRefreshStamp_ = 0;
    if (subMonthCardInfo_)
    {
        const std::int64_t stamp = subMonthCardInfo_->nextRefreshTime + MONTHCARD_MARGIN_MS;
        // 0 means not armed. A time already reached is not armed, so an answer that repeats an old
        // refresh time does not set off another request: at 50000, a stamp of 60000 is kept and
        // one of 50000 becomes 0.
        monthCardRefreshStamp_ = stamp > TimeTool::ServerMillisec() ? stamp : 0;
    }
}

void ILActivitySystem::AddRegisterMonthCardEndTime()
{
    monthCardEndStamp_ = 0;
    if (subMonthCardInfo_)
    {
        const std::int64_t stamp = subMonthCardInfo_->finishTime + MONTHCARD_MARGIN_MS;
        monthCardEndStamp_ = stamp > TimeTool::ServerMillisec() ? stamp : 0;
    }
}

// A stamp that came due asks once; a refusal or a lost request arms it again behind the guard, so a
// server clock behind ours cannot make it ask more than once in a few seconds.
void ILActivitySystem::MonthCardStampsUpdate(std::int64_t now)
{
    const bool refreshDue = monthCardRefreshStamp_ != 0 && now >= monthCardRefreshStamp_;
    const bool endDue = monthCardEndStamp_ != 0 && now >= monthCardEndStamp_;
    if (!(refreshDue || endDue) || !monthCardGuard_.TrySend(now))
    {
        return;
    }
    const std::int64_t refresh = monthCardRefreshStamp_;
    const std::int64_t end = monthCardEndStamp_;
    // Only the due stamp is cleared. With refresh 1000, end 9000 and now 1500, refresh becomes 0
    // and end stays 9000; a failure puts the 1000 back. No success callback is needed, because
    // ReciveGetRoleMonthCardInfo releases the guard and sets both stamps.
    monthCardRefreshStamp_ = refreshDue ? 0 : refresh;
    monthCardEndStamp_ = endDue ? 0 : end;
    ILActivityMsg::SendGCxGetRoleMonthCardInfoRequest(
        {},
        [refreshDue, endDue, refresh, end](std::int32_t)
        {
            ILActivitySystem& self = *ILActivitySystem::Instance();
            self.monthCardGuard_.Answered();
            // A stamp that was not due is left as it is now, not as it was at sending, since a
            // push may have changed it in between.
            self.monthCardRefreshStamp_ = refreshDue ? refresh : self.monthCardRefreshStamp_;
            self.monthCardEndStamp_ = endDue ? end : self.monthCardEndStamp_;
        });
}

void ILActivitySystem::ReciveGetRoleMonthCardReward(const Msg::GCxGetRoleMonthCardRewardResponse& answer)
{
    ILItemSystem::Instance()->ApplyAndShowDrop(answer.Rewards());
    Quillmere::Core::EventsManager::Publish(Quillmere::Define::ILEventDefine::MONTHCARD_DATA_UPDATE);
}

// A held card with no record counts as open, as does a day count of 0; any other count closes it.
bool ILActivitySystem::MonthCardRewardOpen() const
{
    return haveMonthCard_ && (!subMonthCardInfo_ || subMonthCardInfo_->curDayCount == 0);
}

// The pointer leads into infos_, so use it at once: adding, removing or reloading records can
// leave it dangling.
const ILActivityRecord* ILActivitySystem::GetSingleActivityInfos(std::int32_t activityId) const
{
    auto held = std::find_if(infos_.begin(), infos_.end(),
                             [&](const ILActivityRecord& r) { return r.activityId == activityId; });
    return held != infos_.end() ? &*held : nullptr;
}

// Fills and returns one shared list, so the next call overwrites what an earlier caller still
// refers to. A null record falls back to the row of SIGNIN_ACTIVITY_ID, and a missing row gives an
// empty list.
const std::vector<const ILSigninCfg*>& ILActivitySystem::GetSigninCfgData(
    const ILActivityRecord* activityInfo)
{
    signinCfgs_.clear();
    const ILActivityCfg* row = activityInfo != nullptr ? ILCfgMgr::GetILActivityCfg(activityInfo->activityId)
                                                       : ILCfgMgr::GetILActivityCfg(SIGNIN_ACTIVITY_ID);
    if (row == nullptr)
    {
        return signinCfgs_;
    }
    for (const ILSigninCfg* day : ILCfgMgr::GetILSigninCfgList())
    {
        if (day->specialActivityGroup == row->specificActivityGroup)
        {
            signinCfgs_.push_back(day);
        }
    }
    return signinCfgs_;
}

bool ILActivitySystem::IsHaveCanGetReward()
{
    const ILActivityRecord* record = GetSingleActivityInfos(SIGNIN_ACTIVITY_ID);
    if (record == nullptr)
    {
        return false;
    }
    const ILSigninRecord signin = record->signinInfo.value_or(ILSigninRecord{});
    // The loop walks the shared list, so nothing inside it may call GetSigninCfgData again.
    for (const ILSigninCfg* day : GetSigninCfgData(record))
    {
        if (ILSevenSignIn::DayState(day->signInProgress, signin.curSigninProgress, signin.lastSigninTime) ==
            SevenSibnlnGetState::canGet)
        {
            return true;
        }
    }
    return false;
}

}  // namespace Quillmere::UI
