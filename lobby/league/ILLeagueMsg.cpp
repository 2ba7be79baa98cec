/*
 * Sends the trophy road's requests and names the league system method that takes each reply, with
 * the caller's actions passed along.
 */
#include "lobby/league/ILLeagueMsg.h"

#include "lobby/base/define/ILRequest.h"
#include "lobby/league/ILLeagueSystem.h"

#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/progression.dm.h"

namespace Quillmere::UI
{

void ILLeagueMsg::GetTrophyInfo(Done action, Fail fail)
{
    Send(Msg::GCxGetTrophyRewardInfoRequest{}, ToSystem<&ILLeagueSystem::GetTrophyRewardInfoResponse>,
         std::move(action), std::move(fail));
}

void ILLeagueMsg::GetTrophyReward(std::int32_t rewardId, Done action)
{
    // A single claim goes out as a list of one, so both kinds of claim share one request and one
    // reply handler.
    GetTrophyRewardOnKey({rewardId}, std::move(action));
}

void ILLeagueMsg::GetTrophyRewardOnKey(const std::vector<std::int32_t>& rewardIds, Done action)
{
    Send(Msg::GCxGetTrophyRewardRequest({.RewardIds = rewardIds}),
         ToSystem<&ILLeagueSystem::GetTrophyRewardResponse>, std::move(action));
}

}  // namespace Quillmere::UI
