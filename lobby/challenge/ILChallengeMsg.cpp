/*
 * Connects the tower's messages to ILChallengeSystem: requests go out from here, and answers and
 * the skill-refresh push are written into the model. Init must run before the push or the log-in
 * step can be handled, and Destroy undoes both. Entry, chest and skill refresh share one guard,
 * while the chapter read goes out without it.
 */
#include "lobby/challenge/ILChallengeMsg.h"

#include "core/events/EventsManager.h"

#include "net/connection/ILGameNetwork.h"
#include "net/frame/NetworkMessage.h"

#include "lobby/base/define/ILRequest.h"
#include "lobby/challenge/ILChallengeSystem.h"
#include "lobby/challenge/ILRequestGuard.h"
#include "lobby/login/ILLoginMsg.h"
#include "lobby/login/ILLoginSystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"

#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/progression.dm.h"

#include <utility>

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;

namespace
{

// The handlers ILRequestGuard builds keep a pointer to it, so it has to outlive every request; a
// function static does.
ILRequestGuard& Guard()
{
    static ILRequestGuard guard;
    return guard;
}

ILChallengeSystem& System()
{
    return *ILChallengeSystem::Instance();
}

void ApplyChapters(const Msg::GCxChallengeCapterResponse& answer)
{
    // Received chests go in first: RefreshChapters recomputes the chest states from that list and
    // then publishes, so the other order would show received chests as Open.
    System().RefreshGotStarRewards(answer.GotRewards());
    System().RefreshChapters(answer.CapterInfos());
}

// Serves both the push and the answer to ChallengeSkillRefreshRequest, which offer the same
// accessors.
template <class Refresh>
void ApplyRefresh(const Refresh& answer)
{
    System().RefreshSkillInfo(answer.FreeTimes(), answer.PlamentDiamonds(), answer.FreeRefreshTime(),
                              answer.Skills());
    if (const auto* change = answer.DiamondChange())
    {
        ILItemSystem::Instance()->ReciveDropItem(change);
    }
    EventsManager::Publish(ChallengeEvents::UPDATE_CHALLENGE_REDDOT);
}

}  // namespace

void ILChallengeMsg::Init()
{
    // A claim left from before would hold back the same request for up to kPendingMs, 10 seconds.
    Guard().Clear();
    ILGameNetwork::RegisterMsg(
        ILMessageID::GCxChallengeSkillRefreshEvent,
        OnPush<Msg::GCxChallengeSkillRefreshEvent>(&ApplyRefresh<Msg::GCxChallengeSkillRefreshEvent>));
    ILLoginSystem::BindStep(ILMessageID::GCxChallengeCapterRequest,
                            ILLoginSystem::AnswerStep<Msg::GCxChallengeCapterRequest>(&ApplyChapters));
}

void ILChallengeMsg::Destroy()
{
    ILGameNetwork::UnRegisterMsg(ILMessageID::GCxChallengeSkillRefreshEvent);
    ILLoginSystem::BindStep(ILMessageID::GCxChallengeCapterRequest, {});
    Guard().Clear();
}

void ILChallengeMsg::ChallengeCapterRequest(Done callback)
{
    // The log-in chain goes on after a refusal too: the failure calls back with the model unchanged.
    Send(Msg::GCxChallengeCapterRequest{}, &ApplyChapters, callback,
         [callback](std::int32_t /*code*/, const Drakmoor2::Network::NetworkMessage& /*message*/)
         {
             if (callback)
             {
                 callback();
             }
         });
}

// JoinBattle gets the callback and runs it itself once the battle is set up, so the last argument
// is null; passing it there as well would report a rejected entry as done.
bool ILChallengeMsg::ChallengeEntgerRequest(Done callback)
{
    return SendGuarded(
        Guard(), Msg::GCxChallengeEntgerRequest{},
        [callback = std::move(callback)](const Msg::GCxChallengeEntgerResponse& answer)
        { System().JoinBattle(answer, callback); },
        nullptr);
}

bool ILChallengeMsg::ChallengeRewardRequest(std::int32_t chestId, Done callback)
{
    return SendGuarded(
        Guard(), Msg::GCxChallengeRewardRequest({.RewardId = chestId}),
        [](const Msg::GCxChallengeRewardResponse& answer)
        {
            System().RefreshGotStarReward(answer.RewardId());
            ILItemSystem::Instance()->ApplyAndShowDrop(answer.Rewards());
        },
        std::move(callback));
}

bool ILChallengeMsg::ChallengeSkillRefreshRequest(RefreshCallback callback)
{
    return SendGuarded(
        Guard(), Msg::GCxChallengeSkillRefreshRequest{},
        [](const Msg::GCxChallengeSkillRefreshResponse& answer) { ApplyRefresh(answer); },
        std::move(callback));
}

}  // namespace Quillmere::UI
