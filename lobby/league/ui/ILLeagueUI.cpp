/*
 * Runs the league window: a horizontal road of reward cells, a sliding list of dans and the
 * compact progress widget. SetUI copies the reward rows from the league system, creates missing
 * cells, fills them and scrolls to the reward of interest; Enter and Refresh both go through it.
 * Claims leave as requests and change nothing here; the reply updates the league system, whose
 * event brings OnClaimed back to redraw the road and the widget. The dan panel moves by a tween
 * keyed to danSlide_, which has to be stopped before the panel is placed by hand or destroyed.
 */
#include "lobby/league/ui/ILLeagueUI.h"

#include "engine/loop/TweenManager.h"
#include "engine/module/ModuleDomain.h"
#include "engine/scene/Transform.h"

#include "core/events/EventManager.h"
#include "core/pools/SceneWorld.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"
#include "core/util/MonoUtils.h"
#include "core/util/StringExt.h"
#include "core/util/UtilText.h"

#include "ui/system/UtilWindows.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/tool/ILUtil.h"
#include "lobby/base/tool/ILWindowEffects.h"
#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/base/window/EventHooks.h"
#include "lobby/base/window/HallFreeze.h"
#include "lobby/league/ILLeagueMsg.h"
#include "lobby/league/ILLeagueSystem.h"
#include "lobby/league/ui/ILLeagueOpenUI.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILRecords.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;

namespace
{

constexpr std::string_view kRoadCell = "League/ILTrophyRewardCellView";
constexpr std::string_view kDanCell = "League/ILLeagueDanView";
constexpr std::string_view kClaimed = "RECEIVE_LEAGUE_TROPHY_REWARD";
constexpr std::int32_t kHideDebrisProgress = 2;
constexpr float kDanClosedX = -70.0f;
constexpr float kDanOpenX = 493.0f;

}  // namespace

// ---- trophy-road cell

void ILTrophyRewardCellView::Init(dm::engine::scene::GameObject& item)
{
    auto& t = item.GetTransform();
    if (const auto* rect = item.GetComponent<dm::engine::ui::RectTransform>())
    {
        // SetProgress needs the cell's width: half of it is the marker's reach to either side.
        progress_lenght = rect->sizeDelta.x;
    }
    if (auto* cell = ExtensionUtil::FindGo(t, "panel/ILCompoundItemView"))
    {
        compundView = std::make_unique<ILCompoundItemView>();
        compundView->Init(*cell);
    }
    BindLayout(&item);
    can_get_anim = ExtensionUtil::FindComponent<PanelAnimation>(t, "panel");
    normal_platform_effect = ExtensionUtil::FindComponent<Quillmere::Tool::ParticlePlayData>(
        t, "panel/can_get/Effect_UI_LeagueMatch");
    if (dan_panel)
    {
        dan_icon.Init(*dan_panel);
    }
    // The flag keeps a repeated Init from adding the click twice and tells Cleanup whether there
    // is one to remove.
    if (can_get_btn && !hooked_)
    {
        ExtensionUtil::AddClickEvent(can_get_btn.Get(), Click::Bind<&ILTrophyRewardCellView::OnClaim>(this));
        hooked_ = true;
    }
}

void ILTrophyRewardCellView::SetContent(const ILTrophyRewardCfg& row, int order)
{
    const ILLeagueSystem& league = *ILLeagueSystem::Instance();
    cur_table = &row;
    order_ = order;
    // Cells are filled again on each refresh, so an effect from the earlier state ends here and
    // SetState restarts it if it is still due.
    ILWindowEffects::Stop(normal_platform_effect.Get());
    // The first row gets a null pre_table, and the last row gets itself as suf_table; SetProgress
    // tells the ends of the road by this.
    pre_table = league.GetPreTrophyRewardCfg(row.ID);
    suf_table = league.GetSufTrophyRewardCfg(row.ID);
    WindowText::SetRaw(trophy_value_txt.Get(), std::to_string(row.trophy));
    // Only an exact match counts, so the dan badge appears on rows whose trophy value is where a
    // dan begins.
    const ILLeagueLevelCfg* dan = league.GetLevelCfgByBeginMedal(row.trophy);
    MonoUtils::SetActive(dan_panel.Get(), dan != nullptr);
    if (dan != nullptr)
    {
        dan_icon.SetIcon(*dan);
    }
    SetReward();
    SetState();
    SetProgress();
}

void ILTrophyRewardCellView::SetReward()
{
    const auto items = cur_table->rewardItem.value_or(std::vector<int>{});
    const auto nums = cur_table->rewardItemNum.value_or(std::vector<int>{});
    const ILItemCfg* item = items.empty() ? nullptr : ILCfgMgr::GetILItemCfg(items.front());
    // A row without a known item leaves the item view and its text untouched.
    if (item == nullptr)
    {
        return;
    }
    if (compundView)
    {
        compundView->ShowItem(item->ID, 0, kHideDebrisProgress, false);
        compundView->SetShow(true);
        if (auto* go = compundView->GetTransform())
        {
            Quillmere::Tool::ILUtil::RegisterTips(*go, item->ID);
        }
    }
    WindowText::SetRaw(reward_name.Get(), "x" + Util::GetTextNumberLongKMBT(nums.empty() ? 0 : nums.front()));
}

void ILTrophyRewardCellView::SetState()
{
    const ILLeagueSystem& league = *ILLeagueSystem::Instance();
    // Claimed is asked first, since CanGetTrophyReward also says no to a claimed reward and would
    // make it look out of reach.
    state = league.IsGotTrophyReward(cur_table->ID) ? State::got
            : league.CanGetTrophyReward(*cur_table) ? State::can_get
                                                    : State::none;
    MonoUtils::SetActive(can_get_panel.Get(), state == State::can_get);
    MonoUtils::SetActive(got_panel.Get(), state == State::got);
    auto* anim = can_get_anim.Get();
    if (state == State::can_get)
    {
        ILWindowEffects::Play(normal_platform_effect.Get(), nullptr, order_);
        // An animation already running goes on without a jump back to its start.
        if (anim != nullptr && !anim->IsPlaying())
        {
            anim->Play();
        }
    }
    else
    {
        ILWindowEffects::Stop(normal_platform_effect.Get());
        if (anim != nullptr)
        {
            anim->Stop();
        }
    }
}

void ILTrophyRewardCellView::SetProgress()
{
    // The cell covers the road from the midpoint before its reward to the midpoint after it. Take
    // rewards at 100, 200 and 400 and 175 trophies: in the middle cell a is 50, front is (75 - 50)
    // / 50 = 0.5, back is 0, and the bounds are 150 and 300. At 300 the marker passes to the next
    // cell, whose lower bound is 300.
    const std::int32_t t = ILLeagueSystem::Instance()->trophy;
    const std::int32_t v = cur_table->trophy;
    const float half = progress_lenght / 2.0f;
    MonoUtils::SetActive(first_zero_line.Get(), pre_table == nullptr);
    std::int32_t lower = 0;
    float front = 0.0f;
    if (pre_table != nullptr)
    {
        const float a = static_cast<float>(v - pre_table->trophy) / 2.0f;
        // Rewards with the same value leave no gap to divide by, so the half counts as full.
        front = a > 0.0f ? std::clamp((static_cast<float>(t - pre_table->trophy) - a) / a, 0.0f, 1.0f) : 1.0f;
        lower = v - static_cast<std::int32_t>(std::trunc(a));
    }
    else
    {
        // The first cell has no midpoint before it and fills from 0: 20 of 50 trophies give 0.4.
        front = v > 0 ? std::clamp(static_cast<float>(t) / static_cast<float>(v), 0.0f, 1.0f) : 1.0f;
    }
    std::int32_t upper = v;
    float back = 0.0f;
    if (suf_table != nullptr && suf_table != cur_table)
    {
        const float b = static_cast<float>(suf_table->trophy - v) / 2.0f;
        back = b > 0.0f ? std::clamp(static_cast<float>(t - v) / b, 0.0f, 1.0f) : 1.0f;
        upper = v + static_cast<std::int32_t>(std::trunc(b));
    }
    else
    {
        // The last cell has nothing ahead to measure, so its back half is empty or full. With
        // upper left at v, its marker shows only below the reward's own value.
        back = t > v ? 1.0f : 0.0f;
    }
    if (front_progress)
    {
        front_progress->fillAmount = front;
    }
    if (back_progress)
    {
        back_progress->fillAmount = back;
    }
    MonoUtils::SetActive(obj_light.Get(), t >= v);
    MonoUtils::SetActive(obj_dark.Get(), t < v);
    const bool marker = lower <= t && t < upper;
    MonoUtils::SetActive(role_trophy.Get(), marker);
    if (marker && role_trophy)
    {
        WindowText::SetRaw(role_trophy_txt.Get(), std::to_string(t));
        // Offset from the reward's own value, which is x = 0: 175 between 150 and 200 is half way
        // through the front half and gives -half / 2. When t is over v, the marker test has made
        // upper larger than v, so neither division meets a zero.
        const float x = t > v ? static_cast<float>(t - v) / static_cast<float>(upper - v) * half
                        : v > lower
                            ? static_cast<float>(t - lower) / static_cast<float>(v - lower) * half - half
                            : 0.0f;
        role_trophy->anchoredPosition.x = x;
    }
}

void ILTrophyRewardCellView::OnClaim()
{
    // No row is set before the first SetContent or after Cleanup. The cell's state stays as it is
    // until the reply's event redraws it.
    if (cur_table != nullptr)
    {
        ILLeagueMsg::GetTrophyReward(cur_table->ID);
    }
}

void ILTrophyRewardCellView::Cleanup()
{
    if (hooked_ && can_get_btn)
    {
        // Removal needs the same method and object as the hook made in Init.
        ExtensionUtil::RemoveClickEvent(can_get_btn.Get(),
                                        Click::Bind<&ILTrophyRewardCellView::OnClaim>(this));
    }
    hooked_ = false;
    if (auto* anim = can_get_anim.Get())
    {
        anim->Stop();
    }
    dan_icon.Cleanup();
    if (compundView)
    {
        compundView->Cleanup();
        compundView.reset();
    }
    cur_table = pre_table = suf_table = nullptr;
}

// ---- dan cell

void ILLeagueDanView::Init(dm::engine::scene::GameObject& item)
{
    auto& t = item.GetTransform();
    bg = ExtensionUtil::GetComponent<dm::engine::ui::Image>(t, "bg");
    if (auto* badge = ExtensionUtil::FindGo(t, "UIRankIcon"))
    {
        league_icon.Init(*badge);
    }
    BindLayout(&item);
}

void ILLeagueDanView::SetContent(const ILLeagueLevelCfg& row)
{
    const bool current = row.ID == ILLeagueSystem::Instance()->dan;
    if (bg)
    {
        KernoExt::SetSprite(*bg, current ? "league_dan_bg" : "league_dan_bg_1");
        // Without the art the current dan still stands out.
        bg->color = current ? dm::engine::scene::Color{0.9f, 0.7f, 0.2f, 1.0f}
                            : dm::engine::scene::Color{0.2f, 0.27f, 0.38f, 1.0f};
    }
    WindowText::SetKey(league_name_txt.Get(), row.nameKey);
    WindowText::SetRaw(league_trophy_txt.Get(), std::to_string(row.beginMedal));
    league_icon.SetIcon(row);
}

void ILLeagueDanView::Cleanup()
{
    league_icon.Cleanup();
}

// ---- the window

void ILLeagueUI::Init(BaseWindowPtr win)
{
    auto* body = InitBound<ILLeagueUINodes>(win, *this);
    // Without a bound body there are no nodes to look up, and lcfglist stays empty.
    if (body == nullptr)
    {
        return;
    }
    auto& t = *body;
    if (auto* badge = ExtensionUtil::FindGo(t, "UIRankIcon"))
    {
        league_icon.Init(*badge);
    }
    if (auto* widget = ExtensionUtil::FindGo(t, "ILLeagueRankView"))
    {
        rankView_.Init(*widget);
    }
    transf_dan_open_tween =
        ExtensionUtil::GetComponent<dm::engine::ui::RectTransform>(t, "danPanel/open/panel");
    lcfglist = ILCfgMgr::GetILLeagueLevelCfgList();
    // Highest dan first, the reverse of the league system's own list; OpenDanPanel has to turn the
    // index round for this.
    std::sort(lcfglist.begin(), lcfglist.end(),
              [](const ILLeagueLevelCfg* a, const ILLeagueLevelCfg* b)
              { return a->beginMedal > b->beginMedal; });
}

void ILLeagueUI::OnSubscribe(bool on)
{
    HookClicks({{btn_dan_open.Get(), Click::Bind<&ILLeagueUI::OpenDanPanel>(this)},
                {btn_dan_close.Get(), Click::Bind<&ILLeagueUI::CloseDanPanel>(this)},
                {btn_get_all.Get(), Click::Bind<&ILLeagueUI::OnClickGetAllReward>(this)}},
               on);
    // The badge opens the season popup.
    const auto season = Click::Bind<&ILLeagueUI::OpenSeason>(this);
    if (auto* badge = leagueBadge_.Get(); badge != nullptr && on)
    {
        ExtensionUtil::AddClickEvent(badge, season);
    }
    else if (badge != nullptr)
    {
        ExtensionUtil::RemoveClickEvent(badge, season);
    }
    const auto handler = EventsManager::EventHandler::Bind<&ILLeagueUI::OnClaimed>(this);
    HookEvents({kClaimed}, handler, on);
}

void ILLeagueUI::Enter()
{
    ILHookedWindow::Enter();
    SetUI();
    HallFreeze::Apply();
}

void ILLeagueUI::Refresh()
{
    ILActivity::Refresh();
    SetUI();
}

void ILLeagueUI::SetUI()
{
    const ILLeagueSystem& league = *ILLeagueSystem::Instance();
    cfgList = league.rlist;
    if (const ILLeagueLevelCfg* dan = league.GetCurrentLevelCfg())
    {
        league_icon.SetIcon(*dan);
        WindowText::SetKey(league_name_txt.Get(), dan->nameKey);
    }
    WindowText::SetRaw(league_trophy_txt.Get(), StringExt::GetQuadTag("trophyCurrency", 1.6f, "", "") +
                                                    "   " + std::to_string(league.trophy));
    // The cells have to exist before the scroll below, which measures the first of them.
    RefreshRoad();
    rankView_.SetContent();
    // A claimable reward comes first; with everything claimed the road returns to its start;
    // otherwise it goes to the last reward reached. That index is -1 before the first one, and max
    // brings the result back to 0.
    int target = league.last_reward_index;
    if (league.fires_can_get_reward_index >= 0)
    {
        target = league.fires_can_get_reward_index;
    }
    else if (league.GotAllRewards())
    {
        target = 0;
    }
    ScrollRoadTo(std::max(target - ROWS_BEFORE_TARGET, 0));
    ResetDanPanel();
    while (danViewList.size() < lcfglist.size() && dan_content)
    {
        dm::engine::scene::GameObject* made = WindowText::Instantiate(kDanCell, dan_content.Get());
        if (made == nullptr)
        {
            // A failed creation would leave the count unchanged and the loop without an end.
            break;
        }
        auto cell = std::make_unique<ILLeagueDanView>();
        cell->Init(*made);
        danViewList.push_back(std::move(cell));
    }
    for (std::size_t i = 0; i < danViewList.size() && i < lcfglist.size(); ++i)
    {
        danViewList[i]->SetContent(*lcfglist[i]);
    }
}

void ILLeagueUI::RefreshRoad()
{
    // The road is short (a row per trophy reward), so every stretch is made once and kept.
    while (viewList.size() < cfgList.size() && road_content)
    {
        dm::engine::scene::GameObject* made = WindowText::Instantiate(kRoadCell, road_content.Get());
        if (made == nullptr)
        {
            break;
        }
        made->SetName("item_" + std::to_string(viewList.size()));
        auto cell = std::make_unique<ILTrophyRewardCellView>();
        cell->Init(*made);
        viewList.push_back(std::move(cell));
    }
    for (std::size_t i = 0; i < viewList.size() && i < cfgList.size(); ++i)
    {
        viewList[i]->SetContent(*cfgList[i], ILWindowEffects::OrderOver(windowRoot.Get(), 1));
    }
}

void ILLeagueUI::ScrollRoadTo(int index)
{
    firstShown_ = index;
    if (auto* scroll = group_layout.Get(); scroll != nullptr && !viewList.empty())
    {
        float width = 0.0f;
        if (auto* first = road_content ? road_content->GetTransform().GetChild(0) : nullptr)
        {
            if (const auto* rect = first->GetGameObject().GetComponent<dm::engine::ui::RectTransform>())
            {
                width = rect->sizeDelta.x;
            }
        }
        // The content moves left by whole cells: width 200 and index 3 give -600.
        scroll->SetContentPosition({-width * static_cast<float>(index), 0.0f});
    }
}

void ILLeagueUI::ScrollDansTo(int index)
{
    danFirstShown_ = index;
    if (auto* scroll = dan_layout.Get(); scroll != nullptr && dan_content)
    {
        float height = 0.0f;
        if (auto* first = dan_content->GetTransform().GetChild(0))
        {
            if (const auto* rect = first->GetGameObject().GetComponent<dm::engine::ui::RectTransform>())
            {
                height = rect->sizeDelta.y;
            }
        }
        // Further down the list the content moves up, hence the positive sign: height 90 and index
        // 2 give 180.
        scroll->SetContentPosition({0.0f, height * static_cast<float>(index)});
    }
}

void ILLeagueUI::JumpTo(std::int32_t trophyValue)
{
    for (std::size_t i = 0; i < cfgList.size(); ++i)
    {
        // Only the exact value of a reward is found; otherwise the road stays where it is. The row
        // is put at the start of the view, without the rows SetUI leaves before its target.
        if (cfgList[i]->trophy == trophyValue)
        {
            ScrollRoadTo(static_cast<int>(i));
            return;
        }
    }
}

void ILLeagueUI::OnClickGetAllReward()
{
    std::vector<std::int32_t> ids;
    for (const ILTrophyRewardCfg* row : cfgList)
    {
        if (ILLeagueSystem::Instance()->CanGetTrophyReward(*row))
        {
            ids.push_back(row->ID);
        }
    }
    // An empty claim is not sent; the player gets a message instead.
    if (ids.empty())
    {
        Util::ShowAlert(Util::FormatLocalizationWord("CODE_ERROR_3703"));
        return;
    }
    ILLeagueMsg::GetTrophyRewardOnKey(ids);
}

void ILLeagueUI::OnClaimed(Quillmere::Core::EventData& /*data*/)
{
    // A claim redraws the cells but, unlike SetUI, keeps the scroll position and the dan panel as
    // the player left them.
    cfgList = ILLeagueSystem::Instance()->rlist;
    RefreshRoad();
    rankView_.SetContent();
}

void ILLeagueUI::OpenSeason()
{
    WindowManager::OpenWindow(std::string(ILLeagueOpenUI::UINAME));
}

void ILLeagueUI::ResetDanPanel()
{
    // A slide still running would move the panel away from the position set here.
    StopDanSlide();
    MonoUtils::SetActive(obj_dan_closed.Get(), true);
    MonoUtils::SetActive(obj_dan_opened.Get(), false);
    if (transf_dan_open_tween)
    {
        transf_dan_open_tween->anchoredPosition = {kDanClosedX, 0.0f};
    }
}

void ILLeagueUI::StopDanSlide()
{
    if (auto* tweens = Quillmere::Core::SceneWorld::Tweens())
    {
        tweens->KillAll(&danSlide_);
    }
}

void ILLeagueUI::SlideDanPanel(float x, std::function<void()> done)
{
    dm::engine::ui::RectTransform* panel = transf_dan_open_tween.Get();
    auto* tweens = Quillmere::Core::SceneWorld::Tweens();
    if (panel == nullptr || tweens == nullptr)
    {
        // Without a frame driver the panel lands where it is going at once.
        if (panel != nullptr)
        {
            panel->anchoredPosition = {x, panel->anchoredPosition.y};
        }
        // The callback still runs, so CloseDanPanel gets its reset without an animation.
        if (done)
        {
            done();
        }
        return;
    }
    // The tween can outlast the panel, so both lambdas test the reference at each step.
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> ref(panel);
    dm::engine::loop::TweenDef def;
    def.target = &danSlide_;
    def.duration = kDanSlideSeconds;
    def.onComplete = std::move(done);
    tweens->To([ref] { return ref ? ref->anchoredPosition.x : 0.0f; },
               [ref](float value)
               {
                   if (ref)
                   {
                       // Whole units, so the list's text does not shimmer as it moves.
                       ref->anchoredPosition = {std::round(value), ref->anchoredPosition.y};
                   }
               },
               x, std::move(def));
}

void ILLeagueUI::OpenDanPanel()
{
    StopDanSlide();
    // The panel has to be active before it slides, or the movement would go unseen.
    MonoUtils::SetActive(obj_dan_closed.Get(), false);
    MonoUtils::SetActive(obj_dan_opened.Get(), true);
    SlideDanPanel(kDanOpenX, {});
    const int count = static_cast<int>(lcfglist.size());
    // GetCurLevelIndex counts from the lowest dan, the list from the highest. With 10 dans and
    // index 3 the row stands at 6, and the scroll goes to 7 - ROWS_BEFORE_TARGET, though never
    // under 0.
    const int ascending = ILLeagueSystem::Instance()->GetCurLevelIndex();
    ScrollDansTo(std::max(count - ascending - ROWS_BEFORE_TARGET, 0));
}

void ILLeagueUI::CloseDanPanel()
{
    StopDanSlide();
    // The window may be gone before the slide ends; the weak pointer then makes the callback do
    // nothing. Otherwise the reset swaps the opened object for the closed one once the panel has
    // slid back.
    std::weak_ptr<ILWindow> weak = weak_from_this();
    SlideDanPanel(kDanClosedX,
                  [weak]
                  {
                      if (auto self = weak.lock())
                      {
                          static_cast<ILLeagueUI&>(*self).ResetDanPanel();
                      }
                  });
}

void ILLeagueUI::ExitOnClick()
{
    EventManager<>::Send("UIEvent.UI_LEAGUE_VIEW_CLOSE");
    ILHookedWindow::ExitOnClick();
}

HistoryCookiePtr ILLeagueUI::GetHistoryCookie()
{
    auto cookie = HistoryCookiePool::GetObj();
    cookie->closeOther = false;
    return cookie;
}

void ILLeagueUI::Destroy()
{
    // The slide is stopped first, as its steps and callback work on the panel. The cells then give
    // up their clicks and views, and the base class comes last, after the window's own parts are
    // released.
    StopDanSlide();
    rankView_.Cleanup();
    for (auto it = viewList.rbegin(); it != viewList.rend(); ++it)
    {
        (*it)->Cleanup();
    }
    viewList.clear();
    for (auto it = danViewList.rbegin(); it != danViewList.rend(); ++it)
    {
        (*it)->Cleanup();
    }
    danViewList.clear();
    cfgList.clear();
    lcfglist.clear();
    league_icon.Cleanup();
    ILHookedWindow::Destroy();
}

void ILLeagueUI::Define(dm::engine::module::ModuleDomain& domain)
{
    // JumpTo is registered by name, so a caller can reach it without knowing this class.
    domain.DefineClass<ILLeagueUI>(WindowClassName(UINAME), domain.FindClass(ILActivity::kClassName))
        .Method("JumpTo", &ILLeagueUI::JumpTo);
}

}  // namespace Quillmere::UI
