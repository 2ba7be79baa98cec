#include "lobby/growthfund/ILGrowthFundMsg.h"

#include "core/log/BDebug.h"
#include "core/time/TimeTool.h"

#include "lobby/activity/ILClockRequestGuard.h"
#include "lobby/base/define/ILRequest.h"
#include "lobby/growthfund/ILGrowthFundSystem.h"

#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/commerce.dm.h"

#include <map>
#include <memory>
#include <utility>

namespace Quillmere::UI
{

using Drakmoor2::Tools::TimeTool;

namespace
{

// One guard per reward (row and kind), so a double tap or a slow answer claims once.
std::map<std::pair<std::int32_t, bool>, ILClockRequestGuard>& Claims()
{
    static std::map<std::pair<std::int32_t, bool>, ILClockRequestGuard> claims;
    return claims;
}

}  // namespace

void ILGrowthFundMsg::SendGCxGetAllFundInfoRequest(std::int32_t type, Done success, Fail fail)
{
    Send(
        Msg::GCxGetAllFundInfoRequest({.Type = type}),
        [](const Msg::GCxGetAllFundInfoResponse& list)
        { ILGrowthFundSystem::Instance()->ReceiveAllFundInfo(list.SubRoleFundInfoList()); },
        std::move(success), std::move(fail));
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
    Send(
        Msg::GCxGetFundRewardRequest({.Type = type, .FundId = fundId, .IsAdvance = isAdvance}),
        [key](const Msg::GCxGetFundRewardResponse& reward)
        {
            Claims()[key].Answered();
            ILGrowthFundSystem::Instance()->ReceiveFundCommodityInfo(reward);
        },
        std::move(success),
        // A failed claim (its box already told) may be pressed again at once: the gap that keeps a clock's
        // own requests apart would leave the player's next press without a word.
        [key](std::int32_t, const Drakmoor2::Network::NetworkMessage&) { Claims()[key].Reset(); });
    return true;
}

void ILGrowthFundMsg::Reset()
{
    Claims().clear();
}

}  // namespace Quillmere::UI
