/*
 * Draws the shop tab whose goods are paid for by watching adverts, with a counted award and a
 * privilege pack beside them. Init finds the panel's cells, OnSubscribe ties buttons and events to
 * handlers, and ShowWatchFilmData fills the cells and adds up the purchases that
 * ShowWatchFilmAddUpData compares with the target. The purchase and award clicks draw nothing
 * themselves; redraws come with the shop's events. Shop records are looked up again at each draw
 * or click instead of being kept. Destroy stops the layout timer and unhooks the cells before the
 * views are dropped.
 */
#include "lobby/shop/ui/ILWatchFilmShopUI.h"

#include "engine/scene/Transform.h"
#include "engine/ui/LayoutGroup.h"

#include "core/time/TimeTool.h"
#include "core/time/UtilTimer.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/GlobleDefine.h"
#include "core/util/MonoUtils.h"
#include "core/util/UtilScene.h"
#include "core/util/UtilText.h"

#include "platform/analytics/LogClientEvent.h"
#include "platform/core/PlatformTypes.h"
#include "ui/text/GraphicsUtil.h"
#include "ui/text/TextOutline.h"
#include "ui/text/TextRe.h"

#include "lobby/base/widgets/ILItemShowTypes.h"
#include "lobby/base/widgets/ILShopUiParts.h"
#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/base/window/EventHooks.h"
#include "lobby/shop/store/ILPaymentMgr.h"
#include "lobby/shop/store/ILShopBadges.h"
#include "lobby/shop/store/ILShopEvents.h"
#include "lobby/shop/store/ILShopMsg.h"
#include "lobby/shop/store/ILShopSystem.h"
#include "lobby/shop/ui/ILShopTabParts.h"

#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/lobby/tables/ILRecords.h"

#include <algorithm>
#include <any>

namespace Quillmere::UI
{

using Drakmoor2::Tools::TimeTool;
using Quillmere::Core::EventsManager;
using Quillmere::Tool::BtnType;
using Quillmere::Tool::GraphicsUtil;
using ShopTabParts::ButtonLook;
using ShopTabParts::Contents;
using ShopTabParts::TxtKey;
using ShopUiParts::Show;

// ---- reward cells

namespace
{

// The panel lays out the cells it expects under the parent (the template first); a list that needs
// more gets copies of the template.
dm::engine::scene::GameObject* NextCell(dm::engine::scene::GameObject& parent,
                                        const dm::engine::scene::GameObject& tmpl, std::size_t index)
{
    auto& t = parent.GetTransform();
    // The index is the number of cells already taken, so laid-out children are used up before a
    // copy is made. With one child under the parent, index 0 gives the template itself and index 1
    // gives a new copy.
    if (index < t.ChildCount())
    {
        return &t.GetChild(index)->GetGameObject();
    }
    // A failed copy comes back as null, and both callers stop growing their lists on it.
    dm::engine::scene::GameObject* go = MonoUtils::InstantiateGameObject(tmpl);
    if (go != nullptr)
    {
        Util::AddParent(parent, *go);
        // Set after the parenting, so the copy ends with the template's local scale whatever the
        // new parent did to it.
        go->GetTransform().SetLocalScale(tmpl.GetTransform().LocalScale());
    }
    return go;
}

}  // namespace

// Grows the row to the item count, fills that many cells and hides the rest. After a call with
// three items, a call with one keeps three cells, fills cell 0 and hides cells 1 and 2; an empty
// list hides them all.
void ILRewardCells::Show(const std::vector<std::pair<std::int32_t, std::int32_t>>& items)
{
    // Without a template or a parent no cell can be made, but cells that already exist are still
    // updated below.
    while (cells.size() < items.size() && tmpl && parent)
    {
        dm::engine::scene::GameObject* go = NextCell(*parent, *tmpl, cells.size());
        if (go == nullptr)
        {
            break;
        }
        auto view = std::make_unique<ILCompoundItemView>();
        view->Init(*go);
        cells.emplace_back(go, std::move(view));
    }
    for (std::size_t k = 0; k < cells.size(); ++k)
    {
        const bool on = k < items.size();
        if (on)
        {
            cells[k].second->ShowItem(items[k].first, items[k].second, kHideDebrisProgress, true);
        }
        // Qualified because the member Show hides the free function of the same name inside this
        // class.
        ShopUiParts::Show(cells[k].first, on);
    }
    // Cells the panel lays out beyond the list are not shown either.
    if (parent)
    {
        auto& t = parent->GetTransform();
        for (std::size_t k = cells.size(); k < t.ChildCount(); ++k)
        {
            t.GetChild(k)->GetGameObject().SetActive(false);
        }
    }
}

// Cleans up each view before its owning pointer goes. Nothing here removes the children from the
// parent, so a later Show counts from child 0 again and takes the same objects.
void ILRewardCells::Clear()
{
    for (auto& cell : cells)
    {
        cell.second->Cleanup();
    }
    cells.clear();
}

// ---- advert cells

void ILWatchCommodityView::Init(dm::engine::scene::GameObject& cell, std::function<void(std::int32_t)> click)
{
    auto& t = cell.GetTransform();
    view = &cell;
    BindLayout(&cell);
    rewards.parent = ExtensionUtil::FindGo(t, "rawards");
    rewards.tmpl = ExtensionUtil::FindGo(t, "rawards/item");
    rewards.cells.reserve(2);
    // Tested after BindLayout, which binds the button. With no handler or no button nothing is
    // hooked, and hooked_ stays false so that Cleanup has nothing to remove.
    if (click && watchBtn)
    {
        _clickHandleOne = std::move(click);
        ExtensionUtil::AddClickEvent(watchBtn.Get(), Click::Bind<&ILWatchCommodityView::ClickHandle>(this));
        hooked_ = true;
    }
}

// A purchaseLimit of -1 means no limit. With limit 5 and 3 bought, left is 2 and the button is on;
// with 5 bought, left is 0 and it is off. Without a limit, 2 bought gives left = -3, but the limit
// label is hidden and the button stays on.
void ILWatchCommodityView::ShowData(const CommodityInfo& info)
{
    commodityId = info.commodityId;
    WindowText::SetRaw(commodityName.Get(), TxtKey(info));
    const std::int32_t left = info.purchaseLimit - info.boughtNum;
    Show(limitTipsObj, info.purchaseLimit != -1);
    WindowText::SetRaw(limitTipsText.Get(), Util::FormatLocalizationWord("SHOP_UI_25", std::to_string(left)));
    rewards.Show(Contents(info));
    const bool on = info.purchaseLimit == -1 || left >= 1;
    ButtonLook(watchBtn.Get(), watchBtnText.Get(), BtnType::BtnYellow2, on);
    if (watchBtnImage)
    {
        // The flag is inverted here: true goes in when the good can no longer be taken.
        GraphicsUtil::SetButtonState(!on, watchBtnImage.Get());
    }
    WindowText::SetRaw(watchBtnText.Get(),
                       Util::FormatLocalizationWord(on ? "CARD_MONTH_UI_16" : "SHOP_UI_4"));
}

void ILWatchCommodityView::ClickHandle()
{
    // The handler is empty when Init got none and after Cleanup; calling an empty std::function
    // would throw.
    if (_clickHandleOne)
    {
        _clickHandleOne(commodityId);
    }
}

void ILWatchCommodityView::Cleanup()
{
    // The click has to be removed while watchBtn is still bound, since resetting the nodes below
    // loses the button. The delegate is built from the same method and object as in Init, so it
    // names the same listener.
    if (hooked_ && watchBtn)
    {
        ExtensionUtil::RemoveClickEvent(watchBtn.Get(),
                                        Click::Bind<&ILWatchCommodityView::ClickHandle>(this));
    }
    hooked_ = false;
    _clickHandleOne = nullptr;
    rewards.Clear();
    view = nullptr;
    // Assigns to the base part alone: the bound nodes are reset, while this class's own fields are
    // cleared by the lines around it.
    static_cast<WatchCommodityNodes&>(*this) = {};
    commodityId = 0;
}

// ---- the tab

void ILWatchFilmShopUI::Init(BaseWindow* win)
{
    ILCountdownShopUI::Init(win);
    if (root)
    {
        auto& t = root->GetTransform();
        BindLayout(root.Get());
        for (int k = 0; k < watchFilmCount; ++k)
        {
            // Looks for shopItemView0 to shopItemView2. A cell the panel lacks leaves its slot
            // null, and the drawing and Destroy both skip null slots.
            if (auto* cell = ExtensionUtil::FindGo(t, "shopView/shopItemView" + std::to_string(k)))
            {
                commodityViews[static_cast<std::size_t>(k)] = std::make_unique<ILWatchCommodityView>();
                commodityViews[static_cast<std::size_t>(k)]->Init(
                    *cell, [this](std::int32_t id) { WatchFilmObClick(id); });
            }
        }
        iLCompoundItemViews.parent = ExtensionUtil::FindGo(t, "watchAward/item/rawards");
        iLCompoundItemViews.tmpl = ExtensionUtil::FindGo(t, "watchAward/item/rawards/item");
        privilegeViews.parent = ExtensionUtil::FindGo(t, "privilegeObj/privilege/privilegeAward");
        privilegeViews.tmpl = ExtensionUtil::FindGo(t, "privilegeObj/privilege/privilegeAward/item");
    }
    // Read even when there is no root. A missing constant gives an empty list, so debInfoCount is
    // 0 and the description page shows no lines.
    decInfo = ILConstCfg::privilegedText().value_or(std::vector<std::string>{});
    debInfoCount = static_cast<int>(decInfo.size());
}

const CommodityInfo* ILWatchFilmShopUI::Privilege()
{
    // Null when the shop system has no such pack; both callers test for that before using it.
    return ILShopSystem::Instance()->GetFirstCommodityByShopType(SHOPTYPEPRIVILEGE);
}

void ILWatchFilmShopUI::OnSubscribe(bool on)
{
    ILShopBaseUI::OnSubscribe(on);
    // One list serves both hooking and unhooking, so a button added here is covered in both
    // directions.
    HookClicks({{awardBtn.Get(), Click::Bind<&ILWatchFilmShopUI::CollectAccumulatedRewardsOnClick>(this)},
                {privilegeBuyBtn.Get(), Click::Bind<&ILWatchFilmShopUI::PrivilegeBuyOnClick>(this)},
                {privilegeDecBtn.Get(), Click::Bind<&ILWatchFilmShopUI::ShowPrivilegeDecInfo>(this)},
                {privilegeDecBackBtn.Get(), Click::Bind<&ILWatchFilmShopUI::OnDecBack>(this)}},
               on);
    // The base already redraws on "ShopUpdate" and "BuyCommodityComplete".
    const auto redraw = EventsManager::EventHandler::Bind<&ILWatchFilmShopUI::OnShopEvent>(this);
    const auto pay = EventsManager::EventHandler::Bind<&ILWatchFilmShopUI::OnPayResult>(this);
    // The award event redraws through OnShopEvent, while a payment result goes through OnPayResult
    // and touches the privilege panel alone.
    HookEvents({{ShopEvents::WatchFilmRewardGet, redraw}, {"ReciveChannelPayResult", pay}}, on);
}

void ILWatchFilmShopUI::Enter()
{
    if (!ILShopBadges::WATCHFILMSHOPISSOPEN)
    {
        // Set before the event goes out, so a listener that reads the flag in answer to it finds
        // it already true.
        ILShopBadges::WATCHFILMSHOPISSOPEN = true;
        EventsManager::Publish(ShopEvents::WatchFilmOpen);
    }
    ILCountdownShopUI::Enter();
    ShowPrivilegeInfo();
}

void ILWatchFilmShopUI::RefreshUI()
{
    ILShopBadges::WATCHFILMSHOPISSOPEN = true;
    ILCountdownShopUI::RefreshUI();
    // This returns the panel to the pack page, so a refresh closes an open description page.
    ShowPrivilegeInfo();
}

void ILWatchFilmShopUI::Destroy()
{
    // The pending task is bound to this object, so it is cancelled before anything it works on is
    // dropped.
    Util::ClearTimeout(layoutTask_);
    iLCompoundItemViews.Clear();
    for (auto& cell : commodityViews)
    {
        if (cell)
        {
            cell->Cleanup();
        }
        // Reset after Cleanup, which needs the view to unhook its button. The null slot then makes
        // a later draw skip the cell.
        cell.reset();
    }
    privilegeViews.Clear();
    privilegeDecViews.clear();
    ILCountdownShopUI::Destroy();
}

void ILWatchFilmShopUI::ShowCountdown(std::int64_t left)
{
    const std::string time = TimeTool::getShowTimeString(left, 4);
    WindowText::SetRaw(topTime.Get(), Util::FormatLocalizationWord("SHOP_UI_3", time));
    WindowText::SetRaw(awardTimeReset.Get(), Util::FormatLocalizationWord("SHOP_UI_24", time));
}

void ILWatchFilmShopUI::ShowWatchFilmData()
{
    const ILShopData* shop = Shop();
    RestartCountdown();
    // Counted afresh on each draw, because boughtNum is already a running count; adding to the old
    // sum would count purchases twice. Goods bought 2, 1 and 0 times give 3, and goods beyond the
    // cells do not count.
    addNum = 0;
    for (std::size_t i = 0; i < commodityViews.size(); ++i)
    {
        ILWatchCommodityView* cell = commodityViews[i].get();
        const bool has = shop != nullptr && i < shop->commodityInfos.size();
        if (cell == nullptr)
        {
            continue;
        }
        if (has)
        {
            const CommodityInfo& info = *shop->commodityInfos[i];
            cell->ShowData(info);
            addNum += info.boughtNum;
        }
    }
    isCanGetAward = addNum >= ILConstCfg::viewingCumulativeNum();
    ShowWatchFilmAddUpData();
}

void ILWatchFilmShopUI::ShowWatchFilmAddUpData()
{
    const std::int32_t target = ILConstCfg::viewingCumulativeNum();
    WindowText::SetRaw(bottomTips.Get(), Util::FormatLocalizationWord("SHOP_UI_7", std::to_string(target)));
    if (progressImage)
    {
        // With a target of 10, 4 purchases fill 0.4 of the bar and 12 are capped at 1.0, though
        // the text beside it reads 12/10. A target of 0 shows a full bar and avoids the division.
        progressImage->fillAmount =
            target > 0 ? std::min(1.0f, static_cast<float>(addNum) / static_cast<float>(target)) : 1.0f;
    }
    WindowText::SetRaw(progressValue.Get(), std::to_string(addNum) + "/" + std::to_string(target));
    std::vector<std::pair<std::int32_t, std::int32_t>> items;
    for (const auto& pair :
         ILConstCfg::viewingCumulativeReward().value_or(std::vector<dm::tables::IntArray>{}))
    {
        // A reward row needs its first two numbers; missing or shorter rows are left out.
        if (pair && pair->size() >= 2)
        {
            items.emplace_back((*pair)[0], (*pair)[1]);
        }
    }
    iLCompoundItemViews.Show(items);
    const ILShopData* shop = Shop();
    const bool collected = shop != nullptr && shop->isReceiveTimesAward;
    const bool claimable = isCanGetAward && !collected;
    // Three states in order: target not reached, reached and already collected, reached and open
    // to claim. The red dot and the active button go with the last one only.
    const char* term = !isCanGetAward ? "SHOP_UI_8"
                       : collected    ? "DRAWLOTTO_REWARD_STATE_01"
                                      : "SIGN_BUTTON_01";
    WindowText::SetRaw(awardBtnText.Get(), Util::FormatLocalizationWord(term));
    Show(awardRedPoint, claimable);
    ButtonLook(awardBtn.Get(), awardBtnText.Get(), BtnType::BtnYellow2, claimable);
}

void ILWatchFilmShopUI::WatchFilmObClick(std::int32_t commodityId)
{
    // Buys one unit. The click is tracked whatever becomes of the purchase.
    ILShopSystem::Instance()->BuyCommodity(commodityId, 1);
    Quillmere::Core::LogClientEvent::ClickTrack("ILWatchFilmShopUI", "watchBtn", "");
}

void ILWatchFilmShopUI::CollectAccumulatedRewardsOnClick()
{
    // Only sends the request; the award's state is read from the shop record at the next draw.
    ILShopMsg::SendGetShopTimesAwardRequest();
}

void ILWatchFilmShopUI::ShowPrivilegeInfo()
{
    // Also the way back from the description page, so both halves are set each time. With no pack
    // on sale both end up hidden.
    Show(privilege, true);
    Show(privilegeDec, false);
    const CommodityInfo* pack = Privilege();
    if (pack == nullptr)
    {
        Show(privilege, false);
        return;
    }
    WindowText::SetRaw(privilegeName.Get(), TxtKey(*pack));
    privilegeViews.Show(Contents(*pack));
    // The config is tested here, so the discount value below is read only when a config exists.
    const bool discount = pack->cfg != nullptr && pack->cfg->isDiscount == 1;
    Show(privilegeDiscount, discount);
    if (discount)
    {
        WindowText::SetRaw(
            privilegeDiscountValue.Get(),
            Util::FormatLocalizationWord(
                "SHOP_UI_23",
                DiscountNumber(pack->cfg->discount, Quillmere::Define::GlobleDefine::localOptions.language)));
    }
    // A pack without a limit stays on sale.
    const bool on = pack->purchaseLimit == -1 || pack->purchaseLimit - pack->boughtNum >= 1;
    // With limit 1 and nothing bought the pack is on sale; once bought, 1 - 1 = 0 switches the
    // text and look to the unavailable state.
    WindowText::SetRaw(privilegeByuText.Get(),
                       Util::FormatLocalizationWord(on ? "SHOP_UI_21" : "CARD_MONTH_UI_20"));
    ButtonLook(privilegeBuyBtn.Get(), privilegeByuText.Get(), on ? BtnType::BtnYellow2 : BtnType::BtnOK, on);
    WindowText::SetRaw(privilegePriceValue.Get(), Quillmere::Core::ILPaymentMgr::FormatLocalPrice(*pack));
}

void ILWatchFilmShopUI::PrivilegeBuyOnClick()
{
    if (const CommodityInfo* pack = Privilege())
    {
        ILShopSystem::Instance()->BuyCommodity(pack->commodityId, 1);
    }
}

void ILWatchFilmShopUI::OnPayResult(Quillmere::Core::EventData& data)
{
    // Other results leave the panel as it is.
    if (ShopTabParts::Paid(data))
    {
        ShowPrivilegeInfo();
    }
}

void ILWatchFilmShopUI::ShowPrivilegeDecInfo()
{
    Show(privilege, false);
    Show(privilegeDec, true);
    // Lines are made on the first opening and kept, so a second opening makes no new ones.
    while (static_cast<int>(privilegeDecViews.size()) < debInfoCount && privilegeDecItem && privilegeDecRect)
    {
        dm::engine::scene::GameObject* go =
            NextCell(*privilegeDecRect, *privilegeDecItem, privilegeDecViews.size());
        if (go == nullptr)
        {
            break;
        }
        privilegeDecViews.emplace_back(go->GetComponent<dm::engine::ui::Text>());
    }
    for (std::size_t k = 0; k < privilegeDecViews.size(); ++k)
    {
        // debInfoCount is the size of decInfo, so this test also keeps decInfo[k] in range.
        const bool on = static_cast<int>(k) < debInfoCount;
        if (on)
        {
            WindowText::SetRaw(privilegeDecViews[k].Get(), Util::FormatLocalizationWord(decInfo[k]));
        }
        Show(privilegeDecViews[k], on);
    }
    if (privilegeDecRect)
    {
        auto& t = privilegeDecRect->GetTransform();
        for (std::size_t k = privilegeDecViews.size(); k < t.ChildCount(); ++k)
        {
            t.GetChild(k)->GetGameObject().SetActive(false);
        }
    }
    // Laid out once the lines have their texts; the handle is dropped when the page goes away.
    Util::ClearTimeout(layoutTask_);
    // Since the earlier task was cancelled, opening the page twice in quick succession leaves one
    // pending run.
    layoutTask_ =
        Util::SetTimeout(Quillmere::Core::Action::Bind<&ILWatchFilmShopUI::ForcedToRefresh>(this), 0.01f);
}

void ILWatchFilmShopUI::ForcedToRefresh()
{
    auto* rect = privilegeDecRect.Get();
    if (rect == nullptr)
    {
        return;
    }
    // The rect is fitted before its lines are arranged, so the group works with the new size.
    // Either component may be absent, and its step is then skipped.
    if (auto* fitter = rect->GetComponent<dm::engine::ui::ContentSizeFitter>())
    {
        fitter->Fit();
    }
    if (auto* group = rect->GetComponent<dm::engine::ui::VerticalLayoutGroup>())
    {
        group->Arrange();
    }
}

}  // namespace Quillmere::UI
