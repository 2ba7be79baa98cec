/*
 * Sends the hero requests and turns their answers into local state. Every method hands Send a
 * message, a handler and the caller's callback; the handler's parameter type says which answer it
 * takes. Handlers write rewards and the selected hero through ILHeroNeighbours and trial states
 * through ILCharacterSystem. All but the piece exchange then publish an event, after the writes,
 * so that listeners read the new state.
 */
#include "lobby/heroes/ILCharacterMsg.h"

#include "core/events/EventsManager.h"

#include "lobby/base/define/ILRequest.h"
#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/heroes/ILHeroEvents.h"
#include "lobby/heroes/ILHeroNeighbours.h"

#include "generated/protocol/progression.dm.h"

#include <memory>
#include <utility>

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;

void ILCharacterMsg::SendCharacterUpgradeRequest(std::int64_t characterId, Done callback)
{
    // The hero is addressed by its 64-bit RoleCharacterId; synthesis and the trial requests take
    // the 32-bit model id, and the two must not be swapped.
    Send(
        Msg::GCxCharacterUpgradeRequest({.RoleCharacterId = characterId}),
        [](const Msg::GCxCharacterUpgradeRespones& answer)
        {
            // Applied before the event, so a listener that counts items again sees the new
            // amounts.
            ILHeroNeighbours::Get().ApplyRewards(answer.RewardUnit());
            EventsManager::Publish(HeroEvents::CharacterUpgradeSuccess);
        },
        std::move(callback));
}

void ILCharacterMsg::SendSynthesisCharacterRequest(std::int32_t modelId, Done callback)
{
    Send(
        Msg::GCxSynthesisCharacterRequest({.TargetCharacterModelId = modelId}),
        [](const Msg::GCxSynthesisCharacterResponse& answer)
        {
            ILHeroNeighbours::Get().ApplyRewards(answer.Unit());
            ILHeroNeighbours::Get().ShowRewards(answer.Unit());
            // The same event as for a level-up, published without data, so listeners cannot tell
            // from it which of the two took place.
            EventsManager::Publish(HeroEvents::CharacterUpgradeSuccess);
        },
        std::move(callback));
}

void ILCharacterMsg::SendSelectCharacterRequest(std::int64_t characterId, Done callback)
{
    // The selection takes effect on an answer of any class: the server's reply carries nothing to check.
    Send(
        Msg::GCxSelectCharacterRequest({.RoleCharacterId = characterId}),
        [characterId](const Quillmere::Protocol::IMessage&)
        {
            // This is the id that was sent, captured by value because the handler can run after
            // the method has returned.
            ILHeroNeighbours::Get().SetCharacterId(characterId);
            EventsManager::Publish(HeroEvents::CharacterChangeSuccess);
        },
        std::move(callback));
}

void ILCharacterMsg::SendExchangeCharacterPieceRequest(std::int32_t targetPieceItemId,
                                                       std::int32_t exchangeItemNum, Done callback)
{
    // No event follows this answer, so a caller that has to redraw after the exchange needs to
    // pass a callback.
    Send(
        Msg::GCxExchangeCharacterPieceRequest(
            {.TargetPieceItemId = targetPieceItemId, .ExchangeItemNum = exchangeItemNum}),
        [](const Msg::GCxExchangeCharacterPieceRespond& answer)
        { ILHeroNeighbours::Get().ApplyRewards(answer.Unit()); },
        std::move(callback));
}

void ILCharacterMsg::SendRoleFinishCharacterTrialRequest(std::int32_t modelId, bool hasReward,
                                                         std::unique_ptr<Msg::SubPveEndLog> log,
                                                         Done callback)
{
    // The log is moved into the message, which owns it from here on; a null log is passed on as
    // null.
    Send(
        Msg::GCxRoleFinishCharacterTrialRequest(
            {.CharacterModelId = modelId, .HasReward = hasReward, .PveEndLog = std::move(log)}),
        [](const Msg::GCxRoleFinishCharacterTrialResponse& answer)
        {
            // The new status is stored first, because listeners of the event get no status with it
            // and have to read the stored one.
            ILCharacterSystem::Instance()->ReciveCharacterTrialData(answer.NewCharacterTrialAwardStatus());
            EventsManager::Publish(HeroEvents::CharacterTrialStatusChange);
        },
        std::move(callback));
}

void ILCharacterMsg::SendCharacterTrialRewardRequest(std::int32_t modelId, Done callback)
{
    Send(
        Msg::GCxReceiveCharacterTrialRewardRequest({.CharacterModelId = modelId}),
        [](const Msg::GCxReceiveCharacterTrialRewardResponse& answer)
        {
            // Rewards and trial status are both in place before anything is shown or published, so
            // the reward display and the listeners meet the state after the claim. Showing first
            // would let them read the old status.
            ILHeroNeighbours::Get().ApplyRewards(answer.RewardUnit());
            ILCharacterSystem::Instance()->ReciveCharacterTrialData(answer.NewCharacterTrialAwardStatus());
            ILHeroNeighbours::Get().ShowRewards(answer.RewardUnit());
            EventsManager::Publish(HeroEvents::CharacterTrialStatusChange);
        },
        std::move(callback));
}

}  // namespace Quillmere::UI
