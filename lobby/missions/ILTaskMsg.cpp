/*
 * Sends the three daily-mission requests and writes their answers into ILTaskSystem, with rewards
 * going to ILItemSystem. State is stored before the events are published, so the badge and other
 * listeners recount from the new values. The list answer replaces everything, while a mission
 * claim updates one mission and a chest claim both chest lists.
 */
#include "lobby/missions/ILTaskMsg.h"

#include "core/events/EventsManager.h"
#include "core/time/TimeTool.h"

#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/define/ILRequest.h"
#include "lobby/missions/ILTaskSystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"

#include "generated/protocol/commerce.dm.h"

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;
using Quillmere::Define::ILEventDefine;

void ILTaskMsg::SendGetDailyMissionListRequest(Done success, Fail fail)
{
    // Noted before sending, because the answer schedules the next refresh through ReciveInitData
    // and measures the minimum gap from this time.
    ILTaskSystem::Instance()->NoteListRequest(Drakmoor2::Tools::TimeTool::ServerMillisec());
    Send(
        Msg::GCxGetDailyMissionListRequest{},
        [](const Msg::GCxGetDailyMissionListRespond& list)
        {
            ILTaskSystem::Instance()->ReciveInitData(list);
            EventsManager::Publish(ILEventDefine::DAILYTASKINFOREQUEST);
            EventsManager::Publish(ILEventDefine::DAILYTASKUPDATE);
        },
        std::move(success), std::move(fail));
}

void ILTaskMsg::SendGetDailyMissionRewardRequest(std::int32_t missionModelID, Done success)
{
    Send(
        Msg::GCxGetDailyMissionRewardRequest({.MissionModelID = missionModelID}),
        [](const Msg::GCxGetDailyMissionRewardRespond& claimed)
        {
            // Without a mission in the answer the held one stays unchanged, but the rewards are
            // still applied and the event still goes out.
            if (claimed.DailyMissionInfo() != nullptr)
            {
                ILTaskSystem::Instance()->SetDailyTaskInfo(ILMissionState::From(*claimed.DailyMissionInfo()));
            }
            ILItemSystem::Instance()->ApplyAndShowDrop(claimed.Rewards());
            EventsManager::Publish(ILEventDefine::DAILYTASK_GET);
        },
        std::move(success));
}

void ILTaskMsg::SendGetMissionVitalityRewardRequest(std::int32_t vitalityChestID, Done success)
{
    Send(
        Msg::GCxGetMissionVitalityRewardRequest({.VitalityChestID = vitalityChestID}),
        [](const Msg::GCxGetMissionVitalityRewardRespond& opened)
        {
            ILItemSystem::Instance()->ApplyAndShowDrop(opened.Rewards());
            // Both lists come whole and replace the held ones. They must be in place before the
            // event, or the badge would still count the opened chest as claimable.
            ILTaskSystem::Instance()->SetVitalityChests(opened.ReceiveDailyVitalityChestIds(),
                                                        opened.ReceiveWeekVitalityChestIds());
            EventsManager::Publish(ILEventDefine::DAILYTASK_CHEST_GET);
        },
        std::move(success));
}

}  // namespace Quillmere::UI
