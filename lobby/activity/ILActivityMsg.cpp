#include "lobby/activity/ILActivityMsg.h"

#include "core/events/EventsManager.h"

#include "net/connection/ILGameNetwork.h"

#include "lobby/activity/ILActivitySystem.h"
#include "lobby/base/define/ILEventDefine.h"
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

void Finish(const ILActivityMsg::Done& success)
{
    if (success)
    {
        success();
    }
}

}  // namespace

void ILActivityMsg::SendGCxAllRoleActivityRequest(Done success, Fail fail)
{
    ILGameNetwork::SendMsg<Msg::GCxAllRoleActivityResponse>(
        ILMessageID::GCxAllRoleActivityRequest, Msg::GCxAllRoleActivityRequest{},
        [success = std::move(success)](const Msg::GCxAllRoleActivityResponse& list)
        {
            ILActivitySystem::Instance()->ReciveAllRoleActivityResponse(list);
            Finish(success);
        },
        std::move(fail));
}

void ILActivityMsg::SendGCxRoleFinishActivityRequest(const std::vector<std::int32_t>& activityIds,
                                                     Done success, Fail fail)
{
    Msg::GCxRoleFinishActivityRequest request;
    request.ActivityIds() = activityIds;
    ILGameNetwork::SendMsg<Msg::GCxRoleFinishActivityResponse>(
        ILMessageID::GCxRoleFinishActivityRequest, request,
        [success = std::move(success)](const Msg::GCxRoleFinishActivityResponse& finished)
        {
            std::vector<ILActivityRecord> records;
            for (const Msg::SubRoleActivityInfo& info : finished.FinishActivities())
            {
                records.push_back(ILActivityRecord::From(info));
            }
            ILActivitySystem::Instance()->VerifyUpdateActivityInfos(records);
            ILActivitySystem::Instance()->GetLatestEndTime();
            Finish(success);
        },
        std::move(fail));
}

void ILActivityMsg::SendGCxRoleSigninRequestRequest(std::int32_t activityId, Done success)
{
    Msg::GCxRoleSigninRequest request;
    request.SetActivityId(activityId);
    ILGameNetwork::SendMsg<Msg::GCxRoleSigninResponse>(
        ILMessageID::GCxRoleSigninRequest, request,
        [activityId, success = std::move(success)](const Msg::GCxRoleSigninResponse& signed_)
        {
            ILActivitySystem& activities = *ILActivitySystem::Instance();
            if (const auto* signin = signed_.SigninInfo())
            {
                activities.UpdateSinginActivityInfos(
                    activityId, ILSigninRecord{signin->CurSigninProgress(), signin->LastSigninTime()});
            }
            ILItemSystem::Instance()->ReciveDropItem(signed_.Unit());
            ILItemSystem::Instance()->ShowDropUI(signed_.Unit(), ILItemDropModuleType::General);
            activities.GetLatestEndTime();
            EventsManager::Publish(ILEventDefine::SEVENSIGNIN_REWARDGET);
            Finish(success);
        });
}

void ILActivityMsg::SendGCxActivitygreenwichZeroRequest(Done success, Fail fail)
{
    ILGameNetwork::SendMsg<Msg::GCxActivitygreenwichZeroResponse>(
        ILMessageID::GCxActivitygreenwichZeroRequest, Msg::GCxActivitygreenwichZeroRequest{},
        [success = std::move(success)](const Msg::GCxActivitygreenwichZeroResponse& zero)
        {
            ILActivitySystem::Instance()->ReciveGreenwichZero(zero.NextGreenwichZeroHourTime());
            Finish(success);
        },
        std::move(fail));
}

void ILActivityMsg::ApplyMonthCardInfo(const Msg::GCxGetRoleMonthCardInfoResponse& info)
{
    std::optional<ILMonthCardRecord> record;
    if (const auto* sub = info.SubMonthCardInfo())
    {
        record = ILMonthCardRecord{sub->FinishTime(), sub->CurDayCount(), sub->NextRefreshTime()};
    }
    ILActivitySystem::Instance()->ReciveGetRoleMonthCardInfo(info.HaveMonthCard(), record);
}

void ILActivityMsg::SendGCxGetRoleMonthCardInfoRequest(Done success, Fail fail)
{
    ILGameNetwork::SendMsg<Msg::GCxGetRoleMonthCardInfoResponse>(
        ILMessageID::GCxGetRoleMonthCardInfoRequest, Msg::GCxGetRoleMonthCardInfoRequest{},
        [success = std::move(success)](const Msg::GCxGetRoleMonthCardInfoResponse& answer)
        {
            ApplyMonthCardInfo(answer);
            Finish(success);
        },
        std::move(fail));
}

void ILActivityMsg::SendGCxGetRoleMonthCardRewardRequest(Done success, Fail fail)
{
    ILGameNetwork::SendMsg<Msg::GCxGetRoleMonthCardRewardResponse>(
        ILMessageID::GCxGetRoleMonthCardRewardRequest, Msg::GCxGetRoleMonthCardRewardRequest{},
        [success = std::move(success)](const Msg::GCxGetRoleMonthCardRewardResponse& reward)
        {
            ILActivitySystem::Instance()->ReciveGetRoleMonthCardReward(reward);
            Finish(success);
        },
        std::move(fail));
}

}  // namespace Quillmere::UI
