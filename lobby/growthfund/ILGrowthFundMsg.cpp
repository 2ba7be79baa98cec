#include "lobby/growthfund/ILGrowthFundMsg.h"

#include "core/log/BDebug.h"
#include "core/time/TimeTool.h"

#include "net/connection/ILGameNetwork.h"

#include "lobby/activity/ILClockRequestGuard.h"
#include "lobby/growthfund/ILGrowthFundSystem.h"

#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/commerce.dm.h"

#include <map>
#include <memory>
#include <utility>

namespace Quillmere::UI
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Drakmoor2::Tools::TimeTool;
using Quillmere::Protocol::ILGameNetwork;
using Quillmere::Protocol::ILMessageID;

namespace
{

// One guard per reward (row and kind), so a double tap or a slow answer claims once.
std::map<std::pair<std::int32_t, bool>, ILClockRequestGuard>& Claims()
{
    static std::map<std::pair<std::int32_t, bool>, ILClockRequestGuard> claims;
    return claims;
}

void Finish(const ILGrowthFundMsg::Done& success)
{
    if (success)
    {
        success();
    }
}

}  // namespace

void ILGrowthFundMsg::SendGCxGetAllFundInfoRequest(std::int32_t type, Done success, Fail fail)
{
    Msg::GCxGetAllFundInfoRequest request;
    request.SetType(type);
    Drakmoor2::Network::FailCallback failed;
    if (fail)
    {
        failed = [fail = std::move(fail)](std::int32_t code, const Drakmoor2::Network::NetworkMessage&)
        { fail(code); };
    }
    ILGameNetwork::SendMsg<Msg::GCxGetAllFundInfoResponse>(
        ILMessageID::GCxGetAllFundInfoRequest, request,
        [success = std::move(success)](const Msg::GCxGetAllFundInfoResponse& list)
        {
            ILGrowthFundSystem::Instance()->ReceiveAllFundInfo(list.SubRoleFundInfoList());
            Finish(success);
        },
        std::move(failed));
}

bool ILGrowthFundMsg::SendGCxGetFundRewardRequest(std::int32_t type, std::int32_t fundId, bool isAdvance,
                                                  Done success)
{
    const auto key = std::make_pair(fundId, isAdvance);
    if (!Claims()[key].TrySend(TimeTool::ServerMillisec()))
    {
        BDebug::Log("growth fund: the claim of row " + std::to_string(fundId) + " is already out");
        return false;
    }
    Msg::GCxGetFundRewardRequest request;
    request.SetType(type);
    request.SetFundId(fundId);
    request.SetIsAdvance(isAdvance);
    ILGameNetwork::SendMsg<Msg::GCxGetFundRewardResponse>(
        ILMessageID::GCxGetFundRewardRequest, request,
        [key, success = std::move(success)](const Msg::GCxGetFundRewardResponse& reward)
        {
            Claims()[key].Answered();
            ILGrowthFundSystem::Instance()->ReceiveFundCommodityInfo(reward);
            Finish(success);
        },
        [key](std::int32_t, const Drakmoor2::Network::NetworkMessage&) { Claims()[key].Answered(); });
    return true;
}

void ILGrowthFundMsg::Reset()
{
    Claims().clear();
}

}  // namespace Quillmere::UI
