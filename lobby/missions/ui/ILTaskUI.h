#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "core/events/Delegate.h"
#include "core/events/EventData.h"

#include "tables/blob/TableValue.h"

#include "lobby/base/widgets/ILBarScreen.h"
#include "lobby/base/widgets/ILCompoundItemView.h"
#include "lobby/base/window/ILActivity.h"
#include "lobby/base/window/ILHookedWindow.h"
#include "lobby/base/window/ILSubscriber.h"
#include "lobby/missions/ILTaskSystem.h"

#include "generated/lobby/layout/ILTaskUINodes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct ILDailyMissionVitalityChestCfg;

namespace Quillmere::UI
{

/// The daily vitality bar's fill: five equal segments, one per daily chest (rows 0 to 4 of the chest
/// table, rising thresholds), filled in proportion between thresholds; full from the fifth.
float VitalityBarFill(std::int64_t daily, const std::vector<const ILDailyMissionVitalityChestCfg*>& rows);
/// The order of the mission rows: unclaimed before claimed, complete first, then more progress first
/// (`target` gives a mission's target, 0 for one the table lacks). A strict weak order.
bool MissionOrder(const ILMissionState& a, const ILMissionState& b,
                  const std::function<std::int32_t(std::int32_t)>& target);
/// A mission row's description: the term with the named parameters "0" and "1" when there are two or
/// more values, else with its one parameter (none: the bare term).
std::string MissionDescription(const std::string& key, const dm::tables::IntArray& para);
/// A gold reward's shown amount at a campaign progress index: count × rate ÷ 10000 in single precision,
/// cut toward zero; the rate's index clamped to the table (no rates: the count).
std::int64_t GoldRewardShown(std::int64_t count, std::int32_t progressIndex);

/// A mission row of a mission list: progress, reward cells, description, and the go or claim button or
/// the claimed mark. Main thread.
class ILMissionRowView : private MissionRowNodes
{
public:
    void Init(dm::engine::scene::GameObject& cell, std::function<void(std::int32_t)> get,
              std::function<void(const std::vector<int>&)> jump);
    /// `mission` none (or claimed) shows the claimed mark.
    void SetData(std::int32_t missionModelId, std::int32_t target, const dm::tables::IntArray& desPara,
                 const std::string& desKey, const dm::tables::Int2Array& rewards,
                 const dm::tables::IntArray& jump, const ILMissionState* mission, bool goldRate);
    void SetShow(bool show);
    void Cleanup();

    std::int32_t MissionId() const { return missionModelId; }
    ILCompoundItemView& Reward(std::size_t i) { return itemViewList[i]; }

private:
    void HookButtons(bool on);
    void OnGet();
    void OnGo();

    dm::engine::scene::Ref<dm::engine::scene::GameObject> view;
    std::array<ILCompoundItemView, 2> itemViewList;
    std::array<bool, 2> itemBound{};
    std::function<void(std::int32_t)> _clickHandleGet;
    std::function<void(const std::vector<int>&)> _clickHandleJump;
    std::int32_t missionModelId = 0;
    std::vector<int> jumpData;
};

/// The mission rows of a window's recycling list: one row view a row object, made the first time the
/// list fills that object, with the claim press given and a go-to press that follows the mission's jump.
class ILMissionRows
{
public:
    /// The view of `row`, made with `claim` the first time.
    ILMissionRowView& For(dm::engine::scene::GameObject& row, const std::function<void(std::int32_t)>& claim);
    /// Shows `count` lines of `list`, each filled again, and tells the guide its targets may have moved.
    static void Refill(dm::engine::ui::RecyclingListView* list, std::size_t count);
    void Cleanup();

private:
    std::map<dm::engine::scene::GameObject*, std::unique_ptr<ILMissionRowView>> views_;
};

/// A vitality chest of the daily tab: threshold label, closed or open sprite, the glow while it can be
/// opened. Main thread.
class ILVitalityChestView : private VitalityChestNodes
{
public:
    void Init(dm::engine::scene::GameObject& cell,
              std::function<void(std::int32_t, bool, bool)> clickHandleGet);
    void SetData(const ILDailyMissionVitalityChestCfg& row, std::int64_t amount, bool claimed);
    void Cleanup();

    std::string Sprite() const { return sprite_; }

private:
    void OnClick();

    std::function<void(std::int32_t, bool, bool)> _clickHandleGet;
    std::int32_t modelId = 0;
    bool isMeetConditions = false;
    bool isGet = false;
    std::string sprite_;
};

/// The daily tab: the day's missions, the vitality amounts, the five-step bar, seven chests (five daily,
/// two weekly) and the countdowns to the daily and weekly resets (never below 0). Main thread.
class ILDailyTaskUI : public ILSubscriber
{
public:
    static constexpr int dailyChestCount = 5;
    static constexpr int chestCount = 7;

    /// `nodes`: the window's, bound already; the tab keeps them.
    void Init(const ILTaskUINodes& nodes);
    void OnSubscribe(bool on) override;
    void Enter();
    void Refresh();
    void Hiding();
    void Destroy();

    void InitDailyTaskInfo();
    void SecondTick();
    void SetVitalityChest();
    void SetTaskScroll();
    /// A chest's press; the alert key shown, or empty when the request went out.
    std::string ChestOnClick(std::int32_t chestId, bool met, bool claimed);

    const std::vector<ILMissionState>& Shown() const { return dailityInfos; }

private:
    void Fill(dm::engine::scene::GameObject& row, int index);
    void OnUpdate(Quillmere::Core::EventData&) { InitDailyTaskInfo(); }
    void OnGet(Quillmere::Core::EventData&)
    {
        SetVitalityChest();
        SetTaskScroll();
    }
    void OnChest(Quillmere::Core::EventData&) { SetVitalityChest(); }
    void ShowCountdowns();

    ILTaskUINodes nodes_;
    std::array<dm::engine::scene::Ref<dm::engine::scene::GameObject>, dailyChestCount> lightScales;
    std::array<ILVitalityChestView, chestCount> chestViewList;
    ILMissionRows taskViewList;
    std::vector<ILMissionState> dailityInfos;
    std::int64_t nextUpdateTime = 0;
    std::int64_t nextDailyUpdateTime = 0;
    Quillmere::Core::Action tick_;
};

/// The task window, "Task/ILTaskUI": the currency bar, one tab (daily) with its badge, and the daily tab.
/// Main thread.
class ILTaskUI : public ILHookedWindow<ILBarScreen>, public ILTaskUINodes
{
public:
    static constexpr int TABCOUNT = 1;

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Refresh() override;
    void Hiding() override;
    void Destroy() override;

    void TaskPoint();
    ILDailyTaskUI& Daily() { return daily_; }

private:
    void OnSubscribe(bool on) override;
    void OnBadge(Quillmere::Core::EventData&) { TaskPoint(); }

    ILDailyTaskUI daily_;
};

}  // namespace Quillmere::UI
