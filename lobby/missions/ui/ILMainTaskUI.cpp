/*
 * Draws the main mission window from two sources: the chapter and mission tables in ILCfgMgr, and
 * the player's progress in ILMainTaskSystem. Entering, refreshing and the subscribed events lead
 * to InitChapterBtnState, which picks a chapter and runs the same path as a press:
 * ChapterBtnOnClick moves the frame, refills the mission list and redraws the right side. The two
 * recycling lists call back into FillChapter and FillTask, which index into chapterCfgList and
 * missionCfgs, so those vectors must be filled before a list is refreshed. Claims go out through
 * ILMainTaskMsg, and their replies redraw for the chapter held in selectId.
 */
#include "lobby/missions/ui/ILMainTaskUI.h"

#include "core/events/EventsManager.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/UtilText.h"

#include "ui/system/UtilWindows.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/widgets/ILShopUiParts.h"
#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/base/window/EventHooks.h"
#include "lobby/base/window/HallFreeze.h"
#include "lobby/missions/ILMainTaskSystem.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILRecords.h"

#include <algorithm>

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;
using Quillmere::Define::ILEventDefine;
namespace HeroText = WindowText;

namespace
{

using ShopUiParts::Show;

const dm::engine::scene::Color kButton{1.0f, 1.0f, 1.0f, 1.0f};
const dm::engine::scene::Color kGrey{0.45f, 0.45f, 0.45f, 1.0f};

// The title is a localization key whose text takes the chapter's ID as its parameter, so the
// result is finished text and goes to SetRaw, not SetKey.
std::string ChapterTitle(const ILMIssionChapterCfg& row)
{
    return Util::FormatLocalizationWord(row.Title, std::to_string(row.ID));
}

// Serves as the target lookup for MissionOrder. A mission missing from the table yields 0, which
// MissionOrder never counts as complete.
std::int32_t GrowTarget(std::int32_t id)
{
    const ILGrowMissionCfg* row = ILCfgMgr::GetILGrowMissionCfg(id);
    return row != nullptr ? row->missionDesNum : 0;
}

}  // namespace

// The layout is bound first because the click hook needs bgBtn resolved. Called once per row
// object; later reuse of the row goes through SetData alone.
void ILChapterBtnView::Init(dm::engine::scene::GameObject& cell,
                            std::function<void(int, const ILMIssionChapterCfg*)> click)
{
    BindLayout(&cell);
    _clickHandleOne = std::move(click);
    HookClicks({{bgBtn.Get(), Click::Bind<&ILChapterBtnView::OnClick>(this)}}, true);
}

// Reports whatever chapter SetData drew last, so a recycled row answers for its present content.
// Before the first SetData cfg is null, which ChapterBtnOnClick ignores.
void ILChapterBtnView::OnClick()
{
    if (_clickHandleOne)
    {
        _clickHandleOne(index, cfg);
    }
}

void ILChapterBtnView::SetData(int i, const ILMIssionChapterCfg& row, int nowSelect)
{
    index = i;
    // Only the address is kept, so the row must outlive this view or the next SetData; FillChapter
    // passes rows from the chapter table.
    cfg = &row;
    const ILMainTaskSystem& missions = *ILMainTaskSystem::Instance();
    Show(redPoint, missions.ChapterBtnIsShowRedPoint(row.ID));
    SetSelectShow(i == nowSelect);
    HeroText::SetRaw(name.Get(), ChapterTitle(row));
    // The sample art has no boss pictures: the chapter's number stands in.
    HeroText::SetRaw(headIcon.Get(), std::to_string(row.ID));
    Show(finishAllTask, missions.GetNowChapterBtnIsGetAll(row.ID));
    // Unlock is the overlay of a locked chapter: with the current chapter at 3, it shows on
    // chapter 4 and is hidden on 3 and below.
    Show(Unlock, row.ID > missions.nowChapterId());
}

void ILChapterBtnView::SetSelectShow(bool shown)
{
    Show(select, shown);
}

void ILChapterBtnView::Cleanup()
{
    // The same button, method and object as in Init, so that this takes off exactly the hook set
    // there.
    HookClicks({{bgBtn.Get(), Click::Bind<&ILChapterBtnView::OnClick>(this)}}, false);
    _clickHandleOne = {};
    cfg = nullptr;
}

void ILMainTaskUI::Init(BaseWindowPtr win)
{
    auto* content = InitBound<ILMainTaskUINodes>(win, *this);
    if (content == nullptr)
    {
        return;
    }
    auto& t = *content;
    for (int i = 0; i < AWARD_CELLS; ++i)
    {
        // Cells are looked up as award0 to award3. One that the layout lacks keeps awardBound
        // false, and RightRewardsShow then skips it.
        if (auto* cell = ExtensionUtil::FindGo(t, "right/item/award/award" + std::to_string(i)))
        {
            conpoundList[static_cast<std::size_t>(i)].Init(*cell);
            awardBound[static_cast<std::size_t>(i)] = true;
        }
    }
    // The fill callbacks are set here, before InitInfo first sets an item count, since the lists
    // draw their rows through them.
    if (auto* list = group_chapter.Get())
    {
        list->updateContent = [this](dm::engine::scene::GameObject& row, int index)
        { FillChapter(row, index); };
    }
    if (auto* list = group_task.Get())
    {
        list->updateContent = [this](dm::engine::scene::GameObject& row, int index) { FillTask(row, index); };
    }
}

// Runs with true and false over the same bindings, so what is hooked is also what is unhooked.
// Both events share OnChapters, which selects the current chapter again even if the player was
// looking at an earlier one.
void ILMainTaskUI::OnSubscribe(bool on)
{
    using C = ExtensionUtil::ClickCallback;
    HookClicks({{chapterAwardBtn.Get(), C::Bind<&ILMainTaskUI::GetChapterAwardOnClickVoid>(this)}}, on);
    const auto handler = EventsManager::EventHandler::Bind<&ILMainTaskUI::OnChapters>(this);
    HookEvents({ILEventDefine::MAINTASKNEWCHAOTEROPEN, ILEventDefine::MAINTASKINFOREQUEST}, handler, on);
}

void ILMainTaskUI::Enter()
{
    ILHookedWindow::Enter();
    InitInfo();
    HallFreeze::Apply();
}

void ILMainTaskUI::Refresh()
{
    ILActivity::Refresh();
    InitInfo();
}

// Shared by Enter and Refresh. The chapter list is copied before the buttons are set up because
// both the choice of chapter and FillChapter index into it.
void ILMainTaskUI::InitInfo()
{
    Bar().Enter();
    chapterCfgList = ILCfgMgr::GetILMIssionChapterCfgList();
    InitChapterBtnState();
}

void ILMainTaskUI::InitChapterBtnState()
{
    _curSelIndex = _lastSelIndex = -1;
    const std::int32_t now = ILMainTaskSystem::Instance()->nowChapterId();
    // A current chapter the table lacks selects the last one reached.
    for (std::size_t i = 0; i < chapterCfgList.size(); ++i)
    {
        // The last match in list order wins, so the table is expected in ascending ID order. With
        // IDs 1, 2, 3 and a current chapter of 2, index 1 is chosen; with a current chapter of 0
        // nothing matches and the index stays -1.
        if (chapterCfgList[i]->ID <= now)
        {
            _curSelIndex = _lastSelIndex = static_cast<int>(i);
        }
    }
    // Drawn while _curSelIndex already holds the choice, so SetData puts the frame on the right
    // button at once.
    SetChapterBtnScroll();
    if (_curSelIndex >= 0)
    {
        const int index = _curSelIndex;
        // Cleared so that ChangeSelect does not take the call below for a press on the chapter
        // already selected and return early. The press cannot be refused as locked, since the loop
        // accepted only IDs up to the current chapter.
        _curSelIndex = -1;
        ChapterBtnOnClick(index, chapterCfgList[static_cast<std::size_t>(index)]);
    }
    else
    {
        // No chapter has been reached or the table is empty: the list is emptied through chapter 0
        // and the award area is hidden below.
        missionCfgs.clear();
        SetTaskScroll(0);
    }
    Show(chapterAwardObj, _curSelIndex >= 0);
}

void ILMainTaskUI::SetChapterBtnScroll()
{
    if (auto* list = group_chapter.Get())
    {
        list->SetItemCount(static_cast<int>(chapterCfgList.size()));
        list->RefreshAll();
    }
}

// Views are keyed by the address of the list's row object, so scrolling reuses the view already
// hooked to that row and only its data changes.
void ILMainTaskUI::FillChapter(dm::engine::scene::GameObject& row, int index)
{
    auto& cell = chapterBtnViewList[&row];
    if (!cell)
    {
        cell = std::make_unique<ILChapterBtnView>();
        cell->Init(row, [this](int i, const ILMIssionChapterCfg* cfg) { ChapterBtnOnClick(i, cfg); });
    }
    if (index < 0 || index >= static_cast<int>(chapterCfgList.size()))
    {
        row.SetActive(false);
        return;
    }
    row.SetActive(true);
    cell->SetData(index, *chapterCfgList[static_cast<std::size_t>(index)], _curSelIndex);
}

// A locked chapter leaves the selection and both panels untouched. Pressing the chapter already
// selected still refills its missions and award; only the frame change is skipped.
std::string ILMainTaskUI::ChapterBtnOnClick(int index, const ILMIssionChapterCfg* row)
{
    if (row == nullptr)
    {
        return {};
    }
    if (row->ID > ILMainTaskSystem::Instance()->nowChapterId())
    {
        Util::ShowAlert(Util::FormatLocalizationWord("MISSION_GROW_UI_5"));
        return "MISSION_GROW_UI_5";
    }
    ChangeSelect(index);
    SetTaskScroll(row->ID);
    RightRewardsShow(*row);
    return {};
}

// Going from index 2 to 4 lights 4, then clears 2, found through _lastSelIndex. A button without a
// row at the moment is skipped: FillChapter draws its frame from _curSelIndex when it gets one.
void ILMainTaskUI::ChangeSelect(int index)
{
    if (index == _curSelIndex)
    {
        return;
    }
    _curSelIndex = index;
    if (auto* cell = ChapterFor(index))
    {
        cell->SetSelectShow(true);
    }
    if (_lastSelIndex != -1 && _lastSelIndex != index)
    {
        if (auto* cell = ChapterFor(_lastSelIndex))
        {
            cell->SetSelectShow(false);
        }
    }
    _lastSelIndex = _curSelIndex;
}

void ILMainTaskUI::SetTaskScroll(std::int32_t chapterId)
{
    const ILMainTaskSystem& missions = *ILMainTaskSystem::Instance();
    const auto* rows = missions.GetAllGrowMissIonByChapterId(chapterId);
    // The list is copied because the sort below must not touch the system's own order, and
    // FillTask needs an order that holds until the next call. An unknown chapter gives an empty
    // list.
    missionCfgs = rows != nullptr ? *rows : std::vector<const ILGrowMissionCfg*>{};
    if (chapterId == missions.nowChapterId())
    {
        // A mission without a held record counts as claimed, so it goes last.
        const auto state = [&](const ILGrowMissionCfg* row)
        {
            const ILMissionState* held = missions.GetNowChapterTaskInfo(row->ID);
            return held != nullptr ? *held : ILMissionState{row->ID, 1, 0};
        };
        std::sort(missionCfgs.begin(), missionCfgs.end(),
                  [&](const ILGrowMissionCfg* a, const ILGrowMissionCfg* b)
                  { return MissionOrder(state(a), state(b), &GrowTarget); });
    }
    ILMissionRows::Refill(group_task.Get(), missionCfgs.size());
}

void ILMainTaskUI::FillTask(dm::engine::scene::GameObject& row, int index)
{
    // The claim callback is used only when the row gets its view for the first time; later calls
    // for the same row return the existing view.
    auto* cell = &taskViewList.For(row, [this](std::int32_t id) { TaskGetOnClick(id); });
    if (index < 0 || index >= static_cast<int>(missionCfgs.size()))
    {
        cell->SetShow(false);
        return;
    }
    const ILGrowMissionCfg& cfg = *missionCfgs[static_cast<std::size_t>(index)];
    const ILMainTaskSystem& missions = *ILMainTaskSystem::Instance();
    // Missions of other chapters show as claimed: earlier chapters are done.
    const ILMissionState* held =
        cfg.missionChapterId == missions.nowChapterId() ? missions.GetNowChapterTaskInfo(cfg.ID) : nullptr;
    cell->SetShow(true);
    cell->SetData(cfg.ID, cfg.missionDesNum, cfg.missionDesPara, cfg.missionDesKey, cfg.rewards,
                  cfg.missionType, held, false);
}

void ILMainTaskUI::RightRewardsShow(const ILMIssionChapterCfg& row)
{
    // Set first, because SetChapterAwardBtnState at the end, a later claim and the replies all
    // read the chapter from selectId.
    selectId = row.ID;
    HeroText::SetRaw(chapterText.Get(), ChapterTitle(row));
    HeroText::SetKey(chapterSecondText.Get(), row.secondaryTitle);
    HeroText::SetRaw(chapterIcon.Get(), std::to_string(row.ID));
    const bool got = ILMainTaskSystem::Instance()->ChapterAwardIsGet(row.ID);
    Show(chapterAwardGet, got);
    Show(chapterAwardBtn, !got);
    const std::size_t pairs = row.chapterRewards ? row.chapterRewards->size() : 0;
    for (std::size_t i = 0; i < conpoundList.size(); ++i)
    {
        if (!awardBound[i])
        {
            continue;
        }
        // A reward is a pair of item and count. Missing or shorter entries hide their cell: with
        // two valid pairs, cells 0 and 1 show them and cells 2 and 3 are hidden. Pairs past the
        // fourth have no cell.
        const auto* pair = i < pairs && (*row.chapterRewards)[i] && (*row.chapterRewards)[i]->size() >= 2
                               ? &*(*row.chapterRewards)[i]
                               : nullptr;
        conpoundList[i].SetShow(pair != nullptr);
        if (pair != nullptr)
        {
            conpoundList[i].ShowItem((*pair)[0], (*pair)[1], 2, true);
        }
    }
    SetChapterAwardBtnState();
}

// Kept apart from RightRewardsShow so that claiming one mission can update the button without
// redrawing the award cells. The badge also needs the award to be unclaimed, while the colour
// follows the claimable state alone.
void ILMainTaskUI::SetChapterAwardBtnState()
{
    const bool can = ILMainTaskSystem::Instance()->GetNowChapterTaskInfoIsCanGet(selectId);
    Show(chapterAwardRed, can && !ILMainTaskSystem::Instance()->ChapterAwardIsGet(selectId));
    // Grey while it cannot be claimed, yet still pressable to say why.
    if (auto* b = chapterAwardBtn.Get())
    {
        if (auto* image = b->GetGameObject().GetComponent<dm::engine::ui::Image>())
        {
            image->color = can ? kButton : kGrey;
            image->SetVerticesDirty();
        }
    }
}

std::string ILMainTaskUI::GetChapterAwardOnClick()
{
    if (!ILMainTaskSystem::Instance()->GetNowChapterTaskInfoIsCanGet(selectId))
    {
        Util::ShowAlert(Util::FormatLocalizationWord("MISSION_GROW_UI_6"));
        return "MISSION_GROW_UI_6";
    }
    // The request names the chapter selected now, but the reply reads selectId again, so if the
    // player has moved on, the right side is redrawn for the chapter on view.
    ILMainTaskMsg::SendGetGrowMissionChapterAwardRequest(
        selectId,
        [this]
        {
            if (!IsOpen())
            {
                return;
            }
            SetChapterBtnScroll();
            if (const auto* row = ILCfgMgr::GetILMIssionChapterCfg(selectId))
            {
                RightRewardsShow(*row);
            }
        });
    return {};
}

void ILMainTaskUI::TaskGetOnClick(std::int32_t missionId)
{
    ILMainTaskMsg::SendGetGrowMissionRewardRequest(missionId,
                                                   [this]
                                                   {
                                                       if (!IsOpen())
                                                       {
                                                           return;
                                                       }
                                                       // A claimed mission can change the chapter badges,
                                                       // its own place in the sorted list and whether the
                                                       // chapter award is ready, so these three are
                                                       // redrawn. The list comes from selectId, not from
                                                       // the mission's chapter.
                                                       SetChapterBtnScroll();
                                                       SetTaskScroll(selectId);
                                                       SetChapterAwardBtnState();
                                                   });
}

// Null when the list is not bound, has no row for the index, or the row was never filled; callers
// must check.
ILChapterBtnView* ILMainTaskUI::ChapterFor(int index)
{
    auto* list = group_chapter.Get();
    dm::engine::scene::GameObject* row = list != nullptr ? list->RowFor(index) : nullptr;
    const auto found = row != nullptr ? chapterBtnViewList.find(row) : chapterBtnViewList.end();
    return found != chapterBtnViewList.end() ? found->second.get() : nullptr;
}

void ILMainTaskUI::Destroy()
{
    // Cells are cleaned up before the map is cleared, because their button hooks are bound to the
    // view objects that clearing destroys.
    for (auto& cell : conpoundList)
    {
        cell.Cleanup();
    }
    taskViewList.Cleanup();
    for (auto& [row, cell] : chapterBtnViewList)
    {
        cell->Cleanup();
    }
    chapterBtnViewList.clear();
    missionCfgs.clear();
    chapterCfgList.clear();
    ILHookedWindow::Destroy();
}

}  // namespace Quillmere::UI
