/*
 * Runs an exchange dialog that gives gold or strength for diamonds or for a watched advert. SetUI
 * stores the type and derives the price, the gain and the purchases left today; OnExchange later
 * checks the balance against that stored price. The second tick redraws only the countdowns. Both
 * ways of paying go through Buy, and its answer reaches ExchangeResponse, which redraws everything
 * through Refresh with the stored type.
 */
#include "lobby/shop/ui/ILExchangeResourceUI.h"

#include "engine/module/ModuleDomain.h"
#include "engine/scene/Transform.h"

#include "core/log/BDebug.h"
#include "core/time/SecondTicker.h"
#include "core/time/TimeTool.h"
#include "core/time/UtilDates.h"
#include "core/util/UtilText.h"

#include "ui/system/UtilWindows.h"
#include "ui/text/GraphicsUtil.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/tool/ILAdvertismentMgr.h"
#include "lobby/base/tool/ILUtil.h"
#include "lobby/base/widgets/ILShopUiParts.h"
#include "lobby/base/widgets/ILViewInit.h"
#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/base/window/EventHooks.h"
#include "lobby/player/ILPlayerMsg.h"
#include "lobby/player/ILPlayerSystem.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"

#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/lobby/tables/ILRecords.h"

#include <algorithm>

namespace Quillmere::UI
{

using Drakmoor2::Tools::TimeTool;
using Quillmere::Core::EventsManager;

namespace
{

constexpr std::string_view kStrengthInfoChange = "StrengthInfoChange";

// The entry for `index` of a price or amount list, the last one past its end; 0 for none.
std::int32_t At(const std::vector<std::int32_t>& list, std::int32_t index)
{
    // This must come before the clamp: for an empty list the upper bound would be -1, below the
    // lower one, which std::clamp does not allow.
    if (list.empty())
    {
        return 0;
    }
    // With the list 50, 100, 150, index 1 gives 100, index 7 gives 150 and index -1 gives 50.
    return list[static_cast<std::size_t>(
        std::clamp<std::int32_t>(index, 0, static_cast<std::int32_t>(list.size()) - 1))];
}

// A null table array becomes an empty list, which At then reads as 0.
std::vector<std::int32_t> Ints(const dm::tables::IntArray& array)
{
    return array ? *array : std::vector<std::int32_t>{};
}

// With no stamina source set, callers get a default record, so they need not test the function
// themselves.
ILExchangeResourceUI::Stamina StaminaNow()
{
    return ILExchangeResourceUI::stamina ? ILExchangeResourceUI::stamina() : ILExchangeResourceUI::Stamina{};
}

}  // namespace

void ILExchangeResourceUI::Init(BaseWindowPtr win)
{
    auto* body = InitBound<ILExchangeResourceUINodes>(win, *this);
    // Kept as a member so that OnSubscribe passes the same action when it hooks and unhooks the
    // tick. It is set before the early return, so it exists even without a body.
    tick_ = Quillmere::Core::Action::Bind<&ILExchangeResourceUI::SecondTickHandler>(this);
    if (body == nullptr)
    {
        return;
    }
    if (freebtn)
    {
        // The countdown button only shows the time.
        Quillmere::Tool::GraphicsUtil::SetButtonState(true, &freebtn->GetGameObject(), false);
        freebtn->interactable = false;
    }
    InitOn(genview, genCell.Get());
    InitOn(exchangeview, exchangeCell.Get());
}

void ILExchangeResourceUI::OnSubscribe(bool on)
{
    HookClicks({{closebtn.Get(), Click::Bind<&ILExchangeResourceUI::OnClose>(this)},
                {exchangebtn.Get(), Click::Bind<&ILExchangeResourceUI::OnExchange>(this)},
                {freeplaybtn.Get(), Click::Bind<&ILExchangeResourceUI::OnFree>(this)}},
               on);
    const auto handler = EventsManager::EventHandler::Bind<&ILExchangeResourceUI::OnResource>(this);
    HookEvents({kStrengthInfoChange, Quillmere::Define::ILEventDefine::GOLD_INFO_CHANGE}, handler, on);
    HookSecondTick(tick_, on);
}

void ILExchangeResourceUI::Refresh()
{
    // Draws again with the type of the last SetUI call, so a caller must have chosen the type
    // through SetUI beforehand.
    ILDialog::Refresh();
    SetUI(_exchangetype);
}

void ILExchangeResourceUI::Destroy()
{
    genview.Cleanup();
    exchangeview.Cleanup();
    ILHookedWindow::Destroy();
}

void ILExchangeResourceUI::SetUI(std::int32_t type)
{
    // Stored before anything else because Slot and SetBackTime, called further down, read the
    // field and not the parameter.
    _exchangetype = type;
    // Hidden here and shown again by SetBackTime at the end, so an unknown type leaves the time
    // line hidden.
    ShopUiParts::Show(backtime, false);
    ShopUiParts::Show(freec, true);
    std::int32_t gained = 0;
    std::int32_t gainedLink = 0;
    std::int32_t freeLimit = 0;
    std::int32_t buyLimit = 0;
    // The amount of gold follows the player's progress, counted from one: progress 1 reads entry
    // 0. With no progress source the index is -1, which At raises to the first entry.
    if (type == static_cast<std::int32_t>(ILExchangeResourceType::Gold))
    {
        const ILPlayerSystem& player = *ILPlayerSystem::Instance();
        // The number of purchases already made is the index of the next price: with prices 50 and
        // 100 and one purchase made, the next costs 100.
        consumeCount = At(Ints(ILConstCfg::coinPrice()), player.goldDiamondTimes);
        // Past the list's end the last amount stands.
        gained =
            At(Ints(ILConstCfg::coinProgressIndexNum()), (maxProgressIndex ? maxProgressIndex() : 0) - 1);
        gainedLink = ILConstCfg::goldType();
        freeLimit = ILConstCfg::coinAdDailyTimes();
        buyLimit = ILConstCfg::coinBuyDailyTimes();
        freeCount = freeLimit - player.goldBuyFreeTimes;
        excCount = buyLimit - player.goldDiamondTimes;
    }
    else if (type == static_cast<std::int32_t>(ILExchangeResourceType::Strength))
    {
        const Stamina now = StaminaNow();
        // The price of the next purchase: indexed by the purchases used, so the shown price is charged.
        consumeCount = At(Ints(ILConstCfg::buyStrengthPrice()), now.purchased);
        gained = ILConstCfg::buyStrengthNum();
        gainedLink = ILConstCfg::strengthType();
        freeLimit = ILConstCfg::adStrengthDailyLimit();
        buyLimit = ILConstCfg::buyStrengthDailyLimit();
        // Advert rewards and diamond purchases have separate daily limits, so using up one leaves
        // the other open.
        freeCount = freeLimit - now.advertised;
        excCount = buyLimit - now.purchased;
    }
    else
    {
        // For an unknown type the cells, counters and exchange button keep what the previous call
        // gave them.
        return;
    }
    // Both items are looked up by resource type and link id. If a record is missing, only its own
    // cell is skipped and the counters are still drawn.
    const ILItemCfg* price =
        ILItemSystem::FindFirstByTypeAndLinkId(ILConstCfg::resourceType(), ILConstCfg::diamondType());
    const ILItemCfg* gain = ILItemSystem::FindFirstByTypeAndLinkId(ILConstCfg::resourceType(), gainedLink);
    const auto hide = static_cast<std::int32_t>(ILCompoundItemViewShowType::HideDebrisProgress);
    if (price != nullptr)
    {
        genview.ShowItem(price->ID, consumeCount, hide, true);
    }
    if (gain != nullptr)
    {
        exchangeview.ShowItem(gain->ID, gained, hide, true);
    }
    // Shows what is left, not what is used: a limit of 5 with 2 used reads 3/5.
    WindowText::SetRaw(freenum.Get(), std::to_string(freeCount) + "/" + std::to_string(freeLimit));
    WindowText::SetRaw(exchangenum.Get(), std::to_string(excCount) + "/" + std::to_string(buyLimit));
    // Both countdowns are drawn at once, since otherwise they would show old text until the next
    // second tick.
    SetFreeAdvBackTime();
    SetBackTime();
    if (exchangebtn)
    {
        // The look and the interactable flag are set separately from the same count and must
        // agree. Testing below one also covers a negative remainder, which a limit lowered under
        // the used count would give.
        Quillmere::Tool::GraphicsUtil::SetButtonState(excCount < 1, &exchangebtn->GetGameObject());
        exchangebtn->interactable = excCount >= 1;
    }
}

// Gold and strength have separate advert cooldowns. Any type other than gold falls to the strength
// slot.
ILAdvertismentCDModule ILExchangeResourceUI::Slot() const
{
    return _exchangetype == static_cast<std::int32_t>(ILExchangeResourceType::Gold)
               ? ILAdvertismentCDModule::ExchangeGold
               : ILAdvertismentCDModule::ExchangeStrength;
}

void ILExchangeResourceUI::SetFreeAdvBackTime()
{
    const std::int64_t remaining =
        ILPlayerSystem::Instance()->GetAbleOpenAdverTimeStamp(static_cast<int>(Slot())) -
        TimeTool::ServerMillisec();
    // Less than a whole second counts as finished, because the division below would show it as
    // zero: 999 ms would give 0, 1000 ms gives 1.
    const bool counting = remaining > 999;
    if (counting)
    {
        WindowText::SetRaw(freebtntxt.Get(), Util::ConvertTimeToHours(remaining / 1000));
    }
    // The two buttons exclude each other: the countdown while the cooldown runs, the playable one
    // otherwise.
    ShopUiParts::Show(freebtn, counting);
    ShopUiParts::Show(freeplaybtn, !counting);
}

void ILExchangeResourceUI::SetBackTime()
{
    // The time is read once, so the midnight and settlement countdowns refer to the same instant.
    const std::int64_t now = TimeTool::ServerMillisec();
    const auto untilMidnight = [now]
    {
        // Milliseconds become whole seconds, rounded down: 90500 ms left shows as 90 s. A negative
        // result is raised to 0 below.
        const std::int64_t seconds = (Util::GetNextTimeUTC0(now, 1) - now) / 1000;
        return Util::FormatLocalizationWord("ACCESS_TEXT_08",
                                            Util::ConvertTimeToHours(std::max<std::int64_t>(0, seconds)));
    };
    // The time to midnight is the default. For strength it gives way to the next settlement, but
    // only while that is at least one second off.
    std::string text = untilMidnight();
    if (_exchangetype == static_cast<std::int32_t>(ILExchangeResourceType::Strength))
    {
        const std::int64_t remaining = StaminaNow().nextSettlement - now;
        if (remaining >= 1000)
        {
            text = Util::FormatLocalizationWord("ACCESS_TEXT_07", Util::ConvertTimeToHours(remaining / 1000));
        }
    }
    WindowText::SetRaw(backtime.Get(), text);
    ShopUiParts::Show(backtime, true);
}

// Prices and counters are not touched here; they change only when SetUI runs.
void ILExchangeResourceUI::SecondTickHandler()
{
    SetFreeAdvBackTime();
    SetBackTime();
}

// Type 1 is the purchase without diamonds that OnFree makes, type 2 the diamond purchase from
// OnExchange. Both kinds end in ExchangeResponse.
void ILExchangeResourceUI::Buy(std::int32_t buyType)
{
    if (_exchangetype == static_cast<std::int32_t>(ILExchangeResourceType::Gold))
    {
        ILPlayerMsg::BuyGoldRequest(buyType, [this] { ExchangeResponse(); });
        return;
    }
    // The purchase function comes with the stamina record and may be empty; then nothing is sent
    // and only a warning is logged.
    const Stamina now = StaminaNow();
    if (now.buy)
    {
        now.buy(buyType, [this] { ExchangeResponse(); });
    }
    else
    {
        BDebug::LogWarning("ILExchangeResourceUI: no stamina purchase in this lobby");
    }
}

void ILExchangeResourceUI::OnExchange()
{
    // Compares with the price SetUI last displayed, so the check and the screen agree. A balance
    // equal to the price passes.
    if (ILCurrencySystem::Instance()->GetResCount(ILConstCfg::diamondType()) < consumeCount)
    {
        Quillmere::Tool::ILUtil::DiamondNotEnough();
        return;
    }
    Buy(2);
}

void ILExchangeResourceUI::OnFree()
{
    const bool gold = _exchangetype == static_cast<std::int32_t>(ILExchangeResourceType::Gold);
    // The slot is fixed before the advert starts, because the dialog may switch type while it
    // plays. The failure callback captures this number alone and so does not depend on the dialog
    // still existing.
    const int slot = static_cast<int>(Slot());
    ILPlayerSystem& player = *ILPlayerSystem::Instance();
    // The cooldown starts at the click, before the outcome is known, so a second click cannot
    // start another advert meanwhile. A cooldown of 30 s sets the stamp 30000 ms ahead, multiplied
    // in 64 bits.
    player.SetAbleOpenAdverTimeStamp(
        TimeTool::ServerMillisec() + std::int64_t{ILConstCfg::adClickCooldown()} * 1000, slot);
    // With free advertising no advert is shown and the reward is requested directly. The countdown
    // then appears with the next tick or with the redraw after the answer.
    if (ILPlayerSystem::isFreeAdvertising())
    {
        Buy(1);
        return;
    }
    // The server grants a watched advert's reward; a failed one frees the button again at once.
    Quillmere::Core::ILAdvertismentMgr::ShowRewardAD(
        gold ? FreeGetGold : FreeGetStrength, {},
        [slot](std::int32_t)
        { ILPlayerSystem::Instance()->SetAbleOpenAdverTimeStamp(TimeTool::ServerMillisec(), slot); },
        std::nullopt);
    // Swaps the buttons without waiting for the tick. If the failure callback has already run,
    // this draws the playable button again.
    SetFreeAdvBackTime();
}

void ILExchangeResourceUI::ExchangeResponse()
{
    Util::ShowAlert(Util::FormatLocalizationWord("ROLE_EXCHANGE_PROMPT_3"));
    // The redraw reads the counts again, so the remaining purchases and the next price follow the
    // player's current data.
    Refresh();
}

void ILExchangeResourceUI::OnClose()
{
    WindowManager::CloseDialog(std::string(UINAME), false);
}

// Reads the button's visibility, so it reflects the last countdown redraw and not the cooldown
// itself.
bool ILExchangeResourceUI::FreeLive() const
{
    return ShopUiParts::IsShown(freeplaybtn);
}

bool ILExchangeResourceUI::ExchangeClickable() const
{
    return exchangebtn && exchangebtn->interactable;
}

void ILExchangeResourceUI::Define(dm::engine::module::ModuleDomain& domain)
{
    // SetUI is registered by name with its type argument, which lets a caller choose gold or
    // strength when opening the dialog.
    domain.DefineClass<ILExchangeResourceUI>(WindowClassName(UINAME), domain.FindClass(ILDialog::kClassName))
        .Method("SetUI", &ILExchangeResourceUI::SetUI);
}

}  // namespace Quillmere::UI
