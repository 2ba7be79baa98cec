/*
 * Turns part actions into requests and writes each expected answer into the part system. The
 * handlers that publish events change the model first, so a listener that reads it finds the new
 * state. Resolve and upgrade answers also hand their rewards to the hero neighbours.
 */
#include "lobby/parts/ILPartMsg.h"

#include "core/events/EventManager.h"
#include "core/events/EventsManager.h"

#include "lobby/base/define/ILRequest.h"
#include "lobby/heroes/ILHeroNeighbours.h"
#include "lobby/parts/ILPartEvents.h"
#include "lobby/parts/ILPartSystem.h"

#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/progression.dm.h"

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;

void ILPartMsg::SendPartInfoRequest(Done callback, Fail fail)
{
    Send(
        Msg::GCxGetRolePartRequest{},
        [](const Msg::GCxGetRolePartResponse& answer)
        { ILPartSystem::Instance()->InitPartList(answer.PartInfos()); },
        std::move(callback), std::move(fail));
}

void ILPartMsg::SendResolvePartRequest(std::span<const std::int64_t> rolePartIds, Done callback)
{
    Send(
        Msg::GCxResolveRolePartRequest({.RolePartId = {rolePartIds.begin(), rolePartIds.end()}}),
        [](const Msg::GCxResolveRolePartReponse& answer)
        {
            if (const Msg::SubRewards* rewards = answer.SubRewards())
            {
                // Resolved parts come back among the rewards, marked as deleted; entries without
                // the mark are skipped here. An id that is not held changes nothing.
                for (const Msg::SubPartInfo& part : rewards->Parts())
                {
                    if (part.IsDelete())
                    {
                        ILPartSystem::Instance()->DeletePart(part.PartID());
                    }
                }
            }
            ILHeroNeighbours::Get().ApplyRewards(answer.SubRewards());
            ILHeroNeighbours::Get().ShowRewards(answer.SubRewards());
            EventsManager::Publish(PartEvents::PartlistDelelteDataChange);
        },
        std::move(callback));
}

void ILPartMsg::SendWearPartRequest(std::span<const Target> targetInfos, Done callback)
{
    std::vector<Msg::GCxRoleEquipPartRequest_TargetInfo> targets;
    for (const auto& [seat, part] : targetInfos)
    {
        targets.emplace_back(
            Msg::GCxRoleEquipPartRequest_TargetInfo::Fields{.SlotModelId = seat, .RolePartId = part});
    }
    Send(
        Msg::GCxRoleEquipPartRequest({.TargetInfos = std::move(targets)}),
        [](const Msg::GCxRoleEquipPartReponse& answer)
        {
            // Must come before the events: the part badge recounts on `SlotWearDataChange`, and
            // its count reads the worn flags and slots set here.
            ILPartSystem::Instance()->ReciveSlotList(answer.ChangeSlotInfos());
            EventsManager::Publish(PartEvents::SlotWearDataChange);
            EventsManager::Publish(PartEvents::EquipPartSucceedTrigger);
        },
        std::move(callback));
}

void ILPartMsg::SendSlotLvUpRequest(std::int32_t seat, UpgradeCallback callback)
{
    Send(
        Msg::GCxRolePartSlotUpgradeRequest({.SlotModelId = seat}),
        [seat](const Msg::GCxRolePartSlotUpgradeReponse& answer)
        {
            ILHeroNeighbours::Get().ApplyRewards(answer.SubRewards());
            ILHeroNeighbours::Get().ShowRewards(answer.SubRewards());
            // The new level is taken from the answer, not counted up by one. Without slot info the
            // held level stays, and both events below still go out.
            if (const Msg::SubRolePartSlotInfo* slot = answer.UpdateSlotInfo())
            {
                ILPartSystem::Instance()->UpLvTrench(seat, slot->SlotLevel());
            }
            // The seat comes from the request, captured by the handler, so listeners get it even
            // when the answer has no slot info.
            EventsManager::Publish(seat, PartEvents::SlotDataIntensify);
            EventManager<>::Send("UI_SLOT_LEVEL_UP");
        },
        std::move(callback));
}

}  // namespace Quillmere::UI
