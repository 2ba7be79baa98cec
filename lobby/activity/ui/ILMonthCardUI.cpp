/*
 * Draws the month-card page from the activity system's card state, the shop's pack and the
 * constant tables, and turns button presses into a claim, an alert or a purchase. SetUI is the
 * single redraw path: entering, refreshing and the month-card event all end there, and it copies
 * the card state into haveMonthCard and subMonthCardInfo, which the click handler reads later.
 * FillCells keeps a pool of reward cells for each row that grows on demand and is only emptied in
 * Destroy. Init must bind the layout before anything is drawn, and event and click hooks are held
 * only between Enter and Close.
 */
#include "lobby/activity/ui/ILMonthCardUI.h"

#include "engine/scene/Transform.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/time/TimeTool.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/MonoUtils.h"
#include "core/util/UtilScene.h"
#include "core/util/UtilText.h"

#include "ui/system/UtilWindows.h"

#include "lobby/activity/ILActivityMsg.h"
#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/tool/ILWindowEffects.h"
#include "lobby/base/widgets/ILShopUiParts.h"
#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/base/window/EventHooks.h"
#include "lobby/shop/store/ILPaymentMgr.h"
#include "lobby/shop/store/ILShopSystem.h"

#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/lobby/tables/ILRecords.h"

namespace Quillmere::UI
{

using Drakmoor2::Tools::TimeTool;
using Quillmere::Core::EventsManager;
using Quillmere::Define::ILEventDefine;

namespace
{

using ShopUiParts::Show;

constexpr std::int32_t kHideDebrisProgress = 2;

}  // namespace

void ILMonthCardUI::Init(BaseWindow* window)
{
    ILMutexFragment::Init(window);
    win = window;
    if (!root)
    {
        return;
    }
    BindLayout(root.Get());
    // The three marks start hidden because SetUI, which decides on them, returns before reaching
    // them when the shop has no pack.
    for (const auto* go : {&pured, &rpured, &dpured})
    {
        Show(*go, false);
    }
    // Hides every child of both reward rows, templates included. FillCells later turns on just the
    // slots that receive an item, so a row with two rewards and five laid-out cells shows two.
    for (const auto* tmpl : {&rewardItemGo, &dailyRewardItemGo})
    {
        if (auto* parent = *tmpl ? (*tmpl)->GetTransform().Parent() : nullptr)
        {
            for (std::size_t i = 0; i < parent->ChildCount(); ++i)
            {
                parent->GetChild(i)->GetGameObject().SetActive(false);
            }
        }
    }
    if (!subBtn || !rewardItemGo || !dailyRewardItemGo)
    {
        BDebug::LogError("month-card page: the panel lacks its button or reward templates");
    }
    if (auto* bar = propertyBar.Get())
    {
        propertyview = std::make_unique<ILPropertyView>();
        // A page of the events window: the status group keeps clear of the window's own corner.
        propertyview->Init(*bar, ILPropertyView::GOLD_AND_DIAMONDS, ILPropertyView::StatusPlace::BesideCells);
    }
}

// Both hooks take the same `on` flag, so one call adds or removes the click and the event
// together.
void ILMonthCardUI::OnSubscribe(bool on)
{
    HookClicks({{subBtn.Get(), Click::Bind<&ILMonthCardUI::OnSubBtn>(this)}}, on);
    HookEvents({ILEventDefine::MONTHCARD_DATA_UPDATE},
               EventsManager::EventHandler::Bind<&ILMonthCardUI::OnUpdate>(this), on);
}

void ILMonthCardUI::Enter()
{
    ILMutexFragment::Enter();
    if (propertyview)
    {
        propertyview->Enter();
    }
    // Draws before subscribing, so the page already shows the current state when the first update
    // event can reach it.
    SetUI();
    Subscribe(true);
    PlayEffect();
}

// One copy of the card's effect serves every showing: it is made at the first and replayed after.
void ILMonthCardUI::PlayEffect()
{
    // Stopping first lets a showing that follows another start the effect from a stopped state.
    // The copy is made only while eff is empty and the card node exists.
    StopEffect();
    if (!eff && card)
    {
        eff = ILWindowEffects::Make(UI_EFFECT, *card);
    }
    ILWindowEffects::Play(eff.Get(), win != nullptr ? win->windowRoot.Get() : nullptr, 1);
}

void ILMonthCardUI::StopEffect()
{
    ILWindowEffects::Stop(eff.Get());
}

void ILMonthCardUI::RefreshUI()
{
    ILMutexFragment::RefreshUI();
    SetUI();
}

// Unsubscribes first, so that no month-card event can run SetUI and refill the record while the
// page is being taken down. The reward cells and the effect copy stay for the next Enter.
void ILMonthCardUI::Close()
{
    Subscribe(false);
    if (propertyview)
    {
        propertyview->Hiding();
    }
    subMonthCardInfo.reset();
    StopEffect();
    ILMutexFragment::Close();
}

// Repeats the unsubscribe and the effect stop instead of counting on Close having run. The effect
// is stopped before eff is dropped, since StopEffect reaches it through that reference.
void ILMonthCardUI::Destroy()
{
    Subscribe(false);
    if (propertyview)
    {
        propertyview->Cleanup();
        propertyview.reset();
    }
    for (auto* cells : {&rewards, &dailyRewards})
    {
        // Views are cleaned up in the reverse of the order they were made, and before clear()
        // frees them through their unique_ptr.
        for (auto it = cells->rbegin(); it != cells->rend(); ++it)
        {
            if (it->view)
            {
                it->view->Cleanup();
            }
        }
        cells->clear();
    }
    subMonthCardInfo.reset();
    StopEffect();
    eff = nullptr;
    win = nullptr;
    ILMutexFragment::Destroy();
}

void ILMonthCardUI::SetUI()
{
    const ILActivitySystem& activities = *ILActivitySystem::Instance();
    // The card state is copied before the pack is looked up, so it is up to date even when a
    // missing pack leaves the drawn page as it was.
    haveMonthCard = activities.haveMonthCard();
    subMonthCardInfo = activities.subMonthCardInfo();
    const CommodityInfo* pack = Commodity();
    if (pack == nullptr)
    {
        return;
    }
    // A count above zero means today's reward has been taken. ClickSubBtnHandler applies the same
    // limit, so the caption and the button's action agree.
    const bool claimed = subMonthCardInfo && subMonthCardInfo->curDayCount > 0;
    if (haveMonthCard)
    {
        // DaysLeft drops the part-day: with 216,000,000 ms to go (two and a half days) the text
        // counts 2, and during the last 24 hours it counts 0.
        WindowText::SetRaw(subBtnTxt.Get(),
                           Util::FormatLocalizationWord(claimed ? "CARD_MONTH_UI_18" : "CARD_MONTH_UI_17"));
        // A card without its record (the server sends both together) shows no days.
        WindowText::SetRaw(endtime.Get(), subMonthCardInfo
                                              ? Util::FormatCountWord("CARD_MONTH_UI_19",
                                                                      DaysLeft(subMonthCardInfo->finishTime,
                                                                               TimeTool::ServerMillisec()))
                                              : std::string());
    }
    else
    {
        WindowText::SetRaw(subBtnTxt.Get(),
                           Util::FormatLocalizationWord(
                               "CARD_MONTH_UI_21", Quillmere::Core::ILPaymentMgr::FormatLocalPrice(*pack)));
        WindowText::SetRaw(endtime.Get(), "");
    }
    // The privilege is divided by 100 for display, so a table value of 2000 reads as 20, whereas
    // the return below is printed as it stands with a percent sign.
    WindowText::SetRaw(
        privilegetxt.Get(),
        WindowText::Param("CARD_MONTH_UI_8", std::to_string(ILConstCfg::MonthlyCardPrivilege() / 100)));
    WindowText::SetRaw(diamodnum.Get(),
                       Util::GetTextNumberLongKMBT(ILConstCfg::MonthlyCardDiamondEarnings()));
    WindowText::SetRaw(pertxt.Get(), std::to_string(ILConstCfg::MonthlyCardReturn()) + "%");
    Show(pured, haveMonthCard);
    Show(rpured, haveMonthCard);
    Show(dpured, claimed);

    std::vector<std::pair<int, int>> bought;
    if (const ILCommodityCfg* row = pack->cfg)
    {
        const auto ids = row->itemIds.value_or(std::vector<int>{});
        const auto nums = row->itemNums.value_or(std::vector<int>{});
        // Ids and counts are parallel lists, and an id without a count stands for one item: ids
        // {101, 102} with nums {5} give (101, 5) and (102, 1).
        for (std::size_t i = 0; i < ids.size(); ++i)
        {
            bought.emplace_back(ids[i], i < nums.size() ? nums[i] : 1);
        }
    }
    // Called even when the pack has no table row: the empty list then hides cells left from an
    // earlier draw.
    FillCells(rewards, rewardItemGo, rewardItemGo, bought);
    std::vector<std::pair<int, int>> daily;
    // value_or hands back a list by value, which the range-for keeps alive for the whole loop.
    for (const auto& reward :
         ILConstCfg::MonthlyCardDailyRewards().value_or(std::vector<dm::tables::IntArray>{}))
    {
        // Each entry is an id followed by a count. Empty entries and those with fewer than two
        // numbers are left out, so {1001} adds no cell while {1001, 20} does.
        if (reward && reward->size() >= 2)
        {
            daily.emplace_back((*reward)[0], (*reward)[1]);
        }
    }
    // Copies made for the daily row take their scale from the purchase row's template, not from
    // their own.
    FillCells(dailyRewards, dailyRewardItemGo, rewardItemGo, daily);
}

// The panel lays out a cell per reward it expects (the template first); a row with more rewards gets
// copies of the template.
void ILMonthCardUI::FillCells(std::vector<Cell>& cells,
                              const dm::engine::scene::Ref<dm::engine::scene::GameObject>& tmpl,
                              const dm::engine::scene::Ref<dm::engine::scene::GameObject>& scaleOf,
                              const std::vector<std::pair<int, int>>& items)
{
    // Without a template there is no row to fill, and the null parent ends the loop below before
    // its first pass.
    auto* parent = tmpl ? tmpl->GetTransform().Parent() : nullptr;
    for (std::size_t i = 0; i < items.size() && parent != nullptr; ++i)
    {
        // Cell i always belongs to item i, and cells are only ever appended, so a new one is
        // needed exactly when i reaches the pool's size. With three children laid out and four
        // items, cells 0 to 2 adopt the children and cell 3 is a copy of the template.
        if (i == cells.size())
        {
            dm::engine::scene::GameObject* go =
                i < parent->ChildCount() ? &parent->GetChild(i)->GetGameObject() : nullptr;
            if (go == nullptr)
            {
                go = MonoUtils::InstantiateGameObject(*tmpl);
                if (go == nullptr)
                {
                    // Leaves the remaining rewards undrawn; the cells made so far stay valid and
                    // the next draw tries again from this index.
                    break;
                }
                Util::AddParent(parent->GetGameObject(), *go);
                // The scale is set after the copy joins its parent, so it is the last word on the
                // copy's local scale.
                go->GetTransform().SetLocalScale(scaleOf->GetTransform().LocalScale());
            }
            Cell cell;
            cell.go = go;
            cell.view = std::make_unique<ILCompoundItemView>();
            // The item cell stands inside the reward slot.
            auto* item = ExtensionUtil::FindGo(go->GetTransform(), "ILCompoundItemView");
            // A slot without an inner item node serves as the item cell itself.
            cell.view->Init(item != nullptr ? *item : *go);
            cells.push_back(std::move(cell));
        }
        cells[i].view->ShowItem(items[i].first, items[i].second, kHideDebrisProgress, true);
        Show(cells[i].go, true);
    }
    // Surplus cells are hidden, not destroyed: going from four items to two hides cells 2 and 3,
    // and a later longer list reuses them.
    for (std::size_t i = items.size(); i < cells.size(); ++i)
    {
        Show(cells[i].go, false);
    }
}

// The result can be null, and both callers test it. It is not kept between calls.
const CommodityInfo* ILMonthCardUI::Commodity()
{
    return ILShopSystem::Instance()->GetFirstCommodityByShopType(SHOPTYPE);
}

// Chooses by the state SetUI last copied: no card buys one pack, a card with no claim today sends
// the claim, and a claimed card raises the alert. Only the last returns a key. Neither request
// touches the page here; the redraw comes with the month-card event.
std::string ILMonthCardUI::ClickSubBtnHandler()
{
    const CommodityInfo* pack = Commodity();
    if (pack == nullptr)
    {
        return {};
    }
    if (!haveMonthCard)
    {
        ILShopSystem::Instance()->BuyCommodity(pack->commodityId, 1);
        return {};
    }
    // A card whose record is absent counts as unclaimed, just as in SetUI, so the press sends the
    // claim.
    if (!subMonthCardInfo || subMonthCardInfo->curDayCount < 1)
    {
        ILActivityMsg::SendGCxGetRoleMonthCardRewardRequest({});
        return {};
    }
    Util::ShowAlert(Util::FormatLocalizationWord("CARD_MONTH_UI_22"));
    return "CARD_MONTH_UI_22";
}

// Hidden cells remain in the pool, so this can be lower than Cells(daily): after a draw of two
// items over four cells it returns 2.
std::size_t ILMonthCardUI::CellsShown(bool daily) const
{
    std::size_t shown = 0;
    for (const Cell& cell : daily ? dailyRewards : rewards)
    {
        shown += cell.go && cell.go->ActiveSelf() ? 1 : 0;
    }
    return shown;
}

}  // namespace Quillmere::UI
