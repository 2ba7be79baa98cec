/*
 * Offers two ticket purchases and shows what is paid and what is received. Refresh and InitParam
 * both redraw through SetUI, and the two buttons meet in Buy, which checks the balance before
 * passing the request to buyCards. Because the answer comes through a callback, panelIsOpen tells
 * whether the dialog still shows and life_ whether its state still stands.
 */
#include "lobby/shop/ui/ILExchangeDrawlottoItemUI.h"

#include "engine/module/ModuleDomain.h"
#include "engine/scene/Transform.h"

#include "core/log/BDebug.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"
#include "core/util/UtilText.h"

#include "ui/system/UtilWindows.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/tool/ILUtil.h"
#include "lobby/base/widgets/ILItemShowTypes.h"
#include "lobby/shop/inventory/ILItemSystem.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/lobby/tables/ILRecords.h"

namespace Quillmere::UI
{

void ILExchangeDrawlottoItemUI::Init(BaseWindowPtr win)
{
    InitBound<ILExchangeDrawlottoItemUINodes>(win, *this);
    // A cell view is made only where the layout supplied its node, so later code tests the view
    // pointers before using them.
    if (genCell)
    {
        genview = std::make_unique<ILCompoundItemView>();
        genview->Init(*genCell);
    }
    if (exchangeCell)
    {
        exchangeview = std::make_unique<ILCompoundItemView>();
        exchangeview->Init(*exchangeCell);
    }
}

// One list of button and handler pairs serves both hooking and unhooking, so a button added here
// is covered in both directions.
void ILExchangeDrawlottoItemUI::OnSubscribe(bool on)
{
    HookClicks({{closebtn.Get(), Click::Bind<&ILExchangeDrawlottoItemUI::OnClose>(this)},
                {oneBtn.Get(), Click::Bind<&ILExchangeDrawlottoItemUI::BuyOne>(this)},
                {tenBtn.Get(), Click::Bind<&ILExchangeDrawlottoItemUI::BuyTen>(this)}},
               on);
}

void ILExchangeDrawlottoItemUI::Refresh()
{
    ILDialog::Refresh();
    // Hiding cleared this flag; without setting it again, a reopened dialog would show no success
    // alert.
    panelIsOpen = true;
    SetUI();
}

void ILExchangeDrawlottoItemUI::Hiding()
{
    panelIsOpen = false;
    ILHookedWindow::Hiding();
}

void ILExchangeDrawlottoItemUI::Destroy()
{
    panelIsOpen = false;
    // The old token has no other strong owner, so replacing it expires the weak pointers held by
    // pending purchases, even while this object still exists.
    life_ = std::make_shared<int>(0);
    for (auto* cell : {genview.get(), exchangeview.get()})
    {
        if (cell != nullptr)
        {
            cell->Cleanup();
        }
    }
    genview.reset();
    exchangeview.reset();
    ILHookedWindow::Destroy();
}

void ILExchangeDrawlottoItemUI::InitParam(std::int32_t itemId)
{
    panelIsOpen = true;
    exchangeItemId = itemId;
    SetUI();
}

void ILExchangeDrawlottoItemUI::SetUI()
{
    const ILItemCfg* price = ILCfgMgr::GetILItemCfg(PRICE_ITEM);
    const std::int32_t one = ILConstCfg::onceSeniorDrawLottoCardPriceForDiamond();
    const std::int32_t ten = ILConstCfg::tenSeniorDrawLottoCardPriceForDiamond();
    if (oneBtn_price)
    {
        oneBtn_price->text = Util::GetTextNumberLongKMBT(one);
    }
    if (tenBtn_price)
    {
        tenBtn_price->text = Util::GetTextNumberLongKMBT(ten);
    }
    // Without a record for the price item, both icons keep the sprite they had.
    if (price != nullptr)
    {
        for (auto* icon : {oneBtn_priceIcon.Get(), tenBtn_priceIcon.Get()})
        {
            if (icon != nullptr)
            {
                KernoExt::SetSprite(*icon, price->icon);
            }
        }
    }
    // The paid cell shows the price of one ticket; the price of ten appears only on its button.
    if (genview)
    {
        genview->ShowItem(PRICE_ITEM, one, kHideDebrisProgress, true);
    }
    // An id without an item record, such as one not yet set by InitParam, leaves the received cell
    // untouched.
    if (exchangeview && ILCfgMgr::GetILItemCfg(exchangeItemId) != nullptr)
    {
        exchangeview->ShowItem(exchangeItemId, 1, kHideDebrisProgress, true);
    }
}

void ILExchangeDrawlottoItemUI::Buy(std::int32_t count)
{
    // Any count other than 1 is checked against the price of ten, so callers must pass 1 or 10, as
    // BuyOne and BuyTen do.
    const std::int32_t price = count == 1 ? ILConstCfg::onceSeniorDrawLottoCardPriceForDiamond()
                                          : ILConstCfg::tenSeniorDrawLottoCardPriceForDiamond();
    // A balance equal to the price is enough: 100 held against a price of 100 goes through.
    if (ILItemSystem::Instance()->GetItemCountByItemID(PRICE_ITEM) < price)
    {
        Quillmere::Tool::ILUtil::DiamondNotEnough();
        return;
    }
    if (!buyCards)
    {
        BDebug::LogError("ticket exchange: no purchase road is bound");
        return;
    }
    buyCards(count,
             [this, life = std::weak_ptr<int>(life_)]
             {
                 // The order matters: the token is tested first, and the short circuit keeps
                 // panelIsOpen from being read through a this that may be gone.
                 if (!life.expired() && panelIsOpen)
                 {
                     Util::ShowAlert(Util::FormatLocalizationWord("ROLE_EXCHANGE_PROMPT_3"));
                 }
             });
}

void ILExchangeDrawlottoItemUI::OnClose()
{
    WindowManager::CloseDialog(std::string(UINAME), false);
}

std::string ILExchangeDrawlottoItemUI::OnePrice() const
{
    // Returns the label as displayed, already shortened by the number formatter, or an empty
    // string without a label.
    return oneBtn_price ? oneBtn_price->text : std::string();
}

std::string ILExchangeDrawlottoItemUI::TenPrice() const
{
    return tenBtn_price ? tenBtn_price->text : std::string();
}

void ILExchangeDrawlottoItemUI::Define(dm::engine::module::ModuleDomain& domain)
{
    // InitParam is reached by this registered name, so renaming it here breaks callers that look
    // it up.
    domain
        .DefineClass<ILExchangeDrawlottoItemUI>(WindowClassName(UINAME),
                                                domain.FindClass(ILDialog::kClassName))
        .Method("InitParam", &ILExchangeDrawlottoItemUI::InitParam);
}

}  // namespace Quillmere::UI
