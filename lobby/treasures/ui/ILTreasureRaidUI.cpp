/*
 * Shows the treasure raid (boss, damage records, fights left, refresh countdown and reward
 * thresholds) and, after a fight, the result dialog. The raid window reads its numbers from
 * ILTreasureRaidSystem: Enter draws them once, two events redraw the damage and fight texts, and
 * Tick keeps the countdown going. Reward lines are filled by a list callback, with one view kept
 * per line object and reused for other indexes. That filling relies on the thresholds being sorted
 * and on the current index being set before the list refreshes. Hiding the result dialog is what
 * leaves the battle.
 */
#include "lobby/treasures/ui/ILTreasureRaidUI.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/time/TimeTool.h"
#include "core/time/UtilDates.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/GlobleDefine.h"
#include "core/util/KernoExt.h"
#include "core/util/MonoUtils.h"
#include "core/util/UtilText.h"

#include "ui/system/UtilWindows.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/sound/ILSoundMgr.h"
#include "lobby/base/tool/ILUtil.h"
#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/base/window/EventHooks.h"
#include "lobby/base/window/HallFreeze.h"
#include "lobby/base/window/WindowCalls.h"
#include "lobby/heroes/ILPowerupSystem.h"
#include "lobby/treasures/ILTreasureRaidMsg.h"
#include "lobby/treasures/ILTreasureRaidSystem.h"
#include "lobby/treasures/wiring/ILTreasureRaidBattle.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/lobby/tables/ILRecords.h"

#include <algorithm>
#include <any>

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;

namespace
{

/// The shared item cell, made once per reward under a line's "rewards".
constexpr std::string_view kItemCell = "Common/ILCompoundItemView";
/// A reward cell's width in the line, and its scale there.
constexpr float kRewardCellW = 96.0f;
// The scale changes the cell's drawn size only; the spacing between cells comes from the width
// above.
constexpr float kRewardCellScale = 0.5f;
/// The result's sound as it opens.
constexpr int kResultSound = 53;

// A negative count is shown and treated as 0, so the text and the click checks agree.
std::int32_t FightsLeft()
{
    return std::max(0, ILTreasureRaidSystem::Instance()->GetFightNum());
}

}  // namespace

// Prepares what lasts for the window's lifetime: scene, boss view and sorted thresholds. If
// binding fails it stops early, which leaves monsterview null and rewards empty; the later methods
// test for both.
void ILTreasureRaidUI::Init(BaseWindowPtr win)
{
    if (InitBound<ILTreasureRaidUINodes>(win, *this) == nullptr)
    {
        return;
    }
    // The raid's scene stands behind the boss panel's title, shown while the window is; the boss stands
    // on its role slot and a drag over the drag area turns it.
    if (bossPanel)
    {
        if (auto* scene = WindowText::Instantiate(kSceneEnv, bossPanel.Get()))
        {
            // Earlier siblings are drawn first, so the first place puts the scene behind the rest
            // of the panel. It stays inactive until Appeared.
            scene->GetTransform().SetAsFirstSibling();
            scene->SetActive(false);
            sceneTransform_ = scene;
            sceneRoleSlot_ = ExtensionUtil::FindGo(scene->GetTransform(), "RoleSlot");
        }
        else
        {
            BDebug::LogWarning("ILTreasureRaidUI: no scene \"" + std::string(kSceneEnv) +
                               "\"; the boss stands in no scene");
        }
    }
    monsterview = std::make_shared<ILMonsterModelView>();
    monsterview->Init(sceneRoleSlot_.Get());
    // The drag handler gets a weak pointer, so it does not keep the boss view alive after Destroy
    // lets go of it.
    TurnOnDrag(btn_drag.Get(), std::weak_ptr<ILMonsterModelView>(monsterview));
    rewards = Thresholds();
}

// Not part of OnSubscribe, so Enter and Hiding must call it themselves. Destroy calls it with
// false as well, for a window torn down without being hidden.
void ILTreasureRaidUI::Clicks(bool on)
{
    HookClicks({{btn_battle.Get(), Click::Bind<&ILTreasureRaidUI::OnClickBattle>(this)},
                {btn_mopping.Get(), Click::Bind<&ILTreasureRaidUI::OnClickMopUp>(this)},
                {btn_get_mopping_num.Get(), Click::Bind<&ILTreasureRaidUI::OnClickBuyNum>(this)}},
               on);
}

void ILTreasureRaidUI::OnSubscribe(bool on)
{
    const std::pair<std::string_view, Handler> subscriptions[] = {
        {RaidEvents::UPDATE_TREASURE_RAID_DATA, Handler::Bind<&ILTreasureRaidUI::SetBattleDamage>(this)},
        {RaidEvents::UPDATE_TREASURE_ZONE_FIGHT_NUM, Handler::Bind<&ILTreasureRaidUI::SetBattleNum>(this)}};
    HookEvents(subscriptions, on);
}

// Clicks are hooked and the hall is frozen before the data is drawn. SetUI shows the values at
// hand; newer ones come through the two subscribed events.
void ILTreasureRaidUI::Enter()
{
    ILHookedWindow::Enter();
    Clicks(true);
    // The hall does not tick or redraw under the raid window.
    HallFreeze::Apply();
    ILTreasureRaidSystem::Instance()->RefreshIfStale();
    SetUI();
}

// Sorts its own vector by damage, lowest first; ReachedIndex and RangeText both depend on that
// order. Rows with equal damage keep their table order.
std::vector<const ILTreasureRaidRewardCfg*> ILTreasureRaidUI::Thresholds()
{
    std::vector<const ILTreasureRaidRewardCfg*> rows = ILCfgMgr::GetILTreasureRaidRewardCfgList();
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto* a, const auto* b) { return a->damage < b->damage; });
    return rows;
}

// Gives the last row whose damage the best result meets. With thresholds 0, 100 and 500, a best of
// 250 gives index 1, and exactly 500 gives 2. An empty list or a best below the first threshold
// gives 0.
std::size_t ILTreasureRaidUI::ReachedIndex(const std::vector<const ILTreasureRaidRewardCfg*>& rows,
                                           std::int64_t best)
{
    std::size_t reached = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        if (best >= rows[i]->damage)
        {
            reached = i;
        }
    }
    return reached;
}

std::int32_t ILTreasureRaidUI::FirstLine(std::size_t reached)
{
    return std::max<std::int32_t>(0, static_cast<std::int32_t>(reached) - 2);
}

// Each range ends one below the next threshold: with rows at 100 and 500, index 0 covers 100 to
// 499, and index 1, the last, has an open end. The index must be valid, as it is not checked here.
std::string ILTreasureRaidUI::RangeText(const std::vector<const ILTreasureRaidRewardCfg*>& rows,
                                        std::size_t index)
{
    std::string text = Util::GetTextNumberLongKMBT(rows[index]->damage) + " - ";
    if (index + 1 < rows.size())
    {
        text += Util::GetTextNumberLongKMBT(rows[index + 1]->damage - 1);
    }
    return text;
}

// Picks the monster to stand in the scene from the configured groups. It returns 0 when the
// constant is absent or no id resolves, and SetUI then sets no model.
std::int32_t ILTreasureRaidUI::BossMonster()
{
    std::int32_t choice = 0;
    const auto& all = ILConstCfg::TreasureRaidMonster();
    if (!all)
    {
        return 0;
    }
    const auto& groups = *all;
    for (std::size_t g = 0; g < groups.size(); ++g)
    {
        if (!groups[g])
        {
            continue;  // a null group holds no monster
        }
        const auto& ids = *groups[g];
        for (std::size_t i = 0; i < ids.size(); ++i)
        {
            // The configured ids are map ids, so it takes two lookups to reach the monster. If
            // either row is missing, the id is skipped.
            const ILMonsterMapCfg* map = ILCfgMgr::GetILMonsterMapCfg(ids[i]);
            const ILMonsterCfg* monster =
                map != nullptr ? ILCfgMgr::GetILMonsterCfg(map->monsterId) : nullptr;
            if (monster == nullptr)
            {
                continue;
            }
            if (monster->monsterType == 2)
            {
                choice = monster->ID;
                break;
            }
            if (g + 1 == groups.size() && i + 1 == ids.size())
            {
                choice = monster->ID;
            }
        }
    }
    return choice;
}

void ILTreasureRaidUI::SetUI()
{
    Quillmere::Core::EventData none;
    // No real second is -1, so the call below writes the countdown even if the same second was
    // already shown before the window was left.
    shownSecond_ = -1;
    SecondTickHandler();
    // The event handlers double as plain draw functions; they ignore their argument, so an empty
    // one will do.
    SetBattleNum(none);
    SetBattleDamage(none);
    SetRewardGroup();
    if (const std::int32_t boss = BossMonster(); boss > 0 && monsterview)
    {
        monsterview->SetModel(boss);
    }
}

void ILTreasureRaidUI::SetRewardGroup()
{
    // Must come before RefreshAll, because the fill callback compares each line's index with it to
    // mark the current one.
    curdamageindex = ReachedIndex(rewards, ILTreasureRaidSystem::Instance()->GetHistoryMaxDamage());
    auto* list = group_layout.Get();
    if (list == nullptr)
    {
        return;
    }
    // The callback is set once and captures this; it reads rewards and curdamageindex when it
    // runs, so it need not be replaced on a later entry. It is in place before the item count is
    // set.
    if (!initList_)
    {
        list->updateContent = [this](dm::engine::scene::GameObject& line, int index)
        { OnGetItemByIndex(line, index); };
        initList_ = true;
    }
    list->SetItemCount(static_cast<int>(rewards.size()));
    // Refreshes the lines even when the count is unchanged, since the marked line may be a
    // different one.
    list->RefreshAll();
    list->JumpTo(FirstLine(curdamageindex));
}

// Fills one line for the given index. An index outside the thresholds hides the line instead, so
// SetContent can rely on a valid index.
void ILTreasureRaidUI::OnGetItemByIndex(dm::engine::scene::GameObject& line, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= rewards.size())
    {
        line.SetActive(false);
        return;
    }
    // Views are keyed by the line object, not by the index, because a line may be filled again for
    // another index. The map entry starts out null and is filled on first use.
    auto& view = rewardViews[&line];
    if (!view)
    {
        view = std::make_unique<ILTreasureRaidRewardPreView>();
        view->Init(line);
    }
    view->SetContent(rewards, index, static_cast<std::size_t>(index) == curdamageindex);
}

// Finds the cells of the line that currently shows the given index. When there is no list, row or
// view, it returns a reference to a shared empty vector, so the caller always gets a valid
// reference.
const std::vector<std::unique_ptr<ILCompoundItemView>>& ILTreasureRaidUI::RewardCells(std::size_t line) const
{
    static const std::vector<std::unique_ptr<ILCompoundItemView>> none;
    auto* list = group_layout.Get();
    auto* row = list != nullptr ? list->RowFor(static_cast<int>(line)) : nullptr;
    const auto it = rewardViews.find(row);
    return row != nullptr && it != rewardViews.end() ? it->second->Cells() : none;
}

void ILTreasureRaidUI::SetBattleNum(Quillmere::Core::EventData& /*data*/)
{
    WindowText::SetRaw(txt_mopping_num.Get(), std::to_string(FightsLeft()));
}

void ILTreasureRaidUI::SetBattleDamage(Quillmere::Core::EventData& /*data*/)
{
    auto raid = ILTreasureRaidSystem::Instance();
    WindowText::SetRaw(txt_history_MaxDamage.Get(), Util::GetTextNumberLongKMBT(raid->GetHistoryMaxDamage()));
    WindowText::SetRaw(txt_last_Damage.Get(), Util::GetTextNumberLongKMBT(raid->GetLastDamage()));
}

// Runs on each tick but rewrites the text only when the whole second changes: 5000 and 5999 ms
// both give 5, and 6000 ms gives 6.
void ILTreasureRaidUI::SecondTickHandler()
{
    const std::int64_t now = Drakmoor2::Tools::TimeTool::ServerMillisec();
    if (now / 1000 == shownSecond_)
    {
        return;
    }
    shownSecond_ = now / 1000;
    // Held at 0 once the refresh time has passed, so no negative time is shown.
    const std::int64_t left =
        std::max<std::int64_t>(0, ILTreasureRaidSystem::Instance()->GetNextRefreshTime() - now);
    WindowText::SetRaw(txt_backtime.Get(),
                       WindowText::Param("COPY_TREASURE_07", Util::ConvertMillTimeToHours(left)));
}

void ILTreasureRaidUI::Tick()
{
    ILActivity::Tick();
    SecondTickHandler();
}

// Both checks come before the request, since the request is what spends a fight. The window stays
// open until the request's callback closes it.
void ILTreasureRaidUI::OnClickBattle()
{
    if (FightsLeft() < 1)
    {
        Util::ShowAlert(Util::FormatLocalizationWord("ERROR_21"), Quillmere::Define::AlertType::Top);
        return;
    }
    if (!ILTreasureRaidBattle::HasStarter())
    {
        // Without a battle to enter, a fight would be spent for nothing.
        Util::ShowAlert(Util::FormatLocalizationWord("RAID_NO_BATTLE"), Quillmere::Define::AlertType::Top);
        return;
    }
    ILTreasureRaidMsg::GetTreasureZoneFightRequest(
        [] { WindowManager::CloseWindow(std::string(UINAME), WindowType::Window, true); });
}

// Needs a fight left just as a battle does, but no battle starter, because no battle is entered.
// The handlers for the raid events draw the new numbers.
void ILTreasureRaidUI::OnClickMopUp()
{
    if (FightsLeft() < 1)
    {
        Util::ShowAlert(Util::FormatLocalizationWord("ERROR_21"), Quillmere::Define::AlertType::Top);
        return;
    }
    ILTreasureRaidMsg::SendTreasureZoneMopUpRequest();
}

void ILTreasureRaidUI::OnClickBuyNum()
{
    // The purchase dialog shows the price and the purchases left, and buys through the raid's request.
    WindowCalls::OpenDialog(kExchangeDescribeUI, "SetUI", {std::any(kExchangeRaidFight)});
}

// The scene becomes visible here and not in Enter, and Hiding switches it off again.
void ILTreasureRaidUI::Appeared()
{
    ILActivity::Appeared();
    MonoUtils::SetActive(sceneTransform_.Get(), true);
}

void ILTreasureRaidUI::Hiding()
{
    Clicks(false);
    MonoUtils::SetActive(sceneTransform_.Get(), false);
    if (monsterview)
    {
        // Gives back the model but keeps the view, so the next Enter can set the boss again
        // through SetUI.
        monsterview->RecycleModel();
    }
    ILHookedWindow::Hiding();
}

// Each line view cleans up its cells before the map frees it. Resetting monsterview drops this
// window's hold on it, and the drag handler has just a weak one.
void ILTreasureRaidUI::Destroy()
{
    Clicks(false);
    rewards.clear();
    for (auto& [line, view] : rewardViews)
    {
        view->Cleanup();
    }
    rewardViews.clear();
    if (monsterview)
    {
        monsterview->Cleanup();
        monsterview.reset();
    }
    ILHookedWindow::Destroy();
}

void ILTreasureRaidRewardPreView::Init(dm::engine::scene::GameObject& line)
{
    BindLayout(&line);
    // The template only marks where the cells go.
    MonoUtils::SetActive(temp.Get(), false);
}

// Fills the line and reuses the cells it already has. After a row with 5 rewards, one with 3 shows
// cells 0 to 2 and hides 3 and 4. A row without a reward list hides them all.
void ILTreasureRaidRewardPreView::SetContent(const std::vector<const ILTreasureRaidRewardCfg*>& rows,
                                             std::int32_t index, bool isCurrent)
{
    const ILTreasureRaidRewardCfg& row = *rows[static_cast<std::size_t>(index)];
    WindowText::SetRaw(txt.Get(), ILTreasureRaidUI::RangeText(rows, static_cast<std::size_t>(index)));
    const std::size_t wanted = row.rewardShow ? row.rewardShow->size() : 0;
    std::size_t used = 0;
    for (; used < wanted && reward_group; ++used)
    {
        // A cell is made only when this line has never needed that many. As used grows one at a
        // time, the new cell always lands at index used.
        if (used == itemviews.size())
        {
            // The template marks the cell's place; the cell itself comes from the shared cell panel.
            auto* made = WindowText::Instantiate(kItemCell, reward_group.Get());
            if (made == nullptr)
            {
                // Leaves used at the number of cells filled so far, so the line shows those and
                // the loop below hides nothing that was just filled.
                break;
            }
            if (auto* rect = made->GetComponent<dm::engine::ui::RectTransform>())
            {
                // Closed up to the left of the line's reward area.
                rect->anchorMin = {0.0f, 0.5f};
                rect->anchorMax = {0.0f, 0.5f};
                // The position is the cell's centre: 48 for the first, then 144 and 240, one cell
                // width apart.
                rect->anchoredPosition = {kRewardCellW / 2.0f + kRewardCellW * static_cast<float>(used),
                                          0.0f};
            }
            made->GetTransform().SetLocalScale({kRewardCellScale, kRewardCellScale, 1.0f});
            auto view = std::make_unique<ILCompoundItemView>();
            view->Init(*made);
            itemviews.push_back(std::move(view));
        }
        itemviews[used]->ShowItem((*row.rewardShow)[used], 0,
                                  static_cast<std::int32_t>(ILCompoundItemViewShowType::HideDebrisProgress),
                                  true);
        itemviews[used]->SetShow(true);
    }
    for (std::size_t k = used; k < itemviews.size(); ++k)
    {
        itemviews[k]->SetShow(false);
    }
    MonoUtils::SetActive(bestBg.Get(), isCurrent);
}

// Blanks the bound node references by assigning an empty layout to that base part, then cleans and
// removes the cells from the back. The base cleanup comes last.
void ILTreasureRaidRewardPreView::Cleanup()
{
    static_cast<TreasureRaidRewardLineNodes&>(*this) = {};
    while (!itemviews.empty())
    {
        itemviews.back()->Cleanup();
        itemviews.pop_back();
    }
    ILObject::Cleanup();
}

void ILTreasureRaidResultUI::Init(BaseWindowPtr win)
{
    InitBound<ILTreasureRaidResultUINodes>(win, *this);
    MonoUtils::SetActive(skillg.Get(), false);
}

// Clears leaving_ so that a dialog shown again can leave the next battle too.
void ILTreasureRaidResultUI::Enter()
{
    ILDialog::Enter();
    leaving_ = false;
    Quillmere::Core::ILSoundMgr::PlaySound(kResultSound);
    HookClicks({{okBtn.Get(), Click::Bind<&ILTreasureRaidResultUI::OkOnClick>(this)}}, true);
}

// Gives the item only when there is exactly one drop, of drop type 0, whose config has the skill
// type. Two skill items therefore go to the ordinary list. The size test also guards front()
// against an empty vector.
const ILItemCfg* ILTreasureRaidResultUI::SkillItemOf(const std::vector<ILDropData>& drops)
{
    if (drops.size() != 1 || drops.front().dropType != 0)
    {
        return nullptr;
    }
    const ILItemCfg* item = ILCfgMgr::GetILItemCfg(drops.front().itemId);
    return item != nullptr && item->type == ILConstCfg::skillType() ? item : nullptr;
}

const ILSkillSeriesCfg* ILTreasureRaidResultUI::SkillOf(const std::vector<ILDropData>& drops)
{
    const ILItemCfg* item = SkillItemOf(drops);
    return item != nullptr ? ILCfgMgr::GetILSkillSeriesCfg(item->linkId) : nullptr;
}

// Shows either the skill panel or the reward list and switches the other off, so a reused dialog
// does not show both.
void ILTreasureRaidResultUI::SetUI(const std::vector<ILDropData>& drops, std::int64_t dealt)
{
    // Kept as a copy, because the list callback reads the drops when it fills a line, possibly
    // after the caller's vector is gone.
    _droplist = drops;
    WindowText::SetRaw(txt_damage.Get(), Util::GetTextNumberLongKMBT(dealt));
    auto* list = group_layout.Get();
    if (const ILItemCfg* skill = SkillItemOf(drops))
    {
        // One skill item: its skill, named and described, in place of the list.
        MonoUtils::SetActive(skillg.Get(), true);
        SetPowerupView(*skill);
        if (list != nullptr)
        {
            list->GetGameObject().SetActive(false);
        }
        return;
    }
    MonoUtils::SetActive(skillg.Get(), false);
    // Rounds up to whole lines. If GROUPCELLCOUNT were 5, then 7 drops would give (7 + 4) / 5 = 2
    // lines; no drops give 0.
    groupCount = static_cast<std::int32_t>((drops.size() + GROUPCELLCOUNT - 1) / GROUPCELLCOUNT);
    if (list == nullptr)
    {
        return;
    }
    list->GetGameObject().SetActive(true);
    if (!initList_)
    {
        list->columns = 1;
        list->updateContent = [this](dm::engine::scene::GameObject& line, int index)
        { OnGetItemByIndex(line, index); };
        initList_ = true;
    }
    list->SetItemCount(groupCount);
    list->RefreshAll();
    list->JumpTo(0);
}

void ILTreasureRaidResultUI::SetPowerupView(const ILItemCfg& item)
{
    using Quillmere::Define::GlobleDefine;
    const ILSkillSeriesCfg* series = ILCfgMgr::GetILSkillSeriesCfg(item.linkId);
    if (series == nullptr)
    {
        return;
    }
    if (auto* frame = skillframe.Get())
    {
        KernoExt::SetSprite(*frame, std::string(GlobleDefine::GetSkillBG(series->skillColor)));
        // The tips are registered for the item's id, while the name, icon and colours come from
        // the skill series it links to.
        Quillmere::Tool::ILUtil::RegisterTips(frame->GetGameObject(), item.ID);
    }
    if (auto* icon = skillicon.Get())
    {
        KernoExt::SetSprite(*icon, series->icon);
    }
    if (auto* bg = skillnamebg.Get())
    {
        bg->color = GlobleDefine::GetSkillColor(series->skillColor);
        // The colour is written straight to the field, so the graphic must be told to rebuild
        // before the new colour is drawn.
        bg->SetVerticesDirty();
    }
    WindowText::SetKey(skillname.Get(), series->nameKey);
    WindowText::SetRaw(skilldesp.Get(), ILPowerupSystem::PowerupDescribe(*series, 1));
}

// The view is made on first use for each line object. A line beyond groupCount is switched off,
// and the index tells SetReward which group of GROUPCELLCOUNT drops to show.
void ILTreasureRaidResultUI::OnGetItemByIndex(dm::engine::scene::GameObject& line, int index)
{
    auto& view = rewardGroupViews[&line];
    if (!view)
    {
        view = std::make_unique<ILCompoundItemGroupView>();
        view->Init(line);
    }
    line.SetActive(index >= 0 && index < groupCount);
    view->SetReward(_droplist, index, GROUPCELLCOUNT);
}

bool ILTreasureRaidResultUI::SkillShown() const
{
    return skillg && skillg->ActiveSelf();
}

void ILTreasureRaidResultUI::Open(const std::vector<ILDropData>& drops, std::int64_t dealt)
{
    WindowManager::OpenDialog(
        std::string(UINAME),
        [drops, dealt](BaseWindow& record)
        {
            if (auto dialog = std::dynamic_pointer_cast<ILTreasureRaidResultUI>(record.ILWin))
            {
                dialog->SetUI(drops, dealt);
            }
        });
}

// Does not leave the battle itself; Hiding does that, so closing the dialog another way has the
// same effect.
void ILTreasureRaidResultUI::OkOnClick()
{
    WindowManager::CloseDialog(std::string(UINAME), false);
}

void ILTreasureRaidResultUI::Hiding()
{
    HookClicks({{okBtn.Get(), Click::Bind<&ILTreasureRaidResultUI::OkOnClick>(this)}}, false);
    ILDialog::Hiding();
    // Closing the result leaves the battle, once.
    if (!leaving_)
    {
        // Set before the call, so that if leaving the battle hides this dialog again, Leave is not
        // called a second time.
        leaving_ = true;
        ILTreasureRaidBattle::Leave();
    }
}

// Cleans the line views first, then blanks the bound nodes, and leaves the base teardown for last.
void ILTreasureRaidResultUI::Destroy()
{
    for (auto& [line, view] : rewardGroupViews)
    {
        view->Cleanup();
    }
    rewardGroupViews.clear();
    static_cast<ILTreasureRaidResultUINodes&>(*this) = {};
    ILDialog::Destroy();
}

}  // namespace Quillmere::UI
