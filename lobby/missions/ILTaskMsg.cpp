#include "lobby/missions/ILTaskMsg.h"

#include "core/events/EventsManager.h"
#include "core/time/TimeTool.h"

#include "net/connection/ILGameNetwork.h"

#include "lobby/base/define/ILEventDefine.h"
#include "lobby/missions/ILTaskSystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"

#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/commerce.dm.h"

namespace Quillmere::UI
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Quillmere::Core::EventsManager;
using Quillmere::Define::ILEventDefine;
using Quillmere::Protocol::ILGameNetwork;
using Quillmere::Protocol::ILMessageID;

namespace
{

void Finish(const ILTaskMsg::Done& success)
{
    if (success)
    {
        success();
    }
}

}  // namespace

void ILTaskMsg::SendGetDailyMissionListRequest(Done success, Fail fail)
{
    Drakmoor2::Network::FailCallback failed;
    if (fail)
    {
        failed = [fail = std::move(fail)](std::int32_t code, const Drakmoor2::Network::NetworkMessage&)
        { fail(code); };
    }
    ILTaskSystem::Instance()->NoteListRequest(Drakmoor2::Tools::TimeTool::ServerMillisec());
    ILGameNetwork::SendMsg<Msg::GCxGetDailyMissionListRespond>(
        ILMessageID::GCxGetDailyMissionListRequest, Msg::GCxGetDailyMissionListRequest{},
        [success = std::move(success)](const Msg::GCxGetDailyMissionListRespond& list)
        {
            ILTaskSystem::Instance()->ReciveInitData(list);
            EventsManager::Publish(ILEventDefine::DAILYTASKINFOREQUEST);
            EventsManager::Publish(ILEventDefine::DAILYTASKUPDATE);
            Finish(success);
        },
        std::move(failed));
}

void ILTaskMsg::SendGetDailyMissionRewardRequest(std::int32_t missionModelID, Done success)
{
    Msg::GCxGetDailyMissionRewardRequest request;
    request.SetMissionModelID(missionModelID);
    ILGameNetwork::SendMsg<Msg::GCxGetDailyMissionRewardRespond>(
        ILMessageID::GCxGetDailyMissionRewardRequest, request,
        [success = std::move(success)](const Msg::GCxGetDailyMissionRewardRespond& claimed)
        {
            if (claimed.DailyMissionInfo() != nullptr)
            {
                ILTaskSystem::Instance()->SetDailyTaskInfo(ILMissionState::From(*claimed.DailyMissionInfo()));
            }
            ILItemSystem::Instance()->ReciveDropItem(claimed.Rewards());
            ILItemSystem::Instance()->ShowDropUI(claimed.Rewards(), ILItemDropModuleType::General);
            EventsManager::Publish(ILEventDefine::DAILYTASK_GET);
            Finish(success);
        });
}

void ILTaskMsg::SendGetMissionVitalityRewardRequest(std::int32_t vitalityChestID, Done success)
{
    Msg::GCxGetMissionVitalityRewardRequest request;
    request.SetVitalityChestID(vitalityChestID);
    ILGameNetwork::SendMsg<Msg::GCxGetMissionVitalityRewardRespond>(
        ILMessageID::GCxGetMissionVitalityRewardRequest, request,
        [success = std::move(success)](const Msg::GCxGetMissionVitalityRewardRespond& opened)
        {
            ILItemSystem::Instance()->ReciveDropItem(opened.Rewards());
            ILItemSystem::Instance()->ShowDropUI(opened.Rewards(), ILItemDropModuleType::General);
            ILTaskSystem::Instance()->SetVitalityChests(opened.ReceiveDailyVitalityChestIds(),
                                                        opened.ReceiveWeekVitalityChestIds());
            EventsManager::Publish(ILEventDefine::DAILYTASK_CHEST_GET);
            Finish(success);
        });
}

}  // namespace Quillmere::UI
