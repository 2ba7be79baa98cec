#include "lobby/missions/ILTaskMsg.h"

#include "core/events/EventsManager.h"
#include "core/time/TimeTool.h"

#include "net/connection/ILGameNetwork.h"

#include "lobby/define/ILEventDefine.h"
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
    ILGameNetwork::SendMsg(
        ILMessageID::GCxGetDailyMissionListRequest, Msg::GCxGetDailyMissionListRequest{},
        [success = std::move(success)](const std::shared_ptr<Quillmere::Protocol::IMessage>& answer)
        {
            const auto* list = dynamic_cast<const Msg::GCxGetDailyMissionListRespond*>(answer.get());
            if (list == nullptr)
            {
                return;
            }
            ILTaskSystem::Instance()->ReciveInitData(*list);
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
    ILGameNetwork::SendMsg(
        ILMessageID::GCxGetDailyMissionRewardRequest, request,
        [success = std::move(success)](const std::shared_ptr<Quillmere::Protocol::IMessage>& answer)
        {
            const auto* claimed = dynamic_cast<const Msg::GCxGetDailyMissionRewardRespond*>(answer.get());
            if (claimed == nullptr)
            {
                return;
            }
            if (claimed->DailyMissionInfo() != nullptr)
            {
                ILTaskSystem::Instance()->SetDailyTaskInfo(
                    ILMissionState::From(*claimed->DailyMissionInfo()));
            }
            ILItemSystem::Instance()->ReciveDropItem(claimed->Rewards());
            ILItemSystem::Instance()->ShowDropUI(claimed->Rewards(), ILItemDropModuleType::General);
            EventsManager::Publish(ILEventDefine::DAILYTASK_GET);
            Finish(success);
        });
}

void ILTaskMsg::SendGetMissionVitalityRewardRequest(std::int32_t vitalityChestID, Done success)
{
    Msg::GCxGetMissionVitalityRewardRequest request;
    request.SetVitalityChestID(vitalityChestID);
    ILGameNetwork::SendMsg(
        ILMessageID::GCxGetMissionVitalityRewardRequest, request,
        [success = std::move(success)](const std::shared_ptr<Quillmere::Protocol::IMessage>& answer)
        {
            const auto* opened = dynamic_cast<const Msg::GCxGetMissionVitalityRewardRespond*>(answer.get());
            if (opened == nullptr)
            {
                return;
            }
            ILItemSystem::Instance()->ReciveDropItem(opened->Rewards());
            ILItemSystem::Instance()->ShowDropUI(opened->Rewards(), ILItemDropModuleType::General);
            ILTaskSystem::Instance()->SetVitalityChests(opened->ReceiveDailyVitalityChestIds(),
                                                        opened->ReceiveWeekVitalityChestIds());
            EventsManager::Publish(ILEventDefine::DAILYTASK_CHEST_GET);
            Finish(success);
        });
}

}  // namespace Quillmere::UI
