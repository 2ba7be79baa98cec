#include "lobby/activity/ILStrengthMsg.h"

#include "lobby/activity/ILStrengthSystem.h"
#include "lobby/base/define/ILRequest.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"

#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/progression.dm.h"

namespace Quillmere::UI
{

void ILStrengthMsg::SendRoleStrengthInfo(std::function<void()> success, Fail fail)
{
    Send(
        Msg::GCxRoleStrengthInfoRequest{},
        [](const Msg::GCxRoleStrengthInfoResponse& info)
        {
            ILStrengthSystem::Instance()->SetStrengthTimes(info.NewRefreshInfo());
            if (info.StrengthInfo() != nullptr)
            {
                ILCurrencySystem::Instance()->ReciveCurrency(*info.StrengthInfo());
            }
        },
        std::move(success), std::move(fail));
}

void ILStrengthMsg::BuyStrengthRequest(std::int32_t buyType, std::function<void()> success)
{
    Send(Msg::GCxBuyStrengthRequest({.BuyType = buyType}), ToSystem<&ILStrengthSystem::ReciveBuyStrength>,
         std::move(success));
}

}  // namespace Quillmere::UI
