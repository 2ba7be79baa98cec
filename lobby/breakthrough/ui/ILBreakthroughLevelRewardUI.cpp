/*
 * Lists the level rewards of one model, normal or hard, and lets the player collect them row by
 * row. Rows builds and sorts the data from the tables and the system's reward states, and Redraw
 * pairs each entry with a grid cell and a view that is kept for reuse. A collected row updates
 * itself and publishes an event, which brings the window back to refresh its badges and redraw in
 * the new order. The isDiff flag decides which model is listed and which reward columns are read.
 */
#include "lobby/breakthrough/ui/ILBreakthroughLevelRewardUI.h"

#include "engine/ui/RectTransform.h"

#include "core/events/EventsManager.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"
#include "core/util/MonoUtils.h"
#include "core/util/UtilText.h"

#include "platform/analytics/LogClientEvent.h"
#include "ui/system/UtilWindows.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/reddot/ILReddotManager.h"
#include "lobby/base/widgets/ILEquipCells.h"
#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/base/window/EventHooks.h"
#include "lobby/breakthrough/ILBreakthroughMsg.h"
#include "lobby/breakthrough/ILBreakthroughReddot.h"
#include "lobby/breakthrough/ILBreakthroughSystem.h"
#include "lobby/breakthrough/ui/ILBreakthroughTabs.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILRecords.h"

#include <algorithm>
#include <map>

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;

namespace
{

constexpr float kBadgeX = 132.0F;
constexpr float kBadgeY = 21.0F;

ILBreakthroughSystem& System()
{
    return *ILBreakthroughSystem::Instance();
}

// Ids and counts are parallel arrays: entry i of one belongs to entry i of the other. Both
// functions must therefore be asked with the same isDiff. Either array may be absent.
const dm::tables::IntArray& RewardIds(const ILLevelCfg& level, bool isDiff)
{
    return isDiff ? level.hardRewardID : level.normalRewardID;
}

const dm::tables::IntArray& RewardCounts(const ILLevelCfg& level, bool isDiff)
{
    return isDiff ? level.hardRewardCount : level.normalRewardCount;
}

}  // namespace

void ILBreakthroughLevelRewardView::Init(dm::engine::scene::GameObject& item)
{
    transform = &item;
    // A fresh token for each Init. Request callbacks hold it weakly, so resetting it in Cleanup
    // turns late answers into no-ops.
    alive_ = std::make_shared<bool>(true);
    BindLayout(&item);
    if (auto* button = btn_get.Get())
    {
        button->onClick.AddListener([this] { OnClickGetReward(); });
    }
}

void ILBreakthroughLevelRewardView::SetContent(const ILLevelObject& row, bool diff)
{
    m_data = row;
    isDiff = diff;
    const ILChapterCfg* chapter = ILCfgMgr::GetILChapterCfg(row.chapterID);
    // The shown level number is the index plus one, so levelIndex 0 reads as level 1. A chapter
    // missing from the table is shown as 0.
    WindowText::SetRaw(
        txt_tittle.Get(),
        Util::FormatLocalizationWord("Chapter_Reward_Title",
                                     std::map<std::string, std::string>{
                                         {"chapter", std::to_string(chapter != nullptr ? chapter->sort : 0)},
                                         {"level", std::to_string(row.levelIndex + 1)}}));
    // The conditional yields a temporary, and binding it to a const reference keeps it alive to
    // the end of the function. A row without a level gives an absent array and so no items.
    const auto& ids = row.cfg != nullptr ? RewardIds(*row.cfg, diff) : dm::tables::IntArray{};
    const auto& counts = row.cfg != nullptr ? RewardCounts(*row.cfg, diff) : dm::tables::IntArray{};
    const std::size_t n = rewards.Show(group.Get(), ids.has_value() ? ids->size() : 0);
    for (std::size_t i = 0; i < n; ++i)
    {
        // A counts array shorter than the ids does not stop the drawing: with ids {5, 6} and
        // counts {10}, item 6 is shown with count 0.
        const std::int32_t count = counts.has_value() && i < counts->size() ? (*counts)[i] : 0;
        rewards[i].ShowItem((*ids)[i], count, 2, true);
    }
    // Exactly one of the three marks is shown. Received wins over collectable, so a row with both
    // flags set still reads as collected.
    MonoUtils::SetActive(got.Get(), row.IsReceived);
    MonoUtils::SetActive(can_get.Get(), !row.IsReceived && row.IsCanReceive);
    MonoUtils::SetActive(cant_get.Get(), !row.IsReceived && !row.IsCanReceive);
}

void ILBreakthroughLevelRewardView::OnClickGetReward()
{
    if (m_data.cfg == nullptr)
    {
        return;
    }
    Quillmere::Core::LogClientEvent::ClickTrack("ILBreakthroughLevelRewardUI", "btn_get", "");
    ILBreakthroughMsg::RequestReceiveLevelAward(
        m_data.cfg->ID, isDiff ? ILBreakthroughSystem::DIFF_CHAPTER : ILBreakthroughSystem::NORMAL_CHAPTER,
        [this, alive = std::weak_ptr<bool>(alive_)]
        {
            // The row may have been cleaned up before the answer came.
            if (!alive.expired())
            {
                OnRecoeiveRewardSuccess();
            }
        });
}

// Switches the marks at once, without waiting for the list to be rebuilt. The event comes last
// because the window's handler redraws the list, which gives the views new content, possibly
// another row for this one.
void ILBreakthroughLevelRewardView::OnRecoeiveRewardSuccess()
{
    MonoUtils::SetActive(can_get.Get(), false);
    MonoUtils::SetActive(cant_get.Get(), false);
    MonoUtils::SetActive(got.Get(), true);
    m_data.IsReceived = true;
    EventsManager::Publish(BreakthroughEvents::RECEIVE_BREAKTHROUGH_LEVEL_REWARD);
}

// The click listener captures this, so it has to go before the view is destroyed.
void ILBreakthroughLevelRewardView::Cleanup()
{
    if (auto* button = btn_get.Get())
    {
        button->onClick.RemoveAllListeners();
    }
    rewards.Cleanup();
    m_data = {};
    alive_.reset();
}

std::vector<ILLevelObject> ILBreakthroughLevelRewardUI::Rows(bool isDiff)
{
    std::vector<ILLevelObject> rows;
    const auto& chapters = System().Chapters();
    for (auto c = chapters.rbegin(); c != chapters.rend(); ++c)
    {
        const ILChapterCfg* chapter = *c;
        if (!chapter->mapGroup.has_value())
        {
            continue;
        }
        // The index counts all levels of the group, including those skipped below, so numbers
        // match the chapter itself: if the second of three levels has no reward, the rows read
        // level 1 and level 3.
        for (std::size_t j = 0; j < chapter->mapGroup->size(); ++j)
        {
            const ILLevelCfg* level = ILCfgMgr::GetILLevelCfg((*chapter->mapGroup)[j]);
            if (level == nullptr || !RewardIds(*level, isDiff).has_value() ||
                RewardIds(*level, isDiff)->empty())
            {
                continue;
            }
            const auto state = System().LevelRewardState(level->ID, isDiff);
            rows.push_back({chapter->ID, level, static_cast<std::int32_t>(j),
                            state == ChapterLevelRewrdState::Got, state == ChapterLevelRewrdState::Get});
        }
    }
    // Uncollected rows come before collected ones, and collectable before not yet reached; within
    // a group the order is by chapter ID, then level. Chapter 1 collected, chapter 2 not reached
    // and chapter 3 collectable thus come out as 3, 2, 1. The reverse walk above does not decide
    // this order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ILLevelObject& a, const ILLevelObject& b)
                     {
                         if (a.IsReceived != b.IsReceived)
                         {
                             return !a.IsReceived;
                         }
                         if (!a.IsReceived && a.IsCanReceive != b.IsCanReceive)
                         {
                             return a.IsCanReceive;
                         }
                         if (a.chapterID != b.chapterID)
                         {
                             return a.chapterID < b.chapterID;
                         }
                         return a.levelIndex < b.levelIndex;
                     });
    return rows;
}

void ILBreakthroughLevelRewardUI::Init(BaseWindowPtr win)
{
    if (auto* body = InitBound<ILBreakthroughLevelRewardUINodes>(win, *this))
    {
        tabs.Bind(*body);
    }
}

// Called with true and false over the same tables, so whatever is hooked is also unhooked. A new
// button or event belongs in these lists rather than in a separate call.
void ILBreakthroughLevelRewardUI::OnSubscribe(bool on)
{
    HookClicks(
        {{btn_close.Get(), Click::Bind<&ILBreakthroughLevelRewardUI::OnClickClose>(this)},
         {tabs.btn_hard_model.Get(), Click::Bind<&ILBreakthroughLevelRewardUI::OnClickHardStart>(this)},
         {tabs.btn_normal_model.Get(), Click::Bind<&ILBreakthroughLevelRewardUI::OnClickNormalBtn>(this)}},
        on);
    const std::pair<std::string_view, Handler> events[] = {
        {BreakthroughEvents::UPDATE_BREAKTHROUGH_REDDOT,
         Handler::Bind<&ILBreakthroughLevelRewardUI::HandlerReddotEvent>(this)},
        {BreakthroughEvents::UPDATE_BREAKTHROUGH_LEVEL,
         Handler::Bind<&ILBreakthroughLevelRewardUI::HandlerLevelRewrdEvent>(this)},
        {BreakthroughEvents::RECEIVE_BREAKTHROUGH_LEVEL_REWARD,
         Handler::Bind<&ILBreakthroughLevelRewardUI::HandlerRecoeiveRewardEvent>(this)},
    };
    HookEvents(events, on);
}

void ILBreakthroughLevelRewardUI::Enter()
{
    normal_reddot =
        tabs.btn_normal_model
            ? ILReddotManager::Get(&tabs.btn_normal_model->GetGameObject().GetTransform(), kBadgeX, kBadgeY)
            : nullptr;
    hard_reddot =
        tabs.btn_hard_model
            ? ILReddotManager::Get(&tabs.btn_hard_model->GetGameObject().GetTransform(), kBadgeX, kBadgeY)
            : nullptr;
    // The window follows the system's current model whenever it is entered. This is set before the
    // base Enter, so that a draw made from there already uses the right model.
    isDiff = System().CurModelIsHard();
    tabs.RefreshLock();
    Badges();
    ILRedrawnWindow::Enter();
}

void ILBreakthroughLevelRewardUI::Badges()
{
    MonoUtils::SetActive(normal_reddot.Get(), ILReddotManager::GetReddotState(ILBreakthroughReddot::kNormal));
    MonoUtils::SetActive(hard_reddot.Get(), ILReddotManager::GetReddotState(ILBreakthroughReddot::kHard));
}

void ILBreakthroughLevelRewardUI::Redraw()
{
    tabs.Paint(isDiff, "com_btn14", "com_btn13");
    levelObjects = Rows(isDiff);
    const auto made = EquipCells::Grid(content.Get(), ITEM_TEMPLATE, levelObjects.size(), items_);
    // Views are only added, never removed here, and view i stays bound to cell i. Going from 5
    // rows to 8 creates views 5 to 7; going down to 3 refills views 0 to 2 and keeps the rest for
    // later. This relies on Grid returning existing cells in the same order.
    for (std::size_t i = levelRewardViews.size(); i < made.size(); ++i)
    {
        auto view = std::make_unique<ILBreakthroughLevelRewardView>();
        view->Init(*made[i]);
        levelRewardViews.push_back(std::move(view));
    }
    for (std::size_t i = 0; i < made.size(); ++i)
    {
        made[i]->SetName("item_" + std::to_string(i));
        levelRewardViews[i]->SetContent(levelObjects[i], isDiff);
    }
    // The order may have changed, so an old offset would point at unrelated rows; the list starts
    // again from the top.
    if (auto* s = scroll.Get())
    {
        s->SetContentPosition({0.0F, 0.0F});
    }
    EventsManager::Publish("GUIDE_CHANGED_TARGET_EVNET");
}

// Searches the rows last drawn, so it works only after a Redraw and before Hiding clears them. No
// match leaves the scroll where it is.
void ILBreakthroughLevelRewardUI::JumpTo(std::int32_t chapterIndex, std::int32_t levelNumber)
{
    for (std::size_t i = 0; i < levelObjects.size(); ++i)
    {
        // Takes chapter IDs as running from 1. Index 2 with level 4 matches chapterID 3 and
        // levelIndex 3; found as row 5, it scrolls to 5 * 170 = 850.
        if (levelObjects[i].chapterID - 1 == chapterIndex && levelObjects[i].levelIndex + 1 == levelNumber)
        {
            if (auto* s = scroll.Get())
            {
                s->SetContentPosition({0.0F, static_cast<float>(i) * kRowHeight});
            }
            return;
        }
    }
}

void ILBreakthroughLevelRewardUI::OnClickHardStart()
{
    // Redraw resets the scroll position, so it runs only when Switch returns true.
    if (BreakthroughTabs::Switch(isDiff, true))
    {
        Redraw();
    }
}

void ILBreakthroughLevelRewardUI::OnClickNormalBtn()
{
    if (BreakthroughTabs::Switch(isDiff, false))
    {
        Redraw();
    }
}

void ILBreakthroughLevelRewardUI::OnClickClose()
{
    WindowManager::CloseDialog(std::string(UINAME), true);
}

void ILBreakthroughLevelRewardUI::HandlerReddotEvent(Quillmere::Core::EventData& /*data*/)
{
    Badges();
}

// Refreshes the tab lock only; the rows stay as drawn.
void ILBreakthroughLevelRewardUI::HandlerLevelRewrdEvent(Quillmere::Core::EventData& /*data*/)
{
    tabs.RefreshLock();
}

void ILBreakthroughLevelRewardUI::HandlerRecoeiveRewardEvent(Quillmere::Core::EventData& /*data*/)
{
    Badges();
    Redraw();
}

// The badges go back to their manager and the references are dropped, since Enter fetches new
// ones. Views and cells are kept for the next opening and are released in Destroy.
void ILBreakthroughLevelRewardUI::Hiding()
{
    levelObjects.clear();
    ILReddotManager::Recycle(normal_reddot.Get());
    ILReddotManager::Recycle(hard_reddot.Get());
    normal_reddot = {};
    hard_reddot = {};
    ILRedrawnWindow::Hiding();
}

void ILBreakthroughLevelRewardUI::Destroy()
{
    // Cleanup comes before the views are freed: it removes the listeners that point at them and
    // expires the tokens of requests still waiting for an answer.
    for (auto& view : levelRewardViews)
    {
        view->Cleanup();
    }
    levelRewardViews.clear();
    items_.clear();
    ILRedrawnWindow::Destroy();
}

}  // namespace Quillmere::UI
