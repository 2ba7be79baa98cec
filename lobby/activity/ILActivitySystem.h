#pragma once

#include "core/events/Delegate.h"
#include "core/pools/ILModuleSystem.h"

#include "lobby/activity/ILClockRequestGuard.h"

#include "generated/lobby/enums/ILActivityKinds.h"
#include "generated/protocol/commerce.dm.fwd.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

struct ILActivityCfg;
struct ILSigninCfg;

namespace Drakmoor2::Network
{
struct NetworkMessage;
}

namespace Quillmere::UI
{

/// The seven-day sign-in's record: the last day claimed (0: none) and when.
struct ILSigninRecord
{
    std::int32_t curSigninProgress = 0;
    std::int64_t lastSigninTime = 0;
    bool operator==(const ILSigninRecord&) const = default;
};

/// The month card's record: its end, the day's claims (0: still open) and the next daily reset, all in
/// server milliseconds.
struct ILMonthCardRecord
{
    std::int64_t finishTime = 0;
    std::int32_t curDayCount = 0;
    std::int64_t nextRefreshTime = 0;
    bool operator==(const ILMonthCardRecord&) const = default;
};

/// One running activity as the server reports it.
struct ILActivityRecord
{
    std::int32_t activityId = 0;
    std::int64_t activityStartTime = 0;
    std::int64_t activityEndTime = 0;
    std::optional<ILSigninRecord> signinInfo;

    static ILActivityRecord From(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRoleActivityInfo& info);
};

/// The player's running activities as the server reports them, the activity window's tabs (the running
/// ones and those the table always shows, each once, larger `order` first), the seven-day sign-in
/// record, and two clocks on server time: the next UTC zero hour and the earliest activity end that
/// differs from the table's, after which the server is asked again (3 s later). The clocks' requests
/// are guarded (`ILClockRequestGuard`), so a stamp already past asks at most once in five seconds, and a
/// refused or lost request arms its clock again. Rows the table lacks and kinds without a page are
/// logged and get no tab. Main thread.
class ILActivitySystem : public Quillmere::Core::ILModuleSystem<ILActivitySystem>
{
public:
    static constexpr std::int32_t STEP = 1000;
    static constexpr std::int32_t STEP_ACTIVITY = 0;
    static constexpr std::int32_t STEP_NOTICE = STEP;
    static constexpr std::int64_t CLOCK_MARGIN_MS = 3000;
    /// How long after a month-card stamp the card is asked for again.
    static constexpr std::int64_t MONTHCARD_MARGIN_MS = 2000;
    /// The sign-in activity's id.
    static constexpr std::int32_t SIGNIN_ACTIVITY_ID = 1;
    /// The device this client runs on, for the always-shown rows.
    static inline ILActivityPlatform devicePlatform = ILActivityPlatform::Android;

    /// The red-dot id of a tab kind (0: none).
    static int ActivityTabRed(std::int32_t specificActivityType);

    ILActivitySystem();

    void Init() override;
    void Destroy() override;

    void ReciveAllRoleActivityResponse(
        const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxAllRoleActivityResponse& answer);
    /// Push 354: records started (or replaced) or ended.
    void UpdateActivityInfos(bool isStart, std::span<const ILActivityRecord> records);
    void HandleChangeActivityEvent(const Drakmoor2::Network::NetworkMessage& message);
    /// Answer 360: each record still running when its end is ahead of the server time.
    void VerifyUpdateActivityInfos(std::span<const ILActivityRecord> finished);
    /// Answer 346: the activity's sign-in record.
    void UpdateSinginActivityInfos(std::int32_t activityId, const ILSigninRecord& record);
    /// Answer 358.
    void ReciveGreenwichZero(std::int64_t nextGreenwichZeroHourTime);
    void SecondUpdate();
    /// The ends that differ from the table's, and the end clock armed for the earliest of them.
    void GetLatestEndTime();
    /// Answer 450 or push 451: the card and its record (none: absent); the daily-reset and end stamps
    /// are armed again, each only while it lies ahead, then "MonthcardDataUpdate".
    void ReciveGetRoleMonthCardInfo(bool haveMonthCard, std::optional<ILMonthCardRecord> record);
    /// Answer 453: the day's rewards applied and shown, then "MonthcardDataUpdate"; the record waits
    /// for the next 451.
    void ReciveGetRoleMonthCardReward(
        const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxGetRoleMonthCardRewardResponse& answer);
    /// The day's card reward can be claimed (the card's badge).
    bool MonthCardRewardOpen() const;

    const ILActivityRecord* GetSingleActivityInfos(std::int32_t activityId) const;
    /// The sign-in rows of the activity's group, in table order (none for an unknown activity).
    const std::vector<const ILSigninCfg*>& GetSigninCfgData(const ILActivityRecord* activityInfo);
    /// A sign-in day can be claimed now.
    bool IsHaveCanGetReward();

    const std::vector<const ILActivityCfg*>& activityviewlist() const { return activityviewlist_; }
    const std::vector<ILActivityRecord>& infos() const { return infos_; }
    const std::vector<std::int32_t>& needRequestUpdateIds() const { return needRequestUpdateIds_; }
    const std::vector<std::int32_t>& CONST_ACTIVITYS() const { return constActivitys_; }
    std::int64_t nextGreenwichZeroHourTime() const { return nextGreenwichZeroHourTime_; }
    std::int64_t latestEndTime() const { return latestEndTime_; }
    bool isOpen() const { return isOpen_; }
    bool endTimeIsHave() const { return endTimeIsHave_; }
    bool haveMonthCard() const { return haveMonthCard_; }
    const std::optional<ILMonthCardRecord>& subMonthCardInfo() const { return subMonthCardInfo_; }
    /// The armed month-card stamps (0: none): the daily reset and the card's end, 2 s after each.
    std::int64_t monthCardRefreshStamp() const { return monthCardRefreshStamp_; }
    std::int64_t monthCardEndStamp() const { return monthCardEndStamp_; }

private:
    bool UpdateSingleActivityInfos(bool isStart, const ILActivityRecord& record);
    /// The tab row of an activity, or null (logged) when it should have none.
    const ILActivityCfg* TabRow(std::int32_t activityId) const;
    void SortActivitiesViewList();
    void AddRegisterMonthCardRefreshTime();
    void AddRegisterMonthCardEndTime();
    void MonthCardStampsUpdate(std::int64_t now);
    void Clear();

    std::vector<std::int32_t> constActivitys_;
    std::vector<ILActivityRecord> infos_;
    std::vector<std::int32_t> needRequestUpdateIds_;
    std::vector<const ILActivityCfg*> activityviewlist_;
    std::vector<const ILSigninCfg*> signinCfgs_;
    std::int64_t nextGreenwichZeroHourTime_ = 0;
    std::int64_t latestEndTime_ = 0;
    bool isOpen_ = false;
    bool endTimeIsHave_ = false;
    bool registered_ = false;
    ILClockRequestGuard zeroGuard_;
    ILClockRequestGuard endGuard_;
    bool haveMonthCard_ = false;
    std::optional<ILMonthCardRecord> subMonthCardInfo_;
    std::int64_t monthCardRefreshStamp_ = 0;
    std::int64_t monthCardEndStamp_ = 0;
    ILClockRequestGuard monthCardGuard_;
    Quillmere::Core::Action _tick;
};

}  // namespace Quillmere::UI
