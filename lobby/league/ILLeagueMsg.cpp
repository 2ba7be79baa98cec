#include "lobby/league/ILLeagueMsg.h"

#include "lobby/base/define/ILRequest.h"
#include "lobby/league/ILLeagueSystem.h"

#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/progression.dm.h"

namespace Quillmere::UI
{

void ILLeagueMsg::GetTrophyInfo(Done action, Fail fail)
{
    SendRequest<Msg::GCxGetTrophyRewardInfoResponse>(
        ILMessageID::GCxGetTrophyRewardInfoRequest, Msg::GCxGetTrophyRewardInfoRequest{},
        [](const Msg::GCxGetTrophyRewardInfoResponse& answer)
        { ILLeagueSystem::Instance()->GetTrophyRewardInfoResponse(answer); },
        std::move(action), std::move(fail));
}

void ILLeagueMsg::GetTrophyReward(std::int32_t rewardId, Done action)
{
    GetTrophyRewardOnKey({rewardId}, std::move(action));
}

void ILLeagueMsg::GetTrophyRewardOnKey(const std::vector<std::int32_t>& rewardIds, Done action)
{
    Msg::GCxGetTrophyRewardRequest request;
    request.RewardIds() = rewardIds;
    SendRequest<Msg::GCxGetTrophyRewardResponse>(
        ILMessageID::GCxGetTrophyRewardRequest, request,
        [](const Msg::GCxGetTrophyRewardResponse& answer)
        { ILLeagueSystem::Instance()->GetTrophyRewardResponse(answer); },
        std::move(action));
}

}  // namespace Quillmere::UI
