/*
 * Runs the top-up dialog, which sells the packs of one shop, and the jump that opens the shop
 * window on a given tab. Init ties each cell to a child of the money list and gives it a callback
 * into the dialog. Enter and Refresh both restore the drawing orders and refill the cells from the
 * shop system. A click travels from the cell's button through that callback to the shop system
 * with the commodity's id. Destroy releases the cells before the base window.
 */
#include "lobby/shop/ui/ILTopUpUI.h"

#include "engine/scene/Transform.h"

#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"
#include "core/util/UtilText.h"

#include "ui/effects/EffectOrder.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/tool/ILWindowEffects.h"
#include "lobby/base/widgets/ILShopUiParts.h"
#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/base/window/EventHooks.h"
#include "lobby/shop/store/ILPaymentMgr.h"
#include "lobby/shop/store/ILShopSystem.h"
#include "lobby/shop/ui/ILShopUI.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILRecords.h"

namespace Quillmere::UI
{

// The layout is bound before subscribing because OnSubscribe hooks `buyBtn`.
void ILTopUpView::Init(dm::engine::scene::GameObject& cell, std::function<void(std::int32_t)> click)
{
    view = &cell;
    BindLayout(&cell);
    _clickHandleOne = std::move(click);
    Subscribe(true);
}

void ILTopUpView::OnSubscribe(bool on)
{
    // The delegate holds this cell's address, so the cell must not move while subscribed.
    const Click click = Click::Bind<&ILTopUpView::ClickHandle>(this);
    HookClicks({{buyBtn.Get(), click}}, on);
}

void ILTopUpView::SetData(const CommodityInfo& commodity)
{
    commodityId = commodity.commodityId;
    const ILCommodityCfg* cfg = commodity.cfg;
    if (cfg == nullptr)
    {
        return;
    }
    if (icon)
    {
        KernoExt::SetSprite(*icon, cfg->dispPic);
    }
    // A cell has room for one item, so only the first entry counts: ids {7, 8} with amounts {100,
    // 5} draw the icon of 7 and the amount 100. An empty or missing list leaves its part as it
    // was.
    if (cfg->itemNums && !cfg->itemNums->empty())
    {
        WindowText::SetRaw(itemNum.Get(), Util::GetTextNumberLongKMBT(cfg->itemNums->front()));
    }
    if (cfg->itemIds && !cfg->itemIds->empty() && itemIcon)
    {
        if (const ILItemCfg* item = ILCfgMgr::GetILItemCfg(cfg->itemIds->front()))
        {
            KernoExt::SetSprite(*itemIcon, item->icon);
        }
    }
    WindowText::SetKey(name.Get(), cfg->txtKey);
    WindowText::SetRaw(priceValue.Get(), Quillmere::Core::ILPaymentMgr::FormatLocalPrice(commodity));
}

void ILTopUpView::SetShow(bool show)
{
    ShopUiParts::Show(view, show);
}

void ILTopUpView::ClickHandle()
{
    // An id of 0 stands for no commodity, so such a click is dropped.
    if (_clickHandleOne && commodityId != 0)
    {
        _clickHandleOne(commodityId);
    }
}

void ILTopUpView::Cleanup()
{
    // Unsubscribing comes first because it needs `buyBtn`, which the reset below clears along with
    // the callback into the dialog.
    Subscribe(false);
    *this = ILTopUpView{};
}

void ILTopUpUI::Init(BaseWindowPtr win)
{
    InitBound<ILTopUpUINodes>(win, *this);
    auto* list = moneyList ? &moneyList->GetTransform() : nullptr;
    // Stops at the shorter of the cell array and the list's children; without a list, no cell is
    // bound.
    for (std::size_t i = 0; list != nullptr && i < SHOPDATACOUNT && i < list->ChildCount(); ++i)
    {
        topUpViews[i].Init(list->GetChild(i)->GetGameObject(),
                           [this](std::int32_t id) { BuyCommodityOnClick(id); });
    }
}

void ILTopUpUI::OnSubscribe(bool on)
{
    HookClicks({{exitBtn.Get(), Click::Bind<&ILTopUpUI::ExitOnClick>(this)}}, on);
}

void ILTopUpUI::Enter()
{
    ILHookedWindow::Enter();
    SetOrders();
    ShowCommodityDatas();
}

void ILTopUpUI::Refresh()
{
    ILDialog::Refresh();
    SetOrders();
    ShowCommodityDatas();
}

void ILTopUpUI::SetOrders()
{
    // Orders count up from the window's root: frame effect 1, upper canvas 20, title effect 21.
    // The canvas thus covers the frame effect, and the title effect plays over the canvas.
    ILWindowEffects::Play(frameEff.Get(), windowRoot.Get(), 1);
    if (auto* upper = canvas.Get())
    {
        Quillmere::Tool::EffectOrder::ChangeOrderTo(*upper, ILWindowEffects::OrderOver(windowRoot.Get(), 20));
    }
    ILWindowEffects::Play(titleEff.Get(), windowRoot.Get(), 21);
}

void ILTopUpUI::ShowCommodityDatas()
{
    // The shop is looked up at each draw, and a missing one hides all cells. Packs fill cells in
    // list order, and those past SHOPDATACOUNT are not shown.
    const ILShopData* shop = ILShopSystem::Instance()->GetShopDataByShopType(SHOPTYPE);
    for (std::size_t k = 0; k < SHOPDATACOUNT; ++k)
    {
        // A shop of fewer packs leaves the rest of the cells hidden.
        const bool held = shop != nullptr && k < shop->commodityInfos.size();
        topUpViews[k].SetShow(held);
        if (held)
        {
            topUpViews[k].SetData(*shop->commodityInfos[k]);
        }
    }
}

void ILTopUpUI::BuyCommodityOnClick(std::int32_t commodityId)
{
    ILShopSystem::Instance()->BuyCommodity(commodityId, 1);
}

void ILTopUpUI::ExitOnClick()
{
    WindowManager::CloseDialog(std::string(UINAME), true);
}

// Stops the two effects SetOrders started; the next Enter plays them again.
void ILTopUpUI::Hiding()
{
    ILHookedWindow::Hiding();
    ILWindowEffects::Stop(frameEff.Get());
    ILWindowEffects::Stop(titleEff.Get());
}

void ILTopUpUI::Destroy()
{
    // Each cell's callback captures this dialog, so the cells are unhooked before the base window
    // is torn down.
    for (auto it = topUpViews.rbegin(); it != topUpViews.rend(); ++it)
    {
        it->Cleanup();
    }
    ILHookedWindow::Destroy();
}

std::shared_ptr<ILShopJump> ILShopJump::Instance()
{
    static const auto jump = std::make_shared<ILShopJump>();
    return jump;
}

bool ILShopJump::LocateTo(const std::vector<int>& jumpParam, const std::vector<std::any>& /*extraParam*/)
{
    const std::int32_t tab = ILShopSystem::TabOfJump(jumpParam);
    // Tab 0 means the parameters name no shop tab; the jump still reports success but opens
    // nothing.
    if (tab == 0)
    {
        return true;
    }
    // The tab is chosen in the callback because InitParam needs the opened window. The result is
    // true whether or not the window opens.
    WindowManager::OpenWindow(std::string(ILShopUI::UINAME),
                              [tab](BaseWindow& opened)
                              {
                                  if (auto* shop = dynamic_cast<ILShopUI*>(opened.ILWin.get()))
                                  {
                                      shop->InitParam(tab);
                                  }
                              });
    return true;
}

}  // namespace Quillmere::UI
