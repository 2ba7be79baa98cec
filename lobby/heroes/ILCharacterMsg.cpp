#include "lobby/heroes/ILCharacterMsg.h"

#include "core/events/EventsManager.h"

#include "lobby/base/define/ILRequest.h"
#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/heroes/ILHeroEvents.h"
#include "lobby/heroes/ILHeroNeighbours.h"

#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/progression.dm.h"

#include <memory>
#include <utility>

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;

void ILCharacterMsg::SendCharacterUpgradeRequest(std::int64_t characterId, Done callback)
{
    Msg::GCxCharacterUpgradeRequest request;
    request.SetRoleCharacterId(characterId);
    SendRequest<Msg::GCxCharacterUpgradeRespones>(
        ILMessageID::GCxCharacterUpgradeRequest, request,
        [](const Msg::GCxCharacterUpgradeRespones& answer)
        {
            ILHeroNeighbours::Get().ApplyRewards(answer.RewardUnit());
            EventsManager::Publish(HeroEvents::CharacterUpgradeSuccess);
        },
        std::move(callback));
}

void ILCharacterMsg::SendSynthesisCharacterRequest(std::int32_t modelId, Done callback)
{
    Msg::GCxSynthesisCharacterRequest request;
    request.SetTargetCharacterModelId(modelId);
    SendRequest<Msg::GCxSynthesisCharacterResponse>(
        ILMessageID::GCxSynthesisCharacterRequest, request,
        [](const Msg::GCxSynthesisCharacterResponse& answer)
        {
            ILHeroNeighbours::Get().ApplyRewards(answer.Unit());
            ILHeroNeighbours::Get().ShowRewards(answer.Unit());
            EventsManager::Publish(HeroEvents::CharacterUpgradeSuccess);
        },
        std::move(callback));
}

void ILCharacterMsg::SendSelectCharacterRequest(std::int64_t characterId, Done callback)
{
    Msg::GCxSelectCharacterRequest request;
    request.SetRoleCharacterId(characterId);
    // The selection takes effect on an answer of any class: the server's reply carries nothing to check.
    SendRequest<Quillmere::Protocol::IMessage>(
        ILMessageID::GCxSelectCharacterRequest, request,
        [characterId](const Quillmere::Protocol::IMessage&)
        {
            ILHeroNeighbours::Get().SetCharacterId(characterId);
            EventsManager::Publish(HeroEvents::CharacterChangeSuccess);
        },
        std::move(callback));
}

void ILCharacterMsg::SendExchangeCharacterPieceRequest(std::int32_t targetPieceItemId,
                                                       std::int32_t exchangeItemNum, Done callback)
{
    Msg::GCxExchangeCharacterPieceRequest request;
    request.SetTargetPieceItemId(targetPieceItemId);
    request.SetExchangeItemNum(exchangeItemNum);
    SendRequest<Msg::GCxExchangeCharacterPieceRespond>(
        ILMessageID::GCxExchangeCharacterPieceRequest, request,
        [](const Msg::GCxExchangeCharacterPieceRespond& answer)
        { ILHeroNeighbours::Get().ApplyRewards(answer.Unit()); },
        std::move(callback));
}

void ILCharacterMsg::SendRoleFinishCharacterTrialRequest(std::int32_t modelId, bool hasReward,
                                                         std::unique_ptr<Msg::SubPveEndLog> log,
                                                         Done callback)
{
    Msg::GCxRoleFinishCharacterTrialRequest request;
    request.SetCharacterModelId(modelId);
    request.SetHasReward(hasReward);
    request.SetPveEndLog(std::move(log));
    SendRequest<Msg::GCxRoleFinishCharacterTrialResponse>(
        ILMessageID::GCxRoleFinishCharacterTrialRequest, request,
        [](const Msg::GCxRoleFinishCharacterTrialResponse& answer)
        {
            ILCharacterSystem::Instance()->ReciveCharacterTrialData(answer.NewCharacterTrialAwardStatus());
            EventsManager::Publish(HeroEvents::CharacterTrialStatusChange);
        },
        std::move(callback));
}

void ILCharacterMsg::SendCharacterTrialRewardRequest(std::int32_t modelId, Done callback)
{
    Msg::GCxReceiveCharacterTrialRewardRequest request;
    request.SetCharacterModelId(modelId);
    SendRequest<Msg::GCxReceiveCharacterTrialRewardResponse>(
        ILMessageID::GCxReceiveCharacterTrialRewardRequest, request,
        [](const Msg::GCxReceiveCharacterTrialRewardResponse& answer)
        {
            ILHeroNeighbours::Get().ApplyRewards(answer.RewardUnit());
            ILCharacterSystem::Instance()->ReciveCharacterTrialData(answer.NewCharacterTrialAwardStatus());
            ILHeroNeighbours::Get().ShowRewards(answer.RewardUnit());
            EventsManager::Publish(HeroEvents::CharacterTrialStatusChange);
        },
        std::move(callback));
}

}  // namespace Quillmere::UI
