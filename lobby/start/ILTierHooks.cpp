/*
 * Assigns static hooks on the chest, result and shop classes so that they can reach the
 * breakthrough, lotto and stamina features without including them. The lambdas capture nothing
 * from Bind and look up their system when called, so values are read fresh and calling Bind again
 * just assigns the same behaviour. Bind must run before those windows use their hooks.
 */
#include "lobby/start/ILTierHooks.h"

#include "lobby/activity/ILStrengthMsg.h"
#include "lobby/activity/ILStrengthSystem.h"
#include "lobby/breakthrough/ILBreakthroughSystem.h"
#include "lobby/chest/ILBattleChestPreviewRewardUI.h"
#include "lobby/drawlotto/ILDrawLottoMsg.h"
#include "lobby/drawlotto/ILDrawLottoSystem.h"
#include "lobby/result/ILBattleSystem.h"
#include "lobby/shop/ui/ILDrawLottoRewardUI.h"
#include "lobby/shop/ui/ILExchangeDrawlottoItemUI.h"
#include "lobby/shop/ui/ILExchangeResourceUI.h"

#include "generated/lobby/tables/ILCfgMgr.h"

#include <utility>

namespace Quillmere::UI
{

void ILTierHooks::Bind()
{
    ILBattleChestPreviewRewardUI::progressIndex = []
    { return ILBreakthroughSystem::Instance()->maxProgressIndex(); };
    ILBattleSystem::checkPointChanged =
        [](const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRoleCheckPointInfo* info)
    { ILBreakthroughSystem::Instance()->SetCheckPoint(info); };
    ILDrawLottoRewardUI::lastDraw = []
    {
        // Describes the draw type that is current when the window asks, so a change of type
        // between the draw and this call would change the answer.
        auto& lotto = *ILDrawLottoSystem::Instance();
        const std::int32_t kind = lotto.NowDrawLottoType();
        const ILDrawLottoData* data = lotto.GetDrawLottoData(kind);
        ILDrawLottoRewardUI::Draw draw;
        // Without data for this type the row comes straight from the table, so the window can
        // still have its configuration.
        draw.cfg = data != nullptr ? data->cfg : ILCfgMgr::GetILDrawLottoCfg(kind);
        draw.cards = lotto.LastCardNumber();
        draw.advanced = kind == static_cast<std::int32_t>(ILDrawLottoType::Advanced);
        // Only the data knows these two counts; without it they keep the defaults of Draw.
        if (data != nullptr)
        {
            draw.guaranteeLeft = data->GuaranteeLeft();
            draw.freeLeft = data->FreeLeft();
        }
        return draw;
    };
    ILExchangeDrawlottoItemUI::buyCards = [](std::int32_t count, std::function<void()> bought)
    { ILDrawLottoMsg::SendBuyDrawLottoCardRequest(count, std::move(bought)); };
    // The resource exchange's gold follows the chapters' progress; its stamina page buys through the
    // stamina feature and counts its tries and settlements from it.
    ILExchangeResourceUI::maxProgressIndex = []
    { return ILBreakthroughSystem::Instance()->maxProgressIndex(); };
    ILExchangeResourceUI::stamina = []
    {
        // The three values are copies taken at this call. After a purchase the window has to call
        // the hook again to see new counts, while buy can be kept and called later because it
        // captures nothing.
        const ILStrengthSystem& strength = *ILStrengthSystem::Instance();
        return ILExchangeResourceUI::Stamina{
            .purchased = strength.purchasedStrengthTimes(),
            .advertised = strength.advertisingAddStrengthTimes(),
            .nextSettlement = strength.nextStlatementStrengthTime(),
            .buy = [](std::int32_t buyType, std::function<void()> bought)
            { ILStrengthMsg::BuyStrengthRequest(buyType, std::move(bought)); },
        };
    };
}

}  // namespace Quillmere::UI
