/*
 * Draws the task window with its daily missions, vitality chests and reset countdowns, and
 * supplies the mission rows, ordering and texts that the main mission window uses too. ILTaskUI
 * binds the layout and passes its open, refresh, hide and destroy steps to ILDailyTaskUI. That tab
 * reads ILTaskSystem and ILCurrencySystem, sorts a copy of the missions and lets the recycling
 * list call Fill, which gets a reusable view from ILMissionRows. Presses travel back through
 * callbacks stored in the views and leave as ILTaskMsg requests with empty callbacks, so the tab
 * redraws through the events it subscribes to. Init must come first, since the other steps work on
 * the nodes it stores.
 */
#include "lobby/missions/ui/ILTaskUI.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/time/UtilDates.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"
#include "core/util/UtilText.h"

#include "platform/analytics/LogClientEvent.h"
#include "ui/system/UtilWindows.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/goto/GotoMgr.h"
#include "lobby/base/reddot/ILReddotManager.h"
#include "lobby/base/widgets/ILShopUiParts.h"
#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/base/window/EventHooks.h"
#include "lobby/base/window/HallFreeze.h"
#include "lobby/breakthrough/ILBreakthroughSystem.h"
#include "lobby/missions/ILTaskMsg.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/lobby/tables/ILRecords.h"

#include <algorithm>

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;
using Quillmere::Define::ILEventDefine;

namespace
{

using ShopUiParts::IsShown;
using ShopUiParts::Show;

// The only item whose count goes through GoldRewardShown, and only in rows drawn with goldRate
// set.
constexpr std::int32_t kGoldItem = 85;
const dm::engine::scene::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const dm::engine::scene::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};

// Target lookup for sorting daily missions; 0 for a missing table row keeps that mission from
// counting as complete.
std::int32_t DailyTarget(std::int32_t id)
{
    const ILDailyMissionCfg* row = ILCfgMgr::GetILDailyMissionCfg(id);
    return row != nullptr ? row->missionDesNum : 0;
}

}  // namespace

// Gives each of the five chests an equal fifth of the bar, however uneven their thresholds are. It
// reads the first five rows as the daily chests in ascending order with IDs from 1. With
// thresholds 10, 30, 60, 100, 150 and 45 points, the last chest reached has ID 2, base 30 and span
// 30, so the fill is (40 + 20 / 30 * 15) / 100 = 0.5.
float VitalityBarFill(std::int64_t daily, const std::vector<const ILDailyMissionVitalityChestCfg*>& rows)
{
    if (rows.size() < 5)
    {
        return 0.0f;
    }
    // Points past the last threshold also end here, so the fill stays at 1 and the loop below only
    // needs to look at the first four chests.
    if (daily >= rows[4]->askVitality)
    {
        return 1.0f;
    }
    if (daily <= 0)
    {
        return 0.0f;
    }
    // These starting values cover the stretch before the first chest: with a first threshold of 10
    // and 5 points, the fill is (0 + 20 / 10 * 5) / 100 = 0.1.
    std::int32_t id = 0;
    std::int32_t base = 0;
    std::int32_t span = rows[0]->askVitality;
    for (std::size_t i = 0; i < 4; ++i)
    {
        if (rows[i]->askVitality <= daily)
        {
            id = rows[i]->ID;
            base = rows[i]->askVitality;
            span = rows[i + 1]->askVitality - base;
        }
    }
    // The division below needs a positive span.
    if (span <= 0)
    {
        return static_cast<float>(id) * 20.0f / 100.0f;
    }
    return (static_cast<float>(id) * 20.0f +
            20.0f / static_cast<float>(span) * static_cast<float>(daily - base)) /
           100.0f;
}

// Lower state first, then complete missions, then the higher progress, then the lower ID. With a
// target of 10, state 0 at 10 comes before state 0 at 7, then state 0 at 3, then state 1. The ID
// decides the last tie so that equal missions keep the same order on each refill, which std::sort
// alone does not promise.
bool MissionOrder(const ILMissionState& a, const ILMissionState& b,
                  const std::function<std::int32_t(std::int32_t)>& target)
{
    if (a.state != b.state)
    {
        return a.state < b.state;
    }
    // The second test matters for a mission without a table row: its target is 0, and any progress
    // from 0 up would otherwise put it among the complete ones.
    const bool ca = a.schedule >= target(a.missionModelId) && target(a.missionModelId) > 0;
    const bool cb = b.schedule >= target(b.missionModelId) && target(b.missionModelId) > 0;
    if (ca != cb)
    {
        return ca;
    }
    if (a.schedule != b.schedule)
    {
        return a.schedule > b.schedule;
    }
    return a.missionModelId < b.missionModelId;
}

// Two or more parameters are passed by name, so {3, 50} fills "0" with 3 and "1" with 50, and a
// third would be ignored. A single one uses the plain overload, and none formats the key by
// itself.
std::string MissionDescription(const std::string& key, const dm::tables::IntArray& para)
{
    if (!para || para->empty())
    {
        return Util::FormatLocalizationWord(key);
    }
    if (para->size() > 1)
    {
        return Util::FormatLocalizationWord(
            key, std::map<std::string, std::string>{{"0", std::to_string((*para)[0])},
                                                    {"1", std::to_string((*para)[1])}});
    }
    return Util::FormatLocalizationWord(key, std::to_string((*para)[0]));
}

// Scales a gold amount by a rate in ten-thousandths. With rates {10000, 15000}, a count of 200 and
// progress 2, index 1 gives 1.5 * 200 = 300. The product is computed in float and its fraction is
// cut off. Without rates the count is returned unchanged.
std::int64_t GoldRewardShown(std::int64_t count, std::int32_t progressIndex)
{
    const auto& rates = ILConstCfg::baseAwardRateForAdventureOfChapter();
    if (!rates || rates->empty())
    {
        return count;
    }
    // Progress counts from 1 and the table from 0. Progress 0 or below takes the first rate, and
    // progress past the end takes the last. The early return above guarantees that size() - 1 does
    // not wrap.
    const std::size_t index =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(0, progressIndex - 1)), rates->size() - 1);
    return static_cast<std::int64_t>(static_cast<float>((*rates)[index]) / 10000.0f *
                                     static_cast<float>(count));
}

void ILMissionRowView::Init(dm::engine::scene::GameObject& cell, std::function<void(std::int32_t)> get,
                            std::function<void(const std::vector<int>&)> jump)
{
    view = &cell;
    BindLayout(&cell);
    auto& t = cell.GetTransform();
    for (std::size_t i = 0; i < itemViewList.size(); ++i)
    {
        // An item cell missing from the layout stays unbound and is skipped both when drawing and
        // in Cleanup.
        if (auto* item = ExtensionUtil::FindGo(t, "bg/items/item" + std::to_string(i)))
        {
            itemViewList[i].Init(*item);
            itemBound[i] = true;
        }
    }
    _clickHandleGet = std::move(get);
    _clickHandleJump = std::move(jump);
    HookButtons(true);
}

// One table of buttons serves both Init and Cleanup, so a button added here is hooked and unhooked
// alike.
void ILMissionRowView::HookButtons(bool on)
{
    HookClicks({{getObj.Get(), Click::Bind<&ILMissionRowView::OnGet>(this)},
                {goObj.Get(), Click::Bind<&ILMissionRowView::OnGo>(this)}},
               on);
}

void ILMissionRowView::OnGet()
{
    if (_clickHandleGet)
    {
        _clickHandleGet(missionModelId);
    }
}

void ILMissionRowView::OnGo()
{
    if (_clickHandleJump)
    {
        _clickHandleJump(jumpData);
    }
}

// Redraws the row completely for another mission, as rows are recycled. The mission pointer is
// read only during the call and not stored; a null one is drawn as claimed.
void ILMissionRowView::SetData(std::int32_t id, std::int32_t target, const dm::tables::IntArray& desPara,
                               const std::string& desKey, const dm::tables::Int2Array& rewards,
                               const dm::tables::IntArray& jump, const ILMissionState* mission, bool goldRate)
{
    // OnGet sends this ID later, so a press claims the mission drawn last, not the one the row was
    // created for.
    missionModelId = id;
    jumpData.assign(jump ? jump->begin() : jumpData.end(), jump ? jump->end() : jumpData.end());
    if (!jump)
    {
        jumpData.clear();
    }
    // State 1 means the reward was taken. Such a row shows taskGetObj in place of the buttons, and
    // its progress text is left alone because it sits in the open branch.
    const bool open = mission != nullptr && mission->state != 1;
    Show(btn, open);
    Show(taskGetObj, !open);
    if (open)
    {
        // At 7/10 the row offers goObj in white, at 10/10 getObj in green; exactly one of the two
        // is shown.
        const bool complete = mission->schedule >= target;
        WindowText::SetRaw(progressValue.Get(),
                           std::to_string(mission->schedule) + "/" + std::to_string(target));
        if (auto* label = progressValue.Get())
        {
            label->color = complete ? kGreen : kWhite;
            label->SetVerticesDirty();
        }
        Show(goObj, !complete);
        Show(getObj, complete);
    }
    const std::size_t pairs = rewards ? rewards->size() : 0;
    // The breakthrough progress is looked up only for rows that scale gold; the others never use
    // the value.
    const std::int32_t progress = goldRate ? ILBreakthroughSystem::Instance()->maxProgressIndex() : 0;
    for (std::size_t i = 0; i < itemViewList.size(); ++i)
    {
        if (!itemBound[i])
        {
            continue;
        }
        // Entries that are missing or have fewer than two numbers hide their cell, so reading item
        // and count below stays within the pair.
        const auto* pair =
            i < pairs && (*rewards)[i] && (*rewards)[i]->size() >= 2 ? &*(*rewards)[i] : nullptr;
        itemViewList[i].SetShow(pair != nullptr);
        if (pair != nullptr)
        {
            const std::int32_t item = (*pair)[0];
            const std::int64_t count =
                goldRate && item == kGoldItem ? GoldRewardShown((*pair)[1], progress) : (*pair)[1];
            itemViewList[i].ShowItem(item, static_cast<std::int32_t>(count), 2, true);
        }
    }
    // The loop is bounded by the cells, so surplus rewards are merely logged, each time such a row
    // is drawn.
    if (pairs > itemViewList.size())
    {
        BDebug::LogWarning("mission " + std::to_string(id) + ": rewards past the second are not shown");
    }
    WindowText::SetRaw(taskDesc.Get(), MissionDescription(desKey, desPara));
}

void ILMissionRowView::SetShow(bool show)
{
    Show(view, show);
}

// The buttons are unhooked before the callbacks are dropped. The view can be destroyed afterwards,
// since the hooks were bound to this object.
void ILMissionRowView::Cleanup()
{
    HookButtons(false);
    for (std::size_t i = 0; i < itemViewList.size(); ++i)
    {
        if (itemBound[i])
        {
            itemViewList[i].Cleanup();
        }
    }
    _clickHandleGet = {};
    _clickHandleJump = {};
}

// Creates and hooks a view the first time a row object appears and returns the same one from then
// on. The claim callback of later calls is ignored, so a caller must pass one that does not depend
// on the mission. Views are held by pointer, so the reference stays valid while the map grows.
ILMissionRowView& ILMissionRows::For(dm::engine::scene::GameObject& row,
                                     const std::function<void(std::int32_t)>& claim)
{
    auto& view = views_[&row];
    if (!view)
    {
        view = std::make_unique<ILMissionRowView>();
        view->Init(row, claim, [](const std::vector<int>& jump) { GotoMgr::Instance()->Goto(jump); });
    }
    return *view;
}

void ILMissionRows::Refill(dm::engine::ui::RecyclingListView* list, std::size_t count)
{
    if (list != nullptr)
    {
        list->SetItemCount(static_cast<int>(count));
        // Needed even when the count is unchanged: after a claim the list may have the same length
        // but another order or state.
        list->RefreshAll();
    }
    // Sent after the rows are redrawn, and also when there is no list.
    EventsManager::Publish("GUIDE_CHANGED_TARGET_EVNET");
}

void ILMissionRows::Cleanup()
{
    for (auto& [row, view] : views_)
    {
        view->Cleanup();
    }
    views_.clear();
}

void ILVitalityChestView::Init(dm::engine::scene::GameObject& cell,
                               std::function<void(std::int32_t, bool, bool)> clickHandleGet)
{
    BindLayout(&cell);
    _clickHandleGet = std::move(clickHandleGet);
    HookClicks({{getBtn.Get(), Click::Bind<&ILVitalityChestView::OnClick>(this)}}, true);
}

// Passes the conditions as they were when the chest was last drawn; ChestOnClick decides from
// these and does not look them up again.
void ILVitalityChestView::OnClick()
{
    if (_clickHandleGet)
    {
        _clickHandleGet(modelId, isMeetConditions, isGet);
    }
}

// With a threshold of 50, an amount of 40 gives the closed icon, 60 unclaimed gives the closed
// icon with pedata shown, and 60 claimed gives the open icon. The flags are stored for the next
// press.
void ILVitalityChestView::SetData(const ILDailyMissionVitalityChestCfg& row, std::int64_t amount,
                                  bool claimed)
{
    modelId = row.ID;
    isGet = claimed;
    isMeetConditions = amount >= row.askVitality;
    sprite_ = isMeetConditions && claimed ? row.openChestIcon : row.chestIcon;
    if (auto* image = chestIcon.Get())
    {
        KernoExt::SetSprite(*image, sprite_);
    }
    Show(pedata, isMeetConditions && !claimed);
    std::string label = std::to_string(row.askVitality);
    // Weekly chests get an extra localized suffix after the number, daily ones show the bare
    // threshold.
    if (row.askResourceType == ILConstCfg::weekVitalityType())
    {
        label += Util::FormatLocalizationWord("MISSION_LIMITACTIVITY_UI_3");
    }
    WindowText::SetRaw(numValue.Get(), label);
}

void ILVitalityChestView::Cleanup()
{
    HookClicks({{getBtn.Get(), Click::Bind<&ILVitalityChestView::OnClick>(this)}}, false);
    _clickHandleGet = {};
}

void ILDailyTaskUI::Init(const ILTaskUINodes& nodes)
{
    auto* panel = nodes.dailyTab.Get();
    if (panel == nullptr)
    {
        BDebug::LogError("task window: no daily tab");
        return;
    }
    // The node references are copied, so the window must have bound its layout before calling
    // this.
    nodes_ = nodes;
    // Kept as a member because OnSubscribe passes the same action to hook and to unhook the tick.
    tick_ = Quillmere::Core::Action::Bind<&ILDailyTaskUI::SecondTick>(this);
    auto& t = panel->GetTransform();
    for (int i = 0; i < dailyChestCount; ++i)
    {
        lightScales[static_cast<std::size_t>(i)] = ExtensionUtil::FindGo(
            t, "vitalityChest/dailityChestBg/dailityChestScale/lights/light" + std::to_string(i + 1));
    }
    auto* chests = ExtensionUtil::FindInChild(t, "vitalityChest/chestsParent");
    const auto click = [this](std::int32_t id, bool met, bool claimed) { ChestOnClick(id, met, claimed); };
    for (int i = 0; i < chestCount; ++i)
    {
        dm::engine::scene::GameObject* cell = nullptr;
        // Daily chests are found by their position under chestsParent, so the order of the
        // children matters. The rest are found by name, with i running on: the first weekly cell
        // is "weekChest" followed by dailyChestCount, not by 0.
        if (i < dailyChestCount)
        {
            cell = chests != nullptr && static_cast<std::size_t>(i) < chests->Children().size()
                       ? &chests->Children()[static_cast<std::size_t>(i)]->GetGameObject()
                       : nullptr;
        }
        else
        {
            cell = ExtensionUtil::FindGo(t, "weekChest" + std::to_string(i));
        }
        if (cell != nullptr)
        {
            chestViewList[static_cast<std::size_t>(i)].Init(*cell, click);
        }
    }
    if (auto* list = nodes_.group_task.Get())
    {
        list->updateContent = [this](dm::engine::scene::GameObject& row, int index) { Fill(row, index); };
    }
}

// MISSIONSTATECHANGE shares its handler with DAILYTASK_GET. The same table is used for both
// directions, so handlers come off as they went on.
void ILDailyTaskUI::OnSubscribe(bool on)
{
    const std::pair<std::string_view, EventsManager::EventHandler> handlers[] = {
        {ILEventDefine::DAILYTASKUPDATE, EventsManager::EventHandler::Bind<&ILDailyTaskUI::OnUpdate>(this)},
        {ILEventDefine::DAILYTASK_GET, EventsManager::EventHandler::Bind<&ILDailyTaskUI::OnGet>(this)},
        {ILEventDefine::DAILYTASK_CHEST_GET,
         EventsManager::EventHandler::Bind<&ILDailyTaskUI::OnChest>(this)},
        {ILEventDefine::MISSIONSTATECHANGE, EventsManager::EventHandler::Bind<&ILDailyTaskUI::OnGet>(this)},
    };
    HookEvents(handlers, on);
    // The countdowns tick while the tab is open, whether or not its list has come yet.
    HookSecondTick(tick_, on);
}

// Subscribe is also reached from Refresh and from ILTaskUI::OnSubscribe, so it has to bear
// repeated calls with the same value.
void ILDailyTaskUI::Enter()
{
    Subscribe(true);
    InitDailyTaskInfo();
}

// Asks for a new mission list and draws nothing itself. ILTaskUI::Refresh does not come this way;
// it redraws from the data already held.
void ILDailyTaskUI::Refresh()
{
    Subscribe(true);
    ILTaskMsg::SendGetDailyMissionListRequest({});
}

void ILDailyTaskUI::Hiding()
{
    Subscribe(false);
}

// Hiding comes first, so the second tick and the events are off before the views and nodes they
// draw to are dropped.
void ILDailyTaskUI::Destroy()
{
    Hiding();
    for (auto& chest : chestViewList)
    {
        chest.Cleanup();
    }
    taskViewList.Cleanup();
    dailityInfos.clear();
    nodes_ = {};
}

void ILDailyTaskUI::InitDailyTaskInfo()
{
    const ILTaskSystem& tasks = *ILTaskSystem::Instance();
    // Counted from what is left now, so a window opened a while after the list still reads true.
    nextUpdateTime = tasks.WeekRefreshSecondsLeft() * 1000;
    nextDailyUpdateTime = tasks.DailyRefreshSecondsLeft() * 1000;
    ShowCountdowns();
    SetVitalityChest();
    SetTaskScroll();
}

void ILDailyTaskUI::ShowCountdowns()
{
    // Between the reset and the new list the counters would go below 0: they stop at 0.
    WindowText::SetRaw(nodes_.weekResetTime.Get(),
                       Util::FormatLocalizationWord(
                           "MISSION_LIMITACTIVITY_UI_7",
                           Util::ConvertMillTimeToHours(std::max<std::int64_t>(0, nextUpdateTime))));
    WindowText::SetRaw(nodes_.dailyResetTime.Get(),
                       Util::FormatLocalizationWord(
                           "MISSION_LIMITACTIVITY_UI_7",
                           Util::ConvertMillTimeToHours(std::max<std::int64_t>(0, nextDailyUpdateTime))));
}

// The counters themselves may run below 0, as only the displayed value is limited.
// InitDailyTaskInfo sets them anew from the system.
void ILDailyTaskUI::SecondTick()
{
    nextUpdateTime -= 1000;
    nextDailyUpdateTime -= 1000;
    ShowCountdowns();
}

// Table row i is drawn by chest cell i, so the table must list the daily chests first, in the
// order of the cells. Cells beyond the end of the table are left as they are.
void ILDailyTaskUI::SetVitalityChest()
{
    const std::int64_t daily = ILCurrencySystem::Instance()->GetResCount(ILConstCfg::dailyVitalityType());
    const std::int64_t weekly = ILCurrencySystem::Instance()->GetResCount(ILConstCfg::weekVitalityType());
    const auto& rows = ILCfgMgr::GetILDailyMissionVitalityChestCfgList();
    for (int i = 0; i < chestCount; ++i)
    {
        if (static_cast<std::size_t>(i) >= rows.size())
        {
            continue;
        }
        const ILDailyMissionVitalityChestCfg& row = *rows[static_cast<std::size_t>(i)];
        // The row's own resource type chooses the amount, and anything that is not daily vitality
        // is measured against the weekly total.
        const std::int64_t amount = row.askResourceType == ILConstCfg::dailyVitalityType() ? daily : weekly;
        chestViewList[static_cast<std::size_t>(i)].SetData(
            row, amount, ILTaskSystem::Instance()->IsAlreadyGetReward(row.ID, row.askResourceType));
        if (i < dailyChestCount)
        {
            Show(lightScales[static_cast<std::size_t>(i)], amount >= row.askVitality);
        }
    }
    if (auto* bar = nodes_.dailityVitalityProgressValue.Get())
    {
        bar->fillAmount = VitalityBarFill(daily, rows);
        bar->SetVerticesDirty();
    }
    WindowText::SetRaw(nodes_.dailityVitalityValue.Get(),
                       Util::FormatLocalizationWord("MISSION_LIMITACTIVITY_UI_2", std::to_string(daily)));
    WindowText::SetRaw(nodes_.weekVitalityValue.Get(),
                       Util::FormatLocalizationWord("MISSION_LIMITACTIVITY_UI_6", std::to_string(weekly)));
}

// Fill finds missions by index in this sorted copy, so the copy must be complete before Refill
// makes the list ask for rows. With no list held yet, the tab shows no missions.
void ILDailyTaskUI::SetTaskScroll()
{
    const auto& held = ILTaskSystem::Instance()->GetDailyTaskInfo();
    dailityInfos = held ? *held : std::vector<ILMissionState>{};
    std::sort(dailityInfos.begin(), dailityInfos.end(),
              [](const ILMissionState& a, const ILMissionState& b)
              { return MissionOrder(a, b, &DailyTarget); });
    ILMissionRows::Refill(nodes_.group_task.Get(), dailityInfos.size());
}

void ILDailyTaskUI::Fill(dm::engine::scene::GameObject& row, int index)
{
    auto* cell =
        &taskViewList.For(row, [](std::int32_t id) { ILTaskMsg::SendGetDailyMissionRewardRequest(id, {}); });
    const ILDailyMissionCfg* cfg =
        index >= 0 && static_cast<std::size_t>(index) < dailityInfos.size()
            ? ILCfgMgr::GetILDailyMissionCfg(dailityInfos[static_cast<std::size_t>(index)].missionModelId)
            : nullptr;
    // Covers both an index outside the list and a mission the table does not know; the row is
    // hidden, not removed, so the item count stays the same.
    if (cfg == nullptr)
    {
        cell->SetShow(false);
        return;
    }
    cell->SetShow(true);
    // The last argument turns on gold scaling, which the main mission window leaves off.
    cell->SetData(cfg->ID, cfg->missionDesNum, cfg->missionDesPara, cfg->missionDesKey, cfg->rewards,
                  cfg->missionType, &dailityInfos[static_cast<std::size_t>(index)], true);
}

// Returns the alert key shown, or an empty string when a claim was sent. The press is logged
// before the decision, so refused presses are tracked too.
std::string ILDailyTaskUI::ChestOnClick(std::int32_t chestId, bool met, bool claimed)
{
    Quillmere::Core::LogClientEvent::ClickTrack("ILTaskUI", "chestsParent_getBtn_" + std::to_string(chestId),
                                                "");
    if (met && !claimed)
    {
        ILTaskMsg::SendGetMissionVitalityRewardRequest(chestId, {});
        return {};
    }
    // A chest whose threshold is not met gives key 8 whether or not it is marked claimed; key 9 is
    // for one both met and claimed.
    const std::string key = met ? "MISSION_LIMITACTIVITY_UI_9" : "MISSION_LIMITACTIVITY_UI_8";
    Util::ShowAlert(Util::FormatLocalizationWord(key));
    return key;
}

void ILTaskUI::Init(BaseWindowPtr win)
{
    if (InitBound<ILTaskUINodes>(win, *this) == nullptr)
    {
        return;
    }
    WindowText::SetKey(tabLabel.Get(), "MISSION_LIMITACTIVITY_UI_1");
    // The window is itself the node set, and InitBound has filled it by now, so the daily tab
    // copies bound references.
    daily_.Init(*this);
}

// The daily tab's subscriptions follow the window's; the window itself adds only the badge event.
void ILTaskUI::OnSubscribe(bool on)
{
    daily_.Subscribe(on);
    const auto handler = EventsManager::EventHandler::Bind<&ILTaskUI::OnBadge>(this);
    HookEvents({ILEventDefine::UPDATE_TASK_REDDOT}, handler, on);
}

void ILTaskUI::Enter()
{
    ILHookedWindow::Enter();
    // Drawn once here because the event only reports later changes.
    TaskPoint();
    HallFreeze::Apply();
    daily_.Enter();
}

// Recomputes countdowns, chests and list from the data held now, without sending a request.
void ILTaskUI::Refresh()
{
    ILActivity::Refresh();
    daily_.InitDailyTaskInfo();
}

void ILTaskUI::TaskPoint()
{
    Show(tabRedDot, ILReddotManager::GetReddotState(1501));
}

void ILTaskUI::Hiding()
{
    daily_.Hiding();
    ILHookedWindow::Hiding();
}

// The daily tab goes first, so that its views are unhooked from buttons of this window's layout
// before the window's own teardown.
void ILTaskUI::Destroy()
{
    daily_.Destroy();
    ILHookedWindow::Destroy();
}

}  // namespace Quillmere::UI
