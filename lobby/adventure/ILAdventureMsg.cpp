/*
 * Sends the adventure requests and writes their answers into the adventure model, the item system
 * and the event bus. Each answer handler updates the model first, then hands over any items, and
 * publishes last, so listeners read the new state. Apart from the full fetch, the requests go
 * through SendGuarded with one shared guard and return its result. Init ties in the server push
 * and the log-in step, and Destroy releases both.
 */
#include "lobby/adventure/ILAdventureMsg.h"

#include "core/events/EventsManager.h"

#include "net/connection/ILGameNetwork.h"
#include "net/frame/NetworkMessage.h"

#include "lobby/adventure/ILAdventureSystem.h"
#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/define/ILRequest.h"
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
using Quillmere::Define::ILEventDefine;

namespace
{

// Built on first use and shared by all the guarded requests below, so they are held against the
// same guard and not one each.
ILRequestGuard& Guard()
{
    static ILRequestGuard guard;
    return guard;
}

ILAdventureSystem& Model()
{
    return *ILAdventureSystem::Instance();
}

void Drops(const Msg::SubRewards* rewards)
{
    ILItemSystem::Instance()->ReciveDropItem(rewards);
}

// The answers that change the adventure and one of its events.
template <class Answer>
void ApplyEventChange(const Answer& answer)
{
    // The answer type must carry both change records under these names. Nothing is published here,
    // so a caller whose listeners need telling must do it afterwards.
    Model().InitAdventure(answer.ChangeAdventureInfo());
    Model().InitSingleAdventureEvent(answer.ChangeAdventureEventInfo());
}

// Serves both the log-in step and SendRoleAllAdventureRequest, so the two load the model and
// announce it in the same way.
void ApplyAll(const Msg::GCxGetRoleAllAdventureResponse& answer)
{
    Model().InitAllInfo(answer.AdventureInfo(), answer.AdventureEventInfos());
    EventsManager::Publish(ILEventDefine::ADVENTURE_UPDATE);
}

}  // namespace

void ILAdventureMsg::Init()
{
    // Cleared here as well as in Destroy, so a new start does not inherit the guard's earlier
    // contents.
    Guard().Clear();
    // The server may change an event without being asked. The push updates the model and publishes
    // the same event as a refresh answer, so listeners need no separate path.
    ILGameNetwork::RegisterMsg(ILMessageID::GCxRoleAdventureChangeEvent,
                               OnPush<Msg::GCxRoleAdventureChangeEvent>(
                                   [](const Msg::GCxRoleAdventureChangeEvent& push)
                                   {
                                       Model().InitAdventure(push.AdventureInfo());
                                       Model().InitSingleAdventureEvent(push.AdventureEventInfos());
                                       EventsManager::Publish(ILEventDefine::ADVENTURE_MAPEVENT_UPDATE);
                                   }));
    // Makes the full adventure fetch part of the log-in sequence, with ApplyAll handling its
    // answer.
    ILLoginSystem::BindStep(ILMessageID::GCxGetRoleAllAdventureRequest,
                            ILLoginSystem::AnswerStep<Msg::GCxGetRoleAllAdventureRequest>(&ApplyAll));
}

void ILAdventureMsg::Destroy()
{
    ILGameNetwork::UnRegisterMsg(ILMessageID::GCxRoleAdventureChangeEvent);
    // Binding an empty step takes ApplyAll out of the log-in sequence.
    ILLoginSystem::BindStep(ILMessageID::GCxGetRoleAllAdventureRequest, {});
    Guard().Clear();
}

// The one request sent without the guard, so it has no result to return.
void ILAdventureMsg::SendRoleAllAdventureRequest(Done success)
{
    Send(Msg::GCxGetRoleAllAdventureRequest{}, &ApplyAll, std::move(success));
}

// The answer names its event record differently from those ApplyEventChange takes, so both records
// are applied by hand. No event is published; the caller learns of the change through `success`.
bool ILAdventureMsg::SendUnlockAdventureMapRequest(std::int32_t adventureMapId, Done success)
{
    return SendGuarded(
        Guard(), Msg::GCxUnlockAdventureMapRequest({.AdventureMapId = adventureMapId}),
        [](const Msg::GCxUnlockAdventureMapResponse& answer)
        {
            Model().InitAdventure(answer.ChangeAdventureInfo());
            Model().InitSingleAdventureEvent(answer.NewAdventureEventInfo());
        },
        std::move(success));
}

// Besides the changed event, the answer can carry items, which are credited before the map event
// goes out.
bool ILAdventureMsg::SendRefreshAdventureEventRequest(std::int64_t eventId, Done success)
{
    return SendGuarded(
        Guard(), Msg::GCxRefreshAdventureEventRequest({.EventId = eventId}),
        [](const Msg::GCxRefreshAdventureEventResponse& answer)
        {
            ApplyEventChange(answer);
            Drops(answer.Unit());
            EventsManager::Publish(ILEventDefine::ADVENTURE_MAPEVENT_UPDATE);
        },
        std::move(success));
}

// Like the refresh, this applies the change and credits items, but it publishes nothing, leaving
// `success` as the caller's signal.
bool ILAdventureMsg::SendStartAdventureEventRequest(std::int64_t eventId, bool isSenior,
                                                    const std::vector<std::int64_t>& heroIds, Done success)
{
    return SendGuarded(
        Guard(),
        Msg::GCxStartAdventureEventRequest(
            {.EventId = eventId, .IsSenior = isSenior, .CharacterIds = heroIds}),
        [](const Msg::GCxStartAdventureEventResponse& answer)
        {
            ApplyEventChange(answer);
            Drops(answer.Unit());
        },
        std::move(success));
}

// Brings no items and needs no event, so the shared template is passed as the whole handler.
bool ILAdventureMsg::SendAbandonAdventureEventRequest(std::int64_t eventId, Done success)
{
    return SendGuarded(Guard(), Msg::GCxAbandonAdventureEventRequest({.EventId = eventId}),
                       &ApplyEventChange<Msg::GCxAbandonAdventureEventResponse>, std::move(success));
}

// The event record is replaced before the publish because the adventure badge recounts on
// ADVENTURE_GETEAWARD_UPDATE; publishing earlier would let it count the award just collected. The
// items are credited before the drop window shows them.
bool ILAdventureMsg::SendReceiveAdventureEventAwardRequest(std::int64_t eventId, Done success)
{
    return SendGuarded(
        Guard(), Msg::GCxReceiveAdventureEventAwardRequest({.EventId = eventId}),
        [](const Msg::GCxReceiveAdventureEventAwardResponse& answer)
        {
            Model().InitSingleAdventureEvent(answer.NewAdventureEventInfo());
            Drops(answer.SubRewards());
            ILItemSystem::Instance()->ShowDropUI(answer.SubRewards(), ILItemDropModuleType::General);
            EventsManager::Publish(ILEventDefine::ADVENTURE_GETEAWARD_UPDATE);
        },
        std::move(success));
}

// The bought times arrive as a whole new adventure record, so nothing is added up locally.
bool ILAdventureMsg::SendBuyAdventureTimesRequest(Done success)
{
    return SendGuarded(
        Guard(), Msg::GCxBuyAdventureTimesRequest{},
        [](const Msg::GCxBuyAdventureTimesResponse& answer)
        {
            Model().InitAdventure(answer.NewAdventureInfo());
            Drops(answer.SubRewards());
        },
        std::move(success));
}

// Only the adventure record changes, and the slot event is published after it so that listeners
// find the new number in the model.
bool ILAdventureMsg::SendUnlockAdventureCharacterNumRequest(std::int32_t adventureMapId, Done success)
{
    return SendGuarded(
        Guard(), Msg::GCxUnlockAdventureCharacterNumRequest({.AdventureMapId = adventureMapId}),
        [](const Msg::GCxUnlockAdventureCharacterNumResponse& answer)
        {
            Model().InitAdventure(answer.ChangeAdventureInfo());
            EventsManager::Publish(ILEventDefine::ADVENTURE_CHARACTER_SLOTUNLOCK);
        },
        std::move(success));
}

}  // namespace Quillmere::UI
