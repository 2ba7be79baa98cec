#pragma once

#include "core/events/Delegate.h"
#include "core/pools/ILModuleSystem.h"

#include "lobby/base/unlock/ILocateTo.h"

#include "generated/protocol/commerce.dm.fwd.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Quillmere::UI
{

/// One mission as the server last sent it: claimed when `state` is 1, complete when `schedule` reaches
/// its row's target.
struct ILMissionState
{
    std::int32_t missionModelId = 0;
    std::int32_t state = 0;
    std::int32_t schedule = 0;

    static ILMissionState From(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubMissionInfo& info);
    bool operator==(const ILMissionState&) const = default;
};

/// The day's missions, the vitality chests already opened and the countdowns to the daily and weekly
/// resets, as the server last listed them; decides which missions and chests are claimable. Refreshes
/// the list at the daily reset (one refresh pending at most, never sooner than `MIN_REFRESH_GAP_MS`
/// after the last list request). Main thread.
class ILTaskSystem : public Quillmere::Core::ILModuleSystem<ILTaskSystem>, public Quillmere::Core::ILocateTo
{
public:
    static constexpr std::int64_t MIN_REFRESH_GAP_MS = 5000;

    ILTaskSystem();

    void Destroy() override;
    bool LocateTo(const std::vector<int>& jumpParam, const std::vector<std::any>& extraParam) override;

    void ReciveInitData(
        const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxGetDailyMissionListRespond& answer);
    /// Replaces the whole list.
    void SetDailyTaskInfo(std::vector<ILMissionState> missions);
    /// Replaces the held mission of the same id; an unknown id changes nothing.
    void SetDailyTaskInfo(const ILMissionState& mission);
    /// A mission-state push: each record replaces its held mission; unknown ids are skipped.
    void SetDailyTasksInfo(std::span<const ILMissionState> missions);
    const std::optional<std::vector<ILMissionState>>& GetDailyTaskInfo() const { return nowDailyTaskInfo; }
    std::vector<ILMissionState>* MutableDailyTaskInfo();
    const ILMissionState* GetDailyTaskInfo(std::int32_t missionModelId) const;
    void SetVitalityChests(std::vector<std::int32_t> daily, std::vector<std::int32_t> weekly);

    bool IsAlreadyGetReward(std::int32_t vitalityModelId, std::int32_t type) const;
    /// Complete and not claimed; a mission the table lacks is never complete.
    bool IsClaimable(const ILMissionState& mission) const;
    /// A claimable mission, or a chest whose vitality is reached and that is not opened yet.
    bool IsShowRedPoint() const;

    void AddDailyTaskRefreshTime();
    void RemoveDailyTaskRefreshTime();
    void DailyTaskRefreshTimeHandle();
    /// The daily reset's countdown as it stands now, in seconds; never below 0.
    std::int64_t DailyRefreshSecondsLeft() const;
    std::int64_t WeekRefreshSecondsLeft() const;

    void OpenDailyTask();
    /// The main-mission list, then "MainTask/ILMainTaskUI".
    void OpenMainTask();

    std::int64_t replaceRefreshCountDown() const { return replaceRefreshCountDown_; }
    std::int64_t nextWeekRefreshCountDown() const { return nextWeekRefreshCountDown_; }
    bool isOpen() const { return isOpen_; }
    /// When the pending refresh fires (server ms), or 0 with none.
    std::int64_t PendingRefreshAt() const { return refreshAt_; }
    /// The server time of the last list request this system sent.
    void NoteListRequest(std::int64_t at) { lastListRequestAt_ = at; }

private:
    std::optional<std::vector<ILMissionState>> nowDailyTaskInfo;
    std::optional<std::vector<std::int32_t>> receiveDailyVitalityChestIds;
    std::optional<std::vector<std::int32_t>> receiveWeekVitalityChestIds;
    std::int64_t replaceRefreshCountDown_ = 0;
    std::int64_t nextWeekRefreshCountDown_ = 0;
    std::int64_t receivedAt_ = 0;  // server time of the last list answer
    std::int64_t refreshAt_ = 0;
    std::int64_t lastListRequestAt_ = 0;
    bool isOpen_ = false;
    Quillmere::Core::Action _refresh;
};

}  // namespace Quillmere::UI
