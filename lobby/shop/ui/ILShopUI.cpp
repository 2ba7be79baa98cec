/*
 * Runs the shop window, its tab pages and the goods cells inside them. The window maps a tab to a
 * shop type and opens the matching page; the page sorts that shop's goods in place and gives the
 * list a count, and the list calls back into Fill, which binds one reusable cell to each row
 * object. Cells and pages keep ids and types rather than records, and look the data up in
 * ILShopSystem when they need it. Purchases and refreshes are only sent from here, while shop
 * events prompt the redraw. Countdown pages also hold a one-second tick between Enter and Close.
 */
#include "lobby/shop/ui/ILShopUI.h"

#include "engine/scene/Transform.h"

#include "core/time/TimeTool.h"
#include "core/time/UtilDates.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/GlobleDefine.h"
#include "core/util/KernoExt.h"
#include "core/util/UtilText.h"

#include "platform/analytics/LogClientEvent.h"
#include "ui/system/UtilWindows.h"
#include "ui/text/GraphicsUtil.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/define/ILGlobleDefine.h"
#include "lobby/base/reddot/ILReddotManager.h"
#include "lobby/base/tool/ILUtil.h"
#include "lobby/base/tool/ILWindowEffects.h"
#include "lobby/base/widgets/ILShopUiParts.h"
#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/base/window/EventHooks.h"
#include "lobby/base/window/HallFreeze.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"
#include "lobby/shop/store/ILPaymentMgr.h"
#include "lobby/shop/store/ILShopBadges.h"
#include "lobby/shop/store/ILShopEvents.h"
#include "lobby/shop/store/ILShopMsg.h"
#include "lobby/shop/store/ILShopSystem.h"
#include "lobby/shop/ui/ILPreferenceShopUI.h"
#include "lobby/shop/ui/ILWatchFilmShopUI.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/lobby/tables/ILRecords.h"

#include <algorithm>
#include <cstdio>

namespace Quillmere::UI
{

using Drakmoor2::Tools::TimeTool;
using Quillmere::Core::EventsManager;

using ShopUiParts::Show;

namespace
{

constexpr float kTenth = 0.1f;
constexpr std::string_view kUpdateShopRedDot = "UpdateShopRedDot";

// The exact comparison relies on kTenth being a float: 0.1 as a double is a different value from
// 0.1f and would not match.
bool IsTenth(const CommodityInfo& c)
{
    return c.cfg != nullptr && c.cfg->isDiscount == 1 && c.cfg->discount == kTenth;
}

std::string Language()
{
    return Quillmere::Define::GlobleDefine::localOptions.language;
}

std::int32_t Rate()
{
    // A zero rate in the table becomes 1, as the callers divide by it.
    const std::int32_t rate = ILConstCfg::rateForCommodityCurrencyNum();
    return rate != 0 ? rate : 1;
}

std::string CostText(const CommodityInfo& info)
{
    if (info.currencyType == static_cast<std::int32_t>(ILCurrencyType::Money))
    {
        return Quillmere::Core::ILPaymentMgr::FormatLocalPrice(info);
    }
    return Util::GetTextNumberLongKMBT(info.currencyNum / Rate());
}

}  // namespace

// Goods at a tenth of the price come first, then the lower price factor, the lower sortId and the
// lower id. A row without a table entry counts as factor 1 and sortId 0. For example, a flagged
// 0.1 goes before 0.05, and 0.5 before 0.8. Both pointers must be non-null.
bool MysteriousOrder(const CommodityInfo* a, const CommodityInfo* b)
{
    const bool tenthA = IsTenth(*a);
    const bool tenthB = IsTenth(*b);
    if (tenthA != tenthB)
    {
        return tenthA;
    }
    const float da = a->cfg != nullptr ? a->cfg->discount : 1.0f;
    const float db = b->cfg != nullptr ? b->cfg->discount : 1.0f;
    if (da != db)
    {
        return da < db;
    }
    const std::int32_t sa = a->cfg != nullptr ? a->cfg->sortId : 0;
    const std::int32_t sb = b->cfg != nullptr ? b->cfg->sortId : 0;
    if (sa != sb)
    {
        return sa < sb;
    }
    // The id settles the last ties, so the result does not depend on the incoming order even with
    // an unstable sort.
    return a->commodityId < b->commodityId;
}

std::string DiscountNumber(float discount, std::string_view language)
{
    // The discount is the part of the price still paid. For 0.7, Simplified Chinese shows 7
    // (tenths paid) and the other languages show 30 (percent off).
    const float n = language == "ChineseSimplified" ? discount * 10.0f : (1.0f - discount) * 100.0f;
    char text[32];
    // Seven significant digits round away float noise, and %g drops trailing zeros, so a value a
    // hair above 30 prints as "30".
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(n));
    return text;
}

// ---- cells

void ILShopCommodityView::Init(dm::engine::scene::GameObject& cell, Road road, bool limitText)
{
    view = &cell;
    viewBg = cell.GetComponent<dm::engine::ui::Image>();
    BindLayout(&cell);
    if (item)
    {
        itemView.Init(*item);
    }
    road_ = road;
    limitText_ = limitText;
    // Comes after BindLayout, since the click hook needs the bound buyBtn.
    Subscribe(true);
}

void ILShopCommodityView::OnSubscribe(bool on)
{
    const Click click = Click::Bind<&ILShopCommodityView::ClickHandle>(this);
    HookClicks({{buyBtn.Get(), click}}, on);
}

const CommodityInfo* ILShopCommodityView::Commodity() const
{
    // Only the id is kept, because the shop's records can be rebuilt while the cell lives. An id
    // of 0 means nothing has been shown yet.
    return commodityId_ != 0 ? ILShopSystem::Instance()->GetCommodityInfoByID(commodityId_) : nullptr;
}

// List rows are recycled, so each optional part is switched on or off on every call; setting only
// the "on" case would leave the previous commodity's gift, price or badge in view.
void ILShopCommodityView::ShowCommodityInfo(const CommodityInfo& info)
{
    commodityId_ = info.commodityId;
    const ILCommodityCfg* cfg = info.cfg;
    const bool free = info.currencyType == static_cast<std::int32_t>(ILCurrencyType::Free);
    // Purchases left; no limit counts as one left.
    std::int32_t left = 1;
    if (info.purchaseLimit == -1)
    {
        Show(limitTipsObj, false);
    }
    else
    {
        // With a limit of 5 and 5 bought this is 0, which turns the button into its sold-out state
        // below.
        left = info.purchaseLimit - info.boughtNum;
        WindowText::SetRaw(limitTips.Get(), Util::FormatLocalizationWord(free ? "SHOP_UI_25" : "SHOP_UI_26",
                                                                         std::to_string(left)));
        // The text is filled in either case, but only cells made with limitText show it.
        Show(limitTipsObj, limitText_);
    }
    // Contents: a gift shows its own picture, anything else its first item.
    const std::int32_t firstItem =
        cfg != nullptr && cfg->itemIds && !cfg->itemIds->empty() ? cfg->itemIds->front() : 0;
    const std::int32_t firstNum =
        cfg != nullptr && cfg->itemNums && !cfg->itemNums->empty() ? cfg->itemNums->front() : 0;
    if (cfg != nullptr && cfg->displayType == 1)
    {
        Show(item, false);
        Show(giftObj, true);
        if (giftQuality)
        {
            KernoExt::SetSprite(*giftQuality, "quality4");
        }
        if (giftIcon)
        {
            KernoExt::SetSprite(*giftIcon, cfg->dispPic);
        }
        WindowText::SetKey(commodityName.Get(), cfg->txtKey);
    }
    else
    {
        Show(giftObj, false);
        Show(item, true);
        itemView.ShowItem(firstItem, firstNum,
                          static_cast<std::int32_t>(ILCompoundItemViewShowType::HideDebrisProgress), true);
        WindowText::SetRaw(commodityName.Get(), ILItemSystem::ItemName(firstItem));
    }
    // Only cells made without limit text can be highlighted. ShowDiscountEffect reads this flag,
    // so it has to run after this method.
    highlighted_ = !limitText_ && IsTenth(info);
    if (viewBg && !limitText_)
    {
        KernoExt::SetSprite(*viewBg, highlighted_ ? "commodity_bg1" : "commodity_bg2");
        // Warm for the highlighted goods, so the highlight reads without its sprite too.
        viewBg->color = highlighted_ ? dm::engine::scene::Color{0.55f, 0.38f, 0.12f, 1.0f}
                                     : dm::engine::scene::Color{0.16f, 0.23f, 0.33f, 1.0f};
        viewBg->SetVerticesDirty();
    }
    // Price.
    if (free)
    {
        Show(priceValue, false);
    }
    else
    {
        Show(priceValue, true);
        if (priceIcon)
        {
            const std::string icon = ILShopSystem::GetCostItemName(info.currencyType);
            // An empty icon name hides the image, or a recycled cell would keep the last
            // currency's icon.
            priceIcon->GetGameObject().SetActive(!icon.empty());
            if (!icon.empty())
            {
                KernoExt::SetSprite(*priceIcon, icon);
            }
        }
        WindowText::SetRaw(priceValue.Get(), CostText(info));
    }
    // Discount.
    const bool discounted = !free && cfg != nullptr && cfg->isDiscount == 1;
    // Free goods never show a discount, even if their table row has one.
    Show(discountObj, discounted);
    if (discounted)
    {
        WindowText::SetRaw(discountValue.Get(), Util::FormatLocalizationWord(
                                                    "SHOP_UI_23", DiscountNumber(cfg->discount, Language())));
    }
    // The buy button.
    const bool soldOut = left < 1;
    // Sold out wins over free, so a used-up free offer does not still read as claimable.
    WindowText::SetRaw(buyBtnText.Get(), Util::FormatLocalizationWord(soldOut ? "SHOP_UI_4"
                                                                      : free  ? "CARD_MONTH_UI_16"
                                                                              : "SHOP_UI_21"));
    if (buyBtn)
    {
        Quillmere::Tool::GraphicsUtil::SetButtonState(soldOut, &buyBtn->GetGameObject());
        buyBtn->interactable = !soldOut;
    }
    // The dot marks a free offer that can still be taken, and only on cells that show limit text.
    Show(redPoint, !soldOut && free && limitText_);
}

void ILShopCommodityView::ClickHandle()
{
    // Looked up again at click time; if the commodity has gone since the cell was drawn, the click
    // does nothing.
    const CommodityInfo* info = Commodity();
    if (info == nullptr)
    {
        return;
    }
    // On this road the shop system handles the whole purchase, with no balance check here.
    if (road_ == Road::Purchase)
    {
        ILShopSystem::Instance()->BuyCommodity(info->commodityId, 1);
        return;
    }
    if (info->currencyType != static_cast<std::int32_t>(ILCurrencyType::Free))
    {
        const std::int32_t costItem = ILShopSystem::GetCostItemID(info->currencyType);
        const ILItemCfg* costCfg = ILCfgMgr::GetILItemCfg(costItem);
        if (costCfg == nullptr)
        {
            // Sold for something this cell cannot take: the shop's own entry decides.
            ILShopSystem::Instance()->BuyCommodity(info->commodityId, 1);
            return;
        }
        const std::int32_t owned = ILItemSystem::Instance()->GetItemCountByItemCfg(*costCfg);
        // Divided as a double so that no fraction is lost: a price of 250 at rate 100 is 2.5,
        // which 2 owned items do not cover, whereas integer division would let it pass.
        if (static_cast<double>(info->currencyNum) / Rate() > owned)
        {
            if (Quillmere::Define::ILGlobleDefine::IsDiamondItem(costItem))
            {
                Quillmere::Tool::ILUtil::DiamondNotEnough();
            }
            else
            {
                Util::ShowAlert(Util::FormatLocalizationWord("SHOP_UI_22", ILItemSystem::ItemName(*costCfg)));
            }
            return;
        }
    }
    // Reached by free goods and by goods the player can afford. The cell itself stays unchanged.
    ILShopMsg::SendBuyCommodityRequest(info->commodityId, {}, 1);
}

void ILShopCommodityView::SetShow(bool show)
{
    Show(view, show);
}

void ILShopCommodityView::ShowDiscountEffect(const dm::engine::ui::Canvas* windowRoot)
{
    if (!highlighted_)
    {
        // A recycled cell may still be playing the effect for its previous commodity.
        ILWindowEffects::Stop(pedata.Get());
        return;
    }
    // Made at the cell's first need and replayed from then on.
    if (!pedata && view)
    {
        pedata = ILWindowEffects::Make(UI_DISCOUNT_EFFECT, *view);
    }
    ILWindowEffects::Play(pedata.Get(), windowRoot, 1);
}

void ILShopCommodityView::Cleanup()
{
    // Unhooked while buyBtn is still bound; the reset at the end clears the references this needs.
    Subscribe(false);
    if (auto* glow = pedata.Get())
    {
        glow->Stop();
        // The effect object was made by this cell at run time, so it is destroyed here and not
        // just stopped.
        glow->GetWorld().Destroy(glow->GetGameObject());
    }
    itemView.Cleanup();
    *this = ILShopCommodityView{};
}

bool ILShopCommodityView::Clickable() const
{
    return buyBtn && buyBtn->interactable;
}

// ---- pages

ILShopBaseUI::ILShopBaseUI(std::int32_t shopType, std::string_view list, int columns,
                           ILShopCommodityView::Road road, bool limitText)
    : SHOPTYPE(shopType), listName_(list), columns_(columns), road_(road), limitText_(limitText)
{
}

void ILShopBaseUI::Init(BaseWindow* win)
{
    ILMutexFragment::Init(win);
    if (!root)
    {
        return;
    }
    group_shop =
        ExtensionUtil::FindComponent<dm::engine::ui::RecyclingListView>(root->GetTransform(), listName_);
    if (auto* list = group_shop.Get())
    {
        list->columns = columns_;
        // The list calls this with a row object and a data index, and the same object comes back
        // with other indexes as the player scrolls.
        list->updateContent = [this](dm::engine::scene::GameObject& row, int index) { Fill(row, index); };
    }
}

void ILShopBaseUI::Fill(dm::engine::scene::GameObject& row, int index)
{
    // Cells are keyed by row object, not by index. A new row gets an empty entry that is filled
    // once; a recycled row finds its cell again, so its click is not hooked a second time.
    auto& cell = views_[&row];
    if (!cell)
    {
        cell = std::make_unique<ILShopCommodityView>();
        cell->Init(row, road_, limitText_);
    }
    const ILShopData* shop = Shop();
    // The list can ask for an index the shop no longer has. With five goods, index 5 hides the row
    // instead of reading past the end.
    if (shop != nullptr && index >= 0 && static_cast<std::size_t>(index) < shop->commodityInfos.size())
    {
        cell->SetShow(true);
        cell->ShowCommodityInfo(*shop->commodityInfos[static_cast<std::size_t>(index)]);
        cell->ShowDiscountEffect(_mgrui != nullptr ? _mgrui->windowRoot.Get() : nullptr);
    }
    else
    {
        cell->SetShow(false);
    }
}

ILShopCommodityView* ILShopBaseUI::CellFor(int index)
{
    // Gives null when the index has no row at the moment, for instance because it is scrolled out
    // of view.
    auto* list = group_shop.Get();
    dm::engine::scene::GameObject* row = list != nullptr ? list->RowFor(index) : nullptr;
    const auto found = row != nullptr ? views_.find(row) : views_.end();
    return found != views_.end() ? found->second.get() : nullptr;
}

void ILShopBaseUI::OnSubscribe(bool on)
{
    const auto handler = EventsManager::EventHandler::Bind<&ILShopBaseUI::OnShopEvent>(this);
    HookEvents({ShopEvents::BuyCommodityComplete, ShopEvents::ShopUpdate}, handler, on);
}

void ILShopBaseUI::Enter()
{
    ILHookedPage::Enter();
    // The virtual call lets a tab add its own work, such as restarting a countdown. It precedes
    // the jump, so the list already has its new count when it goes back to the top.
    SetScroll();
    if (auto* list = group_shop.Get())
    {
        list->JumpTo(0);
    }
}

void ILShopBaseUI::RefreshUI()
{
    ILHookedPage::RefreshUI();
    SetScroll();
    if (auto* list = group_shop.Get())
    {
        list->JumpTo(0);
    }
}

void ILShopBaseUI::Destroy()
{
    for (auto& [row, cell] : views_)
    {
        // Cells release their hooks and effects before the map drops them.
        cell->Cleanup();
    }
    views_.clear();
    group_shop = nullptr;
    ILHookedPage::Destroy();
}

void ILShopBaseUI::SortShopList(std::vector<CommodityInfo*>& list)
{
    // By table order; ties keep the server's order.
    std::stable_sort(
        list.begin(), list.end(),
        [](const CommodityInfo* a, const CommodityInfo* b)
        { return (a->cfg != nullptr ? a->cfg->sortId : 0) < (b->cfg != nullptr ? b->cfg->sortId : 0); });
}

ILShopData* ILShopBaseUI::Shop() const
{
    return ILShopSystem::Instance()->GetShopDataByShopType(SHOPTYPE);
}

// Sorts the shop's own vector, the one Fill later indexes, so sorting must be done before the rows
// are redrawn. Without shop data the count is 0 and the list empties.
void ILShopBaseUI::SetScroll()
{
    ILShopData* shop = Shop();
    if (shop != nullptr)
    {
        SortShopList(shop->commodityInfos);
    }
    dcount = shop != nullptr ? static_cast<int>(shop->commodityInfos.size()) : 0;
    if (auto* list = group_shop.Get())
    {
        list->SetItemCount(dcount);
        list->RefreshAll();
    }
}

// ---- the tabs with a refresh countdown

void ILCountdownShopUI::Init(BaseWindow* win)
{
    ILShopBaseUI::Init(win);
    // Bound once and kept, so that the same delegate is used to hook and to unhook the tick.
    tick_ = Quillmere::Core::Action::Bind<&ILCountdownShopUI::SecondUpdate>(this);
}

void ILCountdownShopUI::Close()
{
    HookSecondTick(tick_, false);
    ILShopBaseUI::Close();
}

void ILCountdownShopUI::Destroy()
{
    // Repeated here for a page destroyed without being closed, as the tick would otherwise call
    // into a dead object.
    HookSecondTick(tick_, false);
    ILShopBaseUI::Destroy();
}

void ILCountdownShopUI::Enter()
{
    // The base Enter runs SetScroll first, which for the mysterious tab sets nextRefreshTime
    // before a tick can read it.
    ILShopBaseUI::Enter();
    HookSecondTick(tick_, true);
}

void ILCountdownShopUI::RestartCountdown()
{
    const ILShopData* shop = Shop();
    nextRefreshTime = shop != nullptr ? shop->nextRefreshStoreTime : 0;
    // Both times are in milliseconds: a refresh at 100000 with the server at 40000 leaves 60000. A
    // past time, or no shop data, shows 0.
    refreshTime = nextRefreshTime - TimeTool::ServerMillisec();
    ShowCountdown(std::max<std::int64_t>(0, refreshTime));
}

void ILCountdownShopUI::SecondUpdate()
{
    // Worked out from the server clock each time instead of counting down, so late or skipped
    // ticks add no drift. Once the time has passed, the last text stays.
    refreshTime = nextRefreshTime - TimeTool::ServerMillisec();
    if (refreshTime >= 0)
    {
        ShowCountdown(refreshTime);
    }
}

// ---- the mysterious tab

void ILMysteriousShopUI::Init(BaseWindow* win)
{
    ILCountdownShopUI::Init(win);
    BindLayout(root.Get());
}

void ILMysteriousShopUI::OnSubscribe(bool on)
{
    ILShopBaseUI::OnSubscribe(on);
    if (!refreshBtn)
    {
        return;
    }
    const Click click = Click::Bind<&ILMysteriousShopUI::RefreshOnClick>(this);
    HookClicks({{refreshBtn.Get(), click}}, on);
}

void ILMysteriousShopUI::Enter()
{
    ILCountdownShopUI::Enter();
    RefreshCount();
}

void ILMysteriousShopUI::RefreshUI()
{
    // The base version already reaches this tab's SetScroll and so restarts the countdown; only
    // the refresh count and button are left to update.
    ILShopBaseUI::RefreshUI();
    RefreshCount();
}

void ILMysteriousShopUI::Changed()
{
    SetScroll();
    RefreshCount();
}

void ILMysteriousShopUI::SortShopList(std::vector<CommodityInfo*>& list)
{
    std::sort(list.begin(), list.end(), &MysteriousOrder);
}

void ILMysteriousShopUI::SetScroll()
{
    ILShopBaseUI::SetScroll();
    RestartCountdown();
}

void ILMysteriousShopUI::ShowCountdown(std::int64_t left)
{
    WindowText::SetRaw(timeResetValue.Get(),
                       Util::FormatLocalizationWord("SHOP_UI_16", Util::ConvertMillTimeToHours(left)));
}

// Covers three states: no refreshes left (gray button, no price or dot), refreshes that cost
// diamonds (price, no dot), and a free one (dot, no price). No shop data counts as none left.
void ILMysteriousShopUI::RefreshCount()
{
    const ILShopData* shop = Shop();
    const std::int32_t left = shop != nullptr ? shop->remainingRefreshTimes : 0;
    const std::int32_t need = shop != nullptr ? shop->refreshNeedNum : 0;
    WindowText::SetRaw(refreshCount.Get(), Util::FormatLocalizationWord("SHOP_UI_15", std::to_string(left)));
    if (refreshBtn)
    {
        Quillmere::Tool::GraphicsUtil::SetButtonState(left < 1, &refreshBtn->GetGameObject());
        refreshBtn->interactable = left >= 1;
    }
    // The button keeps its earlier label here; only its state, the price and the dot change.
    if (left < 1)
    {
        Show(priceValue, false);
        Show(redPoint, false);
        return;
    }
    if (need != 0)
    {
        if (priceIcon)
        {
            KernoExt::SetSprite(*priceIcon, ILShopSystem::GetCostItemName(
                                                static_cast<std::int32_t>(ILCurrencyType::Diamond)));
        }
        WindowText::SetRaw(priceValue.Get(), Util::GetTextNumberLongKMBT(need));
        WindowText::SetRaw(refreshBtnText.Get(), Util::FormatLocalizationWord("ADVENTURE_UI_8"));
        Show(priceValue, true);
        Show(redPoint, false);
    }
    else
    {
        WindowText::SetRaw(refreshBtnText.Get(), Util::FormatLocalizationWord("CARD_MONTH_UI_16"));
        Show(priceValue, false);
        Show(redPoint, true);
    }
}

void ILMysteriousShopUI::RefreshOnClick()
{
    Quillmere::Core::LogClientEvent::ClickTrack("ILMysteriousShopUI", "refreshBtn", "");
    const ILShopData* shop = Shop();
    const std::int32_t need = shop != nullptr ? shop->refreshNeedNum : 0;
    // A free refresh needs 0, which any balance of 0 or more meets, so it needs no case of its
    // own.
    if (ILCurrencySystem::Instance()->GetResCount(ILConstCfg::diamondType()) < need)
    {
        Quillmere::Tool::ILUtil::DiamondNotEnough();
        return;
    }
    ILShopMsg::SendRefreshCommoditiesRequest(SHOPTYPE, {});
}

bool ILMysteriousShopUI::RefreshClickable() const
{
    return refreshBtn && refreshBtn->interactable;
}

// ---- the window

void ILShopUI::Init(BaseWindowPtr win)
{
    ILMutexMgrUI::Init(win);
    auto* body = GetRoot();
    if (body == nullptr)
    {
        return;
    }
    auto& t = body->GetGameObject().GetTransform();
    propertyview.InitIn(t);
    BindLayout(RootObject());
    for (std::size_t i = 0; i < _btns.size(); ++i)
    {
        // The tabs are found by position, "tabs/tab0", "tabs/tab1" and so on, so their order in
        // the layout must match kShopTabs.
        const std::string path = "tabs/tab" + std::to_string(i);
        TabButton& tab = _btns[i];
        tab.go = ExtensionUtil::FindGo(t, path);
        tab.btn = ExtensionUtil::GetButton(t, path);
        tab.BindLayout(tab.go.Get());
    }
    _curIndex = _lastIndex = 0;
}

void ILShopUI::OnSubscribe(bool on)
{
    HookClicks({{ExitBtn.Get(), Click::Bind<&ILShopUI::ClickExitBtnHandler>(this)},
                {_btns[0].btn.Get(), Click::Bind<&ILShopUI::ClickTab0>(this)},
                {_btns[1].btn.Get(), Click::Bind<&ILShopUI::ClickTab1>(this)},
                {_btns[2].btn.Get(), Click::Bind<&ILShopUI::ClickTab2>(this)},
                {_btns[3].btn.Get(), Click::Bind<&ILShopUI::ClickTab3>(this)}},
               on);
    const auto handler = EventsManager::EventHandler::Bind<&ILShopUI::OnRedDots>(this);
    HookEvents({kUpdateShopRedDot}, handler, on);
}

void ILShopUI::Enter()
{
    ILHookedWindow::Enter();
    propertyview.Enter();
    HallFreeze::Apply();
    // Opens the first tab only while no module is active, so a tab already chosen through
    // InitParam is kept.
    if (_activeMType == NONE)
    {
        InitParam(kShopTabs[0]);
    }
}

void ILShopUI::Refresh()
{
    ILMutexMgrUI::Refresh();
    propertyview.SetCurrency();
}

void ILShopUI::InitParam(std::int32_t shopType)
{
    SetBtnState(shopType);
    OpenModule(shopType, _fparent ? &_fparent->GetTransform() : nullptr);
    ShopPoint();
}

void ILShopUI::SetBtnState(std::int32_t shopType)
{
    // A shop type that is not among the tabs leaves both at -1: no tab looks selected, and the
    // next tab click has no old mark to clear.
    _curIndex = _lastIndex = -1;
    for (std::size_t i = 0; i < _btns.size(); ++i)
    {
        if (kShopTabs[i] == shopType)
        {
            _curIndex = _lastIndex = static_cast<int>(i);
        }
        TabButton& tab = _btns[i];
        const ILShopData* shop = ILShopSystem::Instance()->GetShopDataByShopType(kShopTabs[i]);
        // The label comes from the shop's own store row if there is one, then from the table, and
        // last from a key built from the type, such as "SHOP_TAB_4".
        const ILStoreTabCfg* cfg = shop != nullptr && shop->storeCfg != nullptr
                                       ? shop->storeCfg
                                       : ILCfgMgr::GetILStoreTabCfg(kShopTabs[i]);
        WindowText::SetKey(tab.label.Get(),
                           cfg != nullptr ? cfg->txtKey : "SHOP_TAB_" + std::to_string(kShopTabs[i]));
        Show(tab.selected, static_cast<int>(i) == _curIndex);
        Show(tab.go, true);
    }
}

void ILShopUI::ShopPoint()
{
    for (std::size_t i = 0; i < _btns.size(); ++i)
    {
        // ShopTabRed runs parallel to the buttons, so a tab added to one needs its entry at the
        // same place in the other.
        Show(_btns[i].redDot, ILReddotManager::GetReddotState(ShopTabRed[i]));
    }
}

void ILShopUI::ClickShopBtnHandler(int index)
{
    // A tap on the open tab is ignored, so the page is not opened again and keeps its scroll
    // position. The negative check also protects the unsigned casts below.
    if (index == _curIndex || index < 0 || static_cast<std::size_t>(index) >= _btns.size())
    {
        return;
    }
    _curIndex = index;
    // Going from tab 0 to tab 2 clears the mark on 0, sets it on 2 and leaves both indexes at 2.
    if (_lastIndex != -1)
    {
        Show(_btns[static_cast<std::size_t>(_lastIndex)].selected, false);
    }
    Show(_btns[static_cast<std::size_t>(index)].selected, true);
    _lastIndex = index;
    OpenModule(kShopTabs[static_cast<std::size_t>(index)], _fparent ? &_fparent->GetTransform() : nullptr);
}

void ILShopUI::ClickExitBtnHandler()
{
    WindowManager::Back(std::string(UINAME), WindowType::Window);
}

ILShopBaseUI* ILShopUI::Page() const
{
    // Null when no page is open or the open module is not a shop page, so callers have to check.
    return dynamic_cast<ILShopBaseUI*>(currentModule.get());
}

ILMutexFragment::Factory ILShopUI::GetModuleClassType()
{
    // Filled at the first call, after which the base picks the entry. The keys are shop types and
    // must agree with kShopTabs and with the names in GetModuleName; a new tab has to be added to
    // all three.
    if (!moduleClassTypes)
    {
        moduleClassTypes = std::map<int, ILMutexFragment::Factory>{
            {1, [] { return std::make_shared<ILDailyShopUI>(); }},
            {2, [] { return std::make_shared<ILPreferenceShopUI>(); }},
            {3, [] { return std::make_shared<ILWatchFilmShopUI>(); }},
            {4, [] { return std::make_shared<ILMysteriousShopUI>(); }},
        };
    }
    return ILMutexMgrUI::GetModuleClassType();
}

std::optional<std::string> ILShopUI::GetModuleName()
{
    if (!moduleNames)
    {
        moduleNames = std::map<int, std::string>{
            {1, std::string(ILDailyShopUI::UINAME)},
            {2, std::string(ILPreferenceShopUI::UINAME)},
            {3, std::string(ILWatchFilmShopUI::UINAME)},
            {4, std::string(ILMysteriousShopUI::UINAME)},
        };
    }
    return ILMutexMgrUI::GetModuleName();
}

void ILShopUI::Hiding()
{
    propertyview.Hiding();
    ILHookedWindow::Hiding();
}

void ILShopUI::Destroy()
{
    propertyview.Cleanup();
    _btns = {};
    ILHookedWindow::Destroy();
}

}  // namespace Quillmere::UI
