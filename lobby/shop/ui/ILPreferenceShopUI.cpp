/*
 * Sells a store's packs one by one, and all together through a bundle button. ShowPreferenceData
 * walks the store's list, draws ordinary packs into the fixed cells and remembers the bundle by
 * its id for the button below them. Cells report clicks with the id and the buyable state from
 * their last drawing, and the tab passes purchases on to ILShopSystem. A paid result or a store
 * update leads back to a redraw, so cells carry no stock logic of their own between drawings.
 */
#include "lobby/shop/ui/ILPreferenceShopUI.h"

#include "engine/scene/Transform.h"

#include "core/log/BDebug.h"
#include "core/time/UtilDates.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/GlobleDefine.h"
#include "core/util/UtilText.h"

#include "platform/core/PlatformTypes.h"
#include "ui/system/UtilWindows.h"
#include "ui/text/GraphicsUtil.h"

#include "lobby/base/widgets/ILItemShowTypes.h"
#include "lobby/base/widgets/ILShopUiParts.h"
#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/base/window/EventHooks.h"
#include "lobby/shop/store/ILPaymentMgr.h"
#include "lobby/shop/store/ILShopSystem.h"
#include "lobby/shop/ui/ILShopTabParts.h"

#include "generated/lobby/tables/ILRecords.h"

#include <any>

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;
using Quillmere::Tool::BtnType;
using ShopTabParts::ButtonLook;
using ShopUiParts::Show;

namespace
{

// A commodity counts as the bundle when its table row lists included gifts. One without a table
// row is treated as an ordinary pack and gets a cell.
bool IsBundle(const CommodityInfo& info)
{
    return info.cfg != nullptr && info.cfg->includeGift && !info.cfg->includeGift->empty();
}

std::string Discount(const ILCommodityCfg& cfg)
{
    return Util::FormatLocalizationWord(
        "SHOP_UI_23", DiscountNumber(cfg.discount, Quillmere::Define::GlobleDefine::localOptions.language));
}

}  // namespace

// ---- pack cells

void ILPreferenceCommodityView::Init(dm::engine::scene::GameObject& cell,
                                     std::function<void(std::int32_t, bool)> click)
{
    view = &cell;
    BindLayout(&cell);
    if (rawards_par)
    {
        auto& slots = rawards_par->GetTransform();
        // Bounded by both the slot array and the children in the layout; slots with no child stay
        // null, and ShowData skips them.
        for (std::size_t k = 0; k < REWARDCONUT && k < slots.ChildCount(); ++k)
        {
            auto& slot = slots.GetChild(k)->GetGameObject();
            iLCompoundItemViews[k] = std::make_unique<ILCompoundItemView>();
            iLCompoundItemViews[k]->Init(slot);
            postions[k] = slot.GetComponent<dm::engine::ui::RectTransform>();
        }
    }
    // The button is hooked only when there is both a button and a handler; hooked_ records this so
    // that Cleanup removes just what was added.
    if (click && buyBtn)
    {
        _clickHandleOne = std::move(click);
        ExtensionUtil::AddClickEvent(buyBtn.Get(),
                                     Click::Bind<&ILPreferenceCommodityView::ClickHandle>(this));
        hooked_ = true;
    }
}

void ILPreferenceCommodityView::ShowData(const CommodityInfo& info)
{
    cfg = info.cfg;
    commodityId = info.commodityId;
    WindowText::SetRaw(commodityName.Get(), ShopTabParts::TxtKey(info));
    isCanBuy = ILShopSystem::IsCanBuy(info, 1);
    const bool free = info.currencyType == static_cast<std::int32_t>(ILCurrencyType::Free);
    Show(limitTipsObj, info.purchaseLimit != -1);
    // A limit of -1 means no limit, and the tip is hidden. Otherwise it shows what is left: a
    // limit of 5 with 2 bought shows 3.
    if (info.purchaseLimit != -1)
    {
        WindowText::SetRaw(limitTipsText.Get(),
                           Util::FormatLocalizationWord(free ? "SHOP_UI_25" : "SHOP_UI_26",
                                                        std::to_string(info.purchaseLimit - info.boughtNum)));
    }
    // Rewards: the layout of their number; a pack of more than three shows its first three.
    const auto items = ShopTabParts::Contents(info);
    const std::size_t n = items.size();
    // An empty pack matches no branch and leaves the pointer as it was; no slot reads it then,
    // because k < n fails for each one.
    if (n == 1)
    {
        localPostion = &localPostion_one;
    }
    else if (n == 2)
    {
        localPostion = &localPostion_two;
    }
    else if (n >= 3)
    {
        localPostion = &localPostion_three;
    }
    for (std::size_t k = 0; k < REWARDCONUT; ++k)
    {
        ILCompoundItemView* slot = iLCompoundItemViews[k].get();
        if (slot == nullptr)
        {
            continue;
        }
        const bool on = k < n;
        // Cells are refilled with other packs, so unused slots are hidden explicitly; otherwise
        // they would keep the rewards of the pack drawn before.
        slot->SetShow(on);
        if (!on)
        {
            continue;
        }
        if (auto* rect = postions[k].Get())
        {
            const dm::engine::scene::Vector3 at = (*localPostion)[k];
            rect->anchoredPosition = {at.x, at.y};
            rect->Layout();
        }
        slot->ShowItem(items[k].first, items[k].second, kHideDebrisProgress, true);
    }
    // Discount, by the rule of the shop cells: shown for 1 only.
    const bool discounted = !free && cfg != nullptr && cfg->isDiscount == 1;
    Show(discountObj, discounted);
    if (discounted)
    {
        WindowText::SetRaw(discount.Get(), Discount(*cfg));
    }
    Show(priceValue, !free);
    if (!free)
    {
        WindowText::SetRaw(priceValue.Get(), Quillmere::Core::ILPaymentMgr::FormatLocalPrice(info));
    }
    // Not being buyable is tested first, so a free pack that is used up gets the same label as a
    // paid one. Only a buyable pack is labelled by whether it is free.
    WindowText::SetRaw(buyBtnName.Get(), Util::FormatLocalizationWord(!isCanBuy ? "SHOP_UI_4"
                                                                      : free    ? "CARD_MONTH_UI_16"
                                                                                : "SHOP_UI_21"));
    // The red point marks a free pack that can still be taken, so it goes out on the redraw after
    // the last one.
    Show(redPoint, isCanBuy && free);
    ButtonLook(buyBtn.Get(), buyBtnName.Get(), BtnType::BtnOK, isCanBuy);
}

void ILPreferenceCommodityView::ClickHandle()
{
    if (_clickHandleOne)
    {
        // Both values are read at click time, so after a refill the button reports the pack now
        // shown and not the one present when it was hooked.
        _clickHandleOne(commodityId, isCanBuy);
    }
}

void ILPreferenceCommodityView::SetShow(bool show)
{
    Show(view, show);
}

// Returns the cell to its freshly constructed state. The order matters: the click is removed while
// buyBtn still points at the button, and the reward views are cleaned up before the final
// assignment drops them.
void ILPreferenceCommodityView::Cleanup()
{
    if (hooked_ && buyBtn)
    {
        ExtensionUtil::RemoveClickEvent(buyBtn.Get(),
                                        Click::Bind<&ILPreferenceCommodityView::ClickHandle>(this));
    }
    for (auto& slot : iLCompoundItemViews)
    {
        if (slot)
        {
            slot->Cleanup();
        }
    }
    *this = ILPreferenceCommodityView{};
}

bool ILPreferenceCommodityView::Clickable() const
{
    return buyBtn && buyBtn->interactable;
}

// Counts the slots whose own active flag is set, so the result does not depend on whether the cell
// or the tab around them is visible.
int ILPreferenceCommodityView::RewardsShown() const
{
    int shown = 0;
    for (const auto& slot : iLCompoundItemViews)
    {
        shown += slot && slot->GetTransform() != nullptr && slot->GetTransform()->ActiveSelf() ? 1 : 0;
    }
    return shown;
}

// The range is checked before the index is converted, so a negative k gives the zero vector, as
// does a slot without a rectangle.
dm::engine::scene::Vector3 ILPreferenceCommodityView::SlotPosition(int k) const
{
    const auto* rect = k >= 0 && k < REWARDCONUT ? postions[static_cast<std::size_t>(k)].Get() : nullptr;
    return rect != nullptr
               ? dm::engine::scene::Vector3{rect->anchoredPosition.x, rect->anchoredPosition.y, 0.0f}
               : dm::engine::scene::Vector3{};
}

ILCompoundItemView* ILPreferenceCommodityView::Slot(int k) const
{
    return k >= 0 && k < REWARDCONUT ? iLCompoundItemViews[static_cast<std::size_t>(k)].get() : nullptr;
}

// ---- the tab

void ILPreferenceShopUI::Init(BaseWindow* win)
{
    ILCountdownShopUI::Init(win);
    if (!root)
    {
        return;
    }
    auto& t = root->GetTransform();
    BindLayout(root.Get());
    // The layout numbers its cells from 1 and the array from 0, so "shopItemView1" becomes entry
    // 0. A cell absent from the layout leaves a null entry, which the other methods check for.
    for (int k = 1; k <= watchFilmCount; ++k)
    {
        if (auto* cell = ExtensionUtil::FindGo(t, "shopView/shopItemView" + std::to_string(k)))
        {
            auto& view = commodityViews[static_cast<std::size_t>(k - 1)];
            view = std::make_unique<ILPreferenceCommodityView>();
            view->Init(*cell, [this](std::int32_t id, bool canBuy) { PreferenceClick(id, canBuy); });
        }
    }
}

void ILPreferenceShopUI::OnSubscribe(bool on)
{
    // The base redraws on "ShopUpdate" and "BuyCommodityComplete".
    ILShopBaseUI::OnSubscribe(on);
    HookClicks(
        {{buyAllCommodityBtn.Get(), Click::Bind<&ILPreferenceShopUI::BuyAllCommodityBtnOnClick>(this)}}, on);
    // The result of a payment arrives as its own event, so it is hooked here in addition to the
    // base's store events.
    const auto pay = EventsManager::EventHandler::Bind<&ILPreferenceShopUI::ShowPreferenceDataHandler>(this);
    HookEvents({"ReciveChannelPayResult"}, pay, on);
}

void ILPreferenceShopUI::Destroy()
{
    // Cells are cleaned up before the base is destroyed, as they have to unhook their buttons
    // first. Clearing bundleId_ afterwards makes Bundle() return null.
    for (auto it = commodityViews.rbegin(); it != commodityViews.rend(); ++it)
    {
        if (*it)
        {
            (*it)->Cleanup();
        }
        it->reset();
    }
    bundleId_ = 0;
    ILCountdownShopUI::Destroy();
}

// Example: for a list of pack A, bundle, pack B, the cells 0 and 1 show A and B, and the bundle
// goes to the button. Should a list hold several bundles, the last one is used.
void ILPreferenceShopUI::ShowPreferenceData()
{
    const ILShopData* shop = Shop();
    RestartCountdown();
    // The packs fill the cells in list order wherever the bundle stands; cells without a pack are hidden.
    bundleId_ = 0;
    std::size_t pack = 0;
    // Stands in when there is no store, so the loop runs zero times and the code below still hides
    // the cells and the bundle button.
    static const std::vector<CommodityInfo*> none;
    for (CommodityInfo* info : shop != nullptr ? shop->commodityInfos : none)
    {
        if (IsBundle(*info))
        {
            bundleId_ = info->commodityId;
            continue;
        }
        if (pack < commodityViews.size())
        {
            if (auto* cell = commodityViews[pack].get())
            {
                cell->SetShow(true);
                cell->ShowData(*info);
            }
        }
        else
        {
            BDebug::LogWarning("ILPreferenceShopUI: no cell for pack " + std::to_string(info->commodityId));
        }
        // Counts packs, not drawn cells: a pack whose cell is null or beyond the array still
        // advances the position, and the hiding loop starts after the last one.
        ++pack;
    }
    for (std::size_t k = pack; k < commodityViews.size(); ++k)
    {
        if (auto* cell = commodityViews[k].get())
        {
            cell->SetShow(false);
        }
    }
    ShowBuyAllCommodityBtn(Bundle());
}

// Looks the bundle up by id on each call, so no pointer to a commodity is held from one drawing to
// the next. The id 0 stands for no bundle.
CommodityInfo* ILPreferenceShopUI::Bundle() const
{
    return bundleId_ != 0 ? ILShopSystem::Instance()->GetCommodityInfoByID(bundleId_) : nullptr;
}

void ILPreferenceShopUI::ShowBuyAllCommodityBtn(const CommodityInfo* bundle)
{
    // A store without a bundle has nothing for the button to buy.
    Show(buyAllCommodityBtn, bundle != nullptr);
    Show(priceAfterValue, bundle != nullptr);
    // Any nonzero isDiscount shows the discount here, while a pack cell requires exactly 1. The
    // check for a table row is part of this flag, which is why the row can be read further down
    // without another test.
    const bool discounted = bundle != nullptr && bundle->cfg != nullptr && bundle->cfg->isDiscount != 0;
    Show(discountObj, discounted);
    if (bundle == nullptr)
    {
        return;
    }
    if (discounted)
    {
        WindowText::SetRaw(discountValue.Get(), Discount(*bundle->cfg));
    }
    WindowText::SetRaw(priceAfterValue.Get(), Quillmere::Core::ILPaymentMgr::FormatLocalPrice(*bundle));
    // No limit stays on sale, as for the purchase entry.
    const bool on = bundle->purchaseLimit == -1 || bundle->purchaseLimit - bundle->boughtNum >= 1;
    // The look follows the purchase limit alone: a limit of 3 with 2 bought leaves 1 and stays on,
    // with 3 bought it goes off.
    ButtonLook(buyAllCommodityBtn.Get(), buyBtnNameText.Get(), BtnType::BtnOK, on);
}

void ILPreferenceShopUI::PreferenceClick(std::int32_t commodityId, bool canBuy)
{
    // A pack that was not buyable when drawn is ignored without an alert, unlike the bundle
    // button, which explains itself.
    if (canBuy)
    {
        ILShopSystem::Instance()->BuyCommodity(commodityId, 1);
    }
}

void ILPreferenceShopUI::BuyAllCommodityBtnOnClick()
{
    const CommodityInfo* bundle = Bundle();
    if (bundle == nullptr)
    {
        return;
    }
    // Asks for the state at the moment of the click, as the bundle may have changed since the
    // button was last drawn.
    if (!ILShopSystem::IsCanBuy(*bundle, 1))
    {
        Util::ShowAlert(Util::FormatLocalizationWord("SHOP_UI_30"));
        return;
    }
    ILShopSystem::Instance()->BuyCommodity(bundle->commodityId, 1);
}

void ILPreferenceShopUI::ShowPreferenceDataHandler(Quillmere::Core::EventData& data)
{
    // Results that do not count as paid leave the tab as it is.
    if (ShopTabParts::Paid(data))
    {
        ShowPreferenceData();
    }
}

void ILPreferenceShopUI::ShowCountdown(std::int64_t left)
{
    WindowText::SetRaw(timeResetValue.Get(), Util::ConvertMillTimeToHours(left));
}

// Gives null both for an index outside the cells and for a cell the layout did not have, so
// callers must check the result.
ILPreferenceCommodityView* ILPreferenceShopUI::Cell(int index)
{
    return index >= 0 && index < watchFilmCount ? commodityViews[static_cast<std::size_t>(index)].get()
                                                : nullptr;
}

bool ILPreferenceShopUI::BuyAllClickable() const
{
    // Reads the state of the button itself, which is what ButtonLook last set, and does not
    // evaluate the bundle again.
    return buyAllCommodityBtn && buyAllCommodityBtn->interactable;
}

}  // namespace Quillmere::UI
