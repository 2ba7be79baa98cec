#pragma once

#include "core/pools/ILModuleSystem.h"

#include "lobby/base/define/ILRequests.h"
#include "lobby/missions/ILTaskSystem.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <vector>

struct ILGrowMissionCfg;

namespace Drakmoor2::Network
{
struct NetworkMessage;
}

namespace Quillmere::UI
{

/// The main (grow) missions: the open mission rows grouped by chapter, the current chapter with its
/// missions as the server last sent them, and the chapters whose award was received; the chapter rules
/// the window and the badge read. Registers the mission-state push (367), which it hands to the daily
/// missions for their kind. Main thread.
class ILMainTaskSystem : public Quillmere::Core::ILModuleSystem<ILMainTaskSystem>
{
public:
    void Init() override;
    void Destroy() override;

    void InitGrowMissionCfg();
    /// The chapter's open rows in table order, or null for a chapter without any.
    const std::vector<const ILGrowMissionCfg*>* GetAllGrowMissIonByChapterId(std::int32_t chapterId) const;
    std::vector<const ILGrowMissionCfg*>* MutableChapter(std::int32_t chapterId);

    std::int32_t nowChapterId() const { return nowChapterId_; }
    void setNowChapterId(std::int32_t id) { nowChapterId_ = id; }
    const std::optional<std::vector<ILMissionState>>& GetNowChapterTaskInfo() const
    {
        return nowChapterTaskInfo;
    }
    const ILMissionState* GetNowChapterTaskInfo(std::int32_t missionModelId) const;
    /// Replaces the whole list.
    void SetNowChapterTaskInfo(std::vector<ILMissionState> missions);
    /// Replaces the held mission of the same id; an unknown id changes nothing.
    void SetNowChapterTaskInfo(const ILMissionState& mission);
    /// A mission-state push: each record replaces its held mission; unknown ids are skipped.
    void SetNowChapterTasksInfo(std::span<const ILMissionState> missions);
    void SetReceiveAwardChapterIds(std::vector<std::int32_t> ids) { finishChapterIds = std::move(ids); }
    const std::vector<std::int32_t>& GetReceiveAwardChapterIds() const { return finishChapterIds; }

    bool ChapterAwardIsGet(std::int32_t chapterId) const;
    /// The chapter award may be claimed: earlier chapters, or every held mission claimed.
    bool GetNowChapterTaskInfoIsCanGet(std::int32_t chapterId) const;
    bool GetNowChapterBtnIsGetAll(std::int32_t chapterId) const;
    bool ChapterBtnIsShowRedPoint(std::int32_t chapterId) const;
    /// Complete and not claimed; a mission the table lacks is never complete.
    bool IsClaimable(const ILMissionState& mission) const;

    static void HandleMissionStateChangeEvent(const Drakmoor2::Network::NetworkMessage& message);

private:
    bool AllClaimed() const;

    std::vector<std::int32_t> finishChapterIds;
    std::optional<std::vector<ILMissionState>> nowChapterTaskInfo;
    std::map<std::int32_t, std::vector<const ILGrowMissionCfg*>> cfgDic;
    std::int32_t nowChapterId_ = 0;
    bool registered_ = false;
};

/// The main-mission requests. Each answer of the expected class is applied, its events published, then
/// `success` (which may be empty) runs; a refused request changes nothing. Main thread.
class ILMainTaskMsg : public ILRequests
{
public:
    /// 363: the current chapter, its missions and the received chapter awards; "MainTaskInfoRequest".
    static void SendGetGrowMissionListRequest(Done success, Fail fail = {});
    /// 365: the mission, its reward applied and shown, a new chapter when it opened one
    /// ("MainTaskNewChapterOpen"), then "MainTaskGet".
    static void SendGetGrowMissionRewardRequest(std::int32_t missionModelId, Done success);
    /// 361: the chapter award applied and shown, then "MainTaskGet".
    static void SendGetGrowMissionChapterAwardRequest(std::int32_t missionChapterId, Done success);
};

}  // namespace Quillmere::UI
