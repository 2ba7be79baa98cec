#include "lobby/league/ILLeagueMsg.h"

#include "net/connection/ILGameNetwork.h"

#include "lobby/league/ILLeagueSystem.h"

#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/progression.dm.h"

namespace Quillmere::UI
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Quillmere::Protocol::ILGameNetwork;
using Quillmere::Protocol::ILMessageID;

void ILLeagueMsg::GetTrophyInfo(Action action, Fail fail)
{
    Drakmoor2::Network::FailCallback failed;
    if (fail)
    {
        failed = [fail = std::move(fail)](std::int32_t code, const Drakmoor2::Network::NetworkMessage&)
        { fail(code); };
    }
    ILGameNetwork::SendMsg<Msg::GCxGetTrophyRewardInfoResponse>(
        ILMessageID::GCxGetTrophyRewardInfoRequest, Msg::GCxGetTrophyRewardInfoRequest{},
        [action = std::move(action)](const Msg::GCxGetTrophyRewardInfoResponse& answer)
        {
            ILLeagueSystem::Instance()->GetTrophyRewardInfoResponse(answer);
            if (action)
            {
                action();
            }
        },
        std::move(failed));
}

void ILLeagueMsg::GetTrophyReward(std::int32_t rewardId, Action action)
{
    GetTrophyRewardOnKey({rewardId}, std::move(action));
}

void ILLeagueMsg::GetTrophyRewardOnKey(const std::vector<std::int32_t>& rewardIds, Action action)
{
    Msg::GCxGetTrophyRewardRequest request;
    request.RewardIds() = rewardIds;
    ILGameNetwork::SendMsg<Msg::GCxGetTrophyRewardResponse>(
        ILMessageID::GCxGetTrophyRewardRequest, request,
        [action = std::move(action)](const Msg::GCxGetTrophyRewardResponse& answer)
        {
            ILLeagueSystem::Instance()->GetTrophyRewardResponse(answer);
            if (action)
            {
                action();
            }
        });
}

}  // namespace Quillmere::UI
