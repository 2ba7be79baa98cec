/*
 * Carries treasure traffic between the server and ILTreasureSystem. Init registers handlers for
 * plans the server pushes unasked, and Destroy removes them; the Send methods build a request and
 * hand Send a handler that feeds the answer into the system or publishes events. Plan lists can
 * arrive by either road and end in the same InitPlanInfoList call. No treasure state is kept here,
 * so what an answer needs from its request is captured in the handler.
 */
#include "lobby/treasures/ILTreasureMsg.h"

#include "core/events/EventsManager.h"

#include "net/connection/ILGameNetwork.h"

#include "lobby/base/define/ILRequest.h"
#include "lobby/heroes/ILHeroNeighbours.h"
#include "lobby/treasures/ILTreasureEvents.h"
#include "lobby/treasures/ILTreasureSystem.h"

#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/progression.dm.h"

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;

namespace
{

ILTreasureSystem& Treasures()
{
    return *ILTreasureSystem::Instance();
}

}  // namespace

void ILTreasureMsg::Init()
{
    ILGameNetwork::RegisterMsg(ILMessageID::GCxAddRoleTreasurePlanEvent,
                               [](const Drakmoor2::Network::NetworkMessage& message)
                               {
                                   // The body is null when the message does not yield this type,
                                   // and the plan inside is optional as well; both are tested
                                   // before the dereference, and a push lacking either is dropped.
                                   const auto* push =
                                       ILGameNetwork::PushBody<Msg::GCxAddRoleTreasurePlanEvent>(message);
                                   if (push != nullptr && push->NewRoleTreasurePlan() != nullptr)
                                   {
                                       Treasures().AddPlan(*push->NewRoleTreasurePlan());
                                   }
                               });
    ILGameNetwork::RegisterMsg(ILMessageID::GCxGetRoleTreasurePlanReponse,
                               [](const Drakmoor2::Network::NetworkMessage& message)
                               {
                                   const auto* push =
                                       ILGameNetwork::PushBody<Msg::GCxGetRoleTreasurePlanReponse>(message);
                                   // Only the body is tested: an empty plan list is still passed
                                   // on, as a valid answer.
                                   if (push != nullptr)
                                   {
                                       Treasures().InitPlanInfoList(push->TreasurePlans());
                                   }
                               });
}

void ILTreasureMsg::Destroy()
{
    // Must name the same ids as Init; a handler added there needs its line here, or it stays
    // registered after Destroy.
    ILGameNetwork::UnRegisterMsg(ILMessageID::GCxAddRoleTreasurePlanEvent);
    ILGameNetwork::UnRegisterMsg(ILMessageID::GCxGetRoleTreasurePlanReponse);
}

void ILTreasureMsg::SendTreasureInfoRequest(Done callback, Fail fail)
{
    Send(
        Msg::GCxGetRoleTreasureRequest{},
        [](const Msg::GCxGetRoleTreasureResponse& answer)
        { Treasures().InitTreasureList(answer.TreasureInfos()); },
        std::move(callback), std::move(fail));
}

void ILTreasureMsg::SendTreasureStarUpgradeRequest(std::int32_t modelId, bool owned, bool worn, Done callback)
{
    // The answer arrives later, so owned and worn are captured by value and describe the treasure
    // as the caller saw it when sending, not when the answer comes.
    Send(
        Msg::GCxRoleTreasureStarUpgradeRequest({.TreasureModelID = modelId}),
        [owned, worn](const Msg::GCxRoleTreasureStarUpgradeReponse& answer)
        {
            // Rewards are optional in the answer. When present they are first received and then
            // shown, both through the heroes' neighbours, which must be bound by then.
            if (const Msg::SubRewards* rewards = answer.SubRewards())
            {
                ILHeroNeighbours::Get().ReciveDropItem(*rewards);
                ILHeroNeighbours::Get().ShowDropUI(*rewards);
            }
            // The two flags are independent: a worn, owned treasure publishes both events, and one
            // that is neither publishes none. The new star is not written here.
            if (owned)
            {
                EventsManager::Publish(TreasureEvents::TreasureIntensify);
            }
            if (worn)
            {
                EventsManager::Publish(TreasureEvents::TreasureWearInfoChange);
            }
        },
        std::move(callback));
}

void ILTreasureMsg::SendTreasureAllPlanRequest(Done callback, Fail fail)
{
    Send(
        Msg::GCxGetRoleTreasurePlanRequest{},
        [](const Msg::GCxGetRoleTreasurePlanReponse& answer)
        { Treasures().InitPlanInfoList(answer.TreasurePlans()); },
        std::move(callback), std::move(fail));
}

void ILTreasureMsg::SendTreasureChangePlanInfoRequest(ILOperationType operation, std::int64_t planId,
                                                      std::optional<ILTreasureSlot> slot,
                                                      std::optional<std::string> name,
                                                      std::int32_t planModelId, Done callback)
{
    Msg::GCxRoleOperationTreasurePlanRequest request;
    request.SetOperationType(static_cast<std::int32_t>(operation));
    // Zero means "not given" for the plan id and the plan model id, so the field is left unset and
    // not sent as 0.
    if (planId != 0)
    {
        request.SetTreasurePlanID(planId);
    }
    // An optional separates "no name" from an empty one: an empty string that was passed in is
    // still set.
    if (name)
    {
        request.SetTreasureName(*name);
    }
    // A slot with model 0 is still sent, since that is how a slot is emptied: {2, 0} sends index 2
    // with model 0, while no slot at all leaves the change unset.
    if (slot)
    {
        auto change = std::make_unique<Msg::SubRoleTreasureInfo>();
        change->SetTreasureIndex(slot->treasureIndex);
        change->SetTreasureModelId(slot->treasureModelId);
        request.SetChangeTreasure(std::move(change));
    }
    if (planModelId != 0)
    {
        request.SetTreasurePlanModelId(planModelId);
    }
    // 0 both for an emptied slot and for no slot, matching what `intdata` of
    // TreasureWearInfoChange means by 0.
    const std::int32_t sentModel = slot ? slot->treasureModelId : 0;
    // The name is moved into the handler here, so the request must have taken its copy before this
    // point.
    Send(
        request,
        [operation, planId, name = std::move(name),
         sentModel](const Msg::GCxRoleOperationTreasurePlanReponse& answer)
        {
            // For Cut any plan in the answer is ignored and null is passed, so ApplyPlanAnswer
            // must work from the operation and planId; for other operations it can also be null if
            // the answer has no plan.
            const Msg::SubTreasurePlanInfo* plan =
                operation == ILOperationType::Cut ? nullptr : answer.LatestPlans();
            Treasures().ApplyPlanAnswer(operation, planId, plan, name, sentModel);
        },
        std::move(callback));
}

}  // namespace Quillmere::UI
