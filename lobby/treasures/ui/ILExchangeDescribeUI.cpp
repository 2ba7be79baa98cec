/*
 * Drives the dialog that sells extra treasure-raid fights for diamonds. SetUI reads the remaining
 * purchases and the current price from the raid system, writes both labels and keeps the price in
 * consumeCount, which OnExchange compares with the player's diamonds before sending the request. A
 * successful reply and the two subscribed resource events lead back to Refresh, which runs SetUI
 * again with the remembered type.
 */
#include "lobby/treasures/ui/ILExchangeDescribeUI.h"

#include "engine/module/ModuleDomain.h"
#include "engine/scene/Transform.h"

#include "core/util/ExtensionUtil.h"
#include "core/util/StringExt.h"
#include "core/util/UtilText.h"

#include "ui/system/UtilWindows.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/tool/ILUtil.h"
#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/base/window/EventHooks.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "lobby/treasures/ILTreasureRaidMsg.h"
#include "lobby/treasures/ILTreasureRaidSystem.h"

#include "generated/lobby/tables/ILConstCfg.h"

#include <map>

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;

namespace
{

constexpr std::string_view kStrengthInfoChange = "StrengthInfoChange";

}  // namespace

// The same lists serve subscribing and unsubscribing, so a button or event added here is covered
// in both directions.
void ILExchangeDescribeUI::OnSubscribe(bool on)
{
    HookClicks({{closebtn.Get(), Click::Bind<&ILExchangeDescribeUI::OnClose>(this)},
                {freebtn.Get(), Click::Bind<&ILExchangeDescribeUI::OnClose>(this)},
                {exchangebtn.Get(), Click::Bind<&ILExchangeDescribeUI::OnExchange>(this)}},
               on);
    const auto handler = EventsManager::EventHandler::Bind<&ILExchangeDescribeUI::OnResource>(this);
    HookEvents({kStrengthInfoChange, Quillmere::Define::ILEventDefine::GOLD_INFO_CHANGE}, handler, on);
}

void ILExchangeDescribeUI::Refresh()
{
    // The base refresh runs first, then the texts are rebuilt from _exchangetype, so callers need
    // not pass the type again.
    ILDialog::Refresh();
    SetUI(_exchangetype);
}

void ILExchangeDescribeUI::OnResource(Quillmere::Core::EventData& /*data*/)
{
    Refresh();
}

// The type is stored before it is checked. One other than TreasureZoneNum then leaves the labels
// and consumeCount as they were, and OnExchange sends nothing for it.
void ILExchangeDescribeUI::SetUI(std::int32_t type)
{
    _exchangetype = type;
    if (type != static_cast<std::int32_t>(ILExchangeDescribeType::TreasureZoneNum))
    {
        return;
    }
    const auto& raid = *ILTreasureRaidSystem::Instance();
    const std::int32_t left = raid.GetBuyTimes();
    // Stored even when no purchase is left, because OnExchange reads it without asking the raid
    // system again.
    consumeCount = raid.GetBuyDiamonds();
    if (left < 1)
    {
        WindowText::SetRaw(describetxt.Get(), Util::FormatLocalizationWord("ERROR_22"));
    }
    else
    {
        // The keys are the placeholder numbers of the localized text: "0" takes the diamond tag,
        // "1" the price.
        const std::map<std::string, std::string> price{
            {"0", StringExt::GetQuadTag("diamondCurrency", 1.55f, " ", " ")},
            {"1", std::to_string(consumeCount)}};
        WindowText::SetRaw(describetxt.Get(), Util::FormatLocalizationWord("COPY_TREASURE_12", price));
    }
    const std::map<std::string, std::string> times{
        {"0", std::to_string(left)}, {"1", std::to_string(ILConstCfg::treasureRaidDailyBuyTimes())}};
    WindowText::SetRaw(exchangenum.Get(), Util::FormatLocalizationWord("COPY_TREASURE_13", times));
}

void ILExchangeDescribeUI::OnExchange()
{
    // A balance equal to the price is enough: at a price of 50, 50 diamonds pass, while 49 go to
    // DiamondNotEnough and send nothing.
    if (ILCurrencySystem::Instance()->GetResCount(ILConstCfg::diamondType()) < consumeCount)
    {
        Quillmere::Tool::ILUtil::DiamondNotEnough();
        return;
    }
    // The purchases left are the server's to count: it refuses past them.
    if (_exchangetype == static_cast<std::int32_t>(ILExchangeDescribeType::TreasureZoneNum))
    {
        ILTreasureRaidMsg::SendTreasureZoneBuyRequest([this] { Succeeded(); });
    }
}

void ILExchangeDescribeUI::Succeeded()
{
    Util::ShowAlert(Util::FormatLocalizationWord("ROLE_EXCHANGE_PROMPT_3"));
    Refresh();
}

void ILExchangeDescribeUI::OnClose()
{
    WindowManager::CloseDialog(std::string(UINAME), false);
}

std::string ILExchangeDescribeUI::DescribeText() const
{
    return describetxt ? describetxt->text : std::string();
}

std::string ILExchangeDescribeUI::NumText() const
{
    return exchangenum ? exchangenum->text : std::string();
}

void ILExchangeDescribeUI::Define(dm::engine::module::ModuleDomain& domain)
{
    domain.DefineClass<ILExchangeDescribeUI>(WindowClassName(UINAME), domain.FindClass(ILDialog::kClassName))
        .Method("SetUI", &ILExchangeDescribeUI::SetUI);
}

}  // namespace Quillmere::UI
