#include "lobby/activity/ILStrengthMsg.h"

#include "net/connection/ILGameNetwork.h"

#include "lobby/activity/ILStrengthSystem.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"

#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/progression.dm.h"

namespace Quillmere::UI
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Quillmere::Protocol::ILGameNetwork;
using Quillmere::Protocol::ILMessageID;

void ILStrengthMsg::SendRoleStrengthInfo(std::function<void()> success, Fail fail)
{
    Drakmoor2::Network::FailCallback failed;
    if (fail)
    {
        failed = [fail = std::move(fail)](std::int32_t code, const Drakmoor2::Network::NetworkMessage&)
        { fail(code); };
    }
    ILGameNetwork::SendMsg<Msg::GCxRoleStrengthInfoResponse>(
        ILMessageID::GCxRoleStrengthInfoRequest, Msg::GCxRoleStrengthInfoRequest{},
        [success = std::move(success)](const Msg::GCxRoleStrengthInfoResponse& info)
        {
            ILStrengthSystem::Instance()->SetStrengthTimes(info.NewRefreshInfo());
            if (info.StrengthInfo() != nullptr)
            {
                ILCurrencySystem::Instance()->ReciveCurrency(*info.StrengthInfo());
            }
            if (success)
            {
                success();
            }
        },
        std::move(failed));
}

void ILStrengthMsg::BuyStrengthRequest(std::int32_t buyType, std::function<void()> success)
{
    Msg::GCxBuyStrengthRequest request;
    request.SetBuyType(buyType);
    ILGameNetwork::SendMsg<Msg::GCxBuyStrengthResponse>(
        ILMessageID::GCxBuyStrengthRequest, request,
        [success = std::move(success)](const Msg::GCxBuyStrengthResponse& bought)
        {
            ILStrengthSystem::Instance()->ReciveBuyStrength(bought);
            if (success)
            {
                success();
            }
        });
}

}  // namespace Quillmere::UI
