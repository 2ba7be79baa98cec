#include "lobby/challenge/ILChallengeMsg.h"

#include "core/events/EventsManager.h"

#include "net/connection/ILGameNetwork.h"
#include "net/frame/NetworkMessage.h"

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

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Quillmere::Core::EventsManager;
using Quillmere::Protocol::ExpectAnswer;
using Quillmere::Protocol::ILGameNetwork;
using Quillmere::Protocol::ILMessageID;

namespace
{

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
    System().RefreshGotStarRewards(answer.GotRewards());
    System().RefreshChapters(answer.CapterInfos());
}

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
    Guard().Clear();
    ILGameNetwork::RegisterMsg(
        ILMessageID::GCxChallengeSkillRefreshEvent,
        [](const Drakmoor2::Network::NetworkMessage& message)
        {
            if (const auto* push = ILGameNetwork::PushBody<Msg::GCxChallengeSkillRefreshEvent>(message))
            {
                ApplyRefresh(*push);
            }
        });
    ILLoginSystem::BindStep(
        ILMessageID::GCxChallengeCapterRequest,
        ILLoginSystem::AnswerStep<Msg::GCxChallengeCapterRequest, Msg::GCxChallengeCapterResponse>(
            ILMessageID::GCxChallengeCapterRequest, &ApplyChapters));
}

void ILChallengeMsg::Destroy()
{
    ILGameNetwork::UnRegisterMsg(ILMessageID::GCxChallengeSkillRefreshEvent);
    ILLoginSystem::BindStep(ILMessageID::GCxChallengeCapterRequest, {});
    Guard().Clear();
}

void ILChallengeMsg::ChallengeCapterRequest(Callback callback)
{
    // The log-in chain goes on after a refusal too: the failure calls back with the model unchanged.
    ILGameNetwork::SendMsg<Msg::GCxChallengeCapterResponse>(
        ILMessageID::GCxChallengeCapterRequest, Msg::GCxChallengeCapterRequest{},
        ExpectAnswer<Msg::GCxChallengeCapterResponse>(&ApplyChapters, callback),
        [callback](std::int32_t /*code*/, const Drakmoor2::Network::NetworkMessage& /*message*/)
        {
            if (callback)
            {
                callback();
            }
        });
}

bool ILChallengeMsg::ChallengeEntgerRequest(Callback callback)
{
    constexpr std::int32_t id = ILMessageID::GCxChallengeEntgerRequest;
    if (!Guard().Claim(id))
    {
        return false;
    }
    ILGameNetwork::SendMsg<Msg::GCxChallengeEntgerResponse>(
        id, Msg::GCxChallengeEntgerRequest{},
        Guard().Freeing<Msg::GCxChallengeEntgerResponse>(
            id, [callback = std::move(callback)](const Msg::GCxChallengeEntgerResponse& answer)
            { System().JoinBattle(answer, callback); }),
        Guard().FreeOnFail(id));
    return true;
}

bool ILChallengeMsg::ChallengeRewardRequest(std::int32_t chestId, Callback callback)
{
    constexpr std::int32_t id = ILMessageID::GCxChallengeRewardRequest;
    if (!Guard().Claim(id))
    {
        return false;
    }
    Msg::GCxChallengeRewardRequest request;
    request.SetRewardId(chestId);
    ILGameNetwork::SendMsg<Msg::GCxChallengeRewardResponse>(
        id, request,
        Guard().Freeing(id, ExpectAnswer<Msg::GCxChallengeRewardResponse>(
                                [](const Msg::GCxChallengeRewardResponse& answer)
                                {
                                    System().RefreshGotStarReward(answer.RewardId());
                                    ILItemSystem::Instance()->ReciveDropItem(answer.Rewards());
                                    ILItemSystem::Instance()->ShowDropUI(answer.Rewards(),
                                                                         ILItemDropModuleType::General);
                                },
                                std::move(callback))),
        Guard().FreeOnFail(id));
    return true;
}

bool ILChallengeMsg::ChallengeSkillRefreshRequest(RefreshCallback callback)
{
    constexpr std::int32_t id = ILMessageID::GCxChallengeSkillRefreshRequest;
    if (!Guard().Claim(id))
    {
        return false;
    }
    ILGameNetwork::SendMsg<Msg::GCxChallengeSkillRefreshResponse>(
        id, Msg::GCxChallengeSkillRefreshRequest{},
        Guard().Freeing(id,
                        ExpectAnswer<Msg::GCxChallengeSkillRefreshResponse>(
                            [](const Msg::GCxChallengeSkillRefreshResponse& answer) { ApplyRefresh(answer); },
                            std::move(callback))),
        Guard().FreeOnFail(id));
    return true;
}

}  // namespace Quillmere::UI
