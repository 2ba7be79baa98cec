#include "lobby/activity/ILActivityMsg.h"

#include "core/events/EventsManager.h"

#include "net/connection/ILGameNetwork.h"

#include "lobby/activity/ILActivitySystem.h"
#include "lobby/define/ILEventDefine.h"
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

Drakmoor2::Network::FailCallback Failed(ILActivityMsg::Fail fail)
{
    if (!fail)
    {
        return {};
    }
    return [fail = std::move(fail)](std::int32_t code, const Drakmoor2::Network::NetworkMessage&)
    { fail(code); };
}

// The answer as `T`, or null for a body of another class (which is then ignored).
template <class T>
const T* As(const std::shared_ptr<Quillmere::Protocol::IMessage>& answer)
{
    return dynamic_cast<const T*>(answer.get());
}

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
    ILGameNetwork::SendMsg(
        ILMessageID::GCxAllRoleActivityRequest, Msg::GCxAllRoleActivityRequest{},
        [success = std::move(success)](const std::shared_ptr<Quillmere::Protocol::IMessage>& answer)
        {
            const auto* list = As<Msg::GCxAllRoleActivityResponse>(answer);
            if (list == nullptr)
            {
                return;
            }
            ILActivitySystem::Instance()->ReciveAllRoleActivityResponse(*list);
            Finish(success);
        },
        Failed(std::move(fail)));
}

void ILActivityMsg::SendGCxRoleFinishActivityRequest(const std::vector<std::int32_t>& activityIds,
                                                     Done success, Fail fail)
{
    Msg::GCxRoleFinishActivityRequest request;
    request.ActivityIds() = activityIds;
    ILGameNetwork::SendMsg(
        ILMessageID::GCxRoleFinishActivityRequest, request,
        [success = std::move(success)](const std::shared_ptr<Quillmere::Protocol::IMessage>& answer)
        {
            const auto* finished = As<Msg::GCxRoleFinishActivityResponse>(answer);
            if (finished == nullptr)
            {
                return;
            }
            std::vector<ILActivityRecord> records;
            for (const Msg::SubRoleActivityInfo& info : finished->FinishActivities())
            {
                records.push_back(ILActivityRecord::From(info));
            }
            ILActivitySystem::Instance()->VerifyUpdateActivityInfos(records);
            ILActivitySystem::Instance()->GetLatestEndTime();
            Finish(success);
        },
        Failed(std::move(fail)));
}

void ILActivityMsg::SendGCxRoleSigninRequestRequest(std::int32_t activityId, Done success)
{
    Msg::GCxRoleSigninRequest request;
    request.SetActivityId(activityId);
    ILGameNetwork::SendMsg(
        ILMessageID::GCxRoleSigninRequest, request,
        [activityId,
         success = std::move(success)](const std::shared_ptr<Quillmere::Protocol::IMessage>& answer)
        {
            const auto* signed_ = As<Msg::GCxRoleSigninResponse>(answer);
            if (signed_ == nullptr)
            {
                return;
            }
            ILActivitySystem& activities = *ILActivitySystem::Instance();
            if (const auto* signin = signed_->SigninInfo())
            {
                activities.UpdateSinginActivityInfos(
                    activityId, ILSigninRecord{signin->CurSigninProgress(), signin->LastSigninTime()});
            }
            ILItemSystem::Instance()->ReciveDropItem(signed_->Unit());
            ILItemSystem::Instance()->ShowDropUI(signed_->Unit(), ILItemDropModuleType::General);
            activities.GetLatestEndTime();
            EventsManager::Publish(ILEventDefine::SEVENSIGNIN_REWARDGET);
            Finish(success);
        });
}

void ILActivityMsg::SendGCxActivitygreenwichZeroRequest(Done success, Fail fail)
{
    ILGameNetwork::SendMsg(
        ILMessageID::GCxActivitygreenwichZeroRequest, Msg::GCxActivitygreenwichZeroRequest{},
        [success = std::move(success)](const std::shared_ptr<Quillmere::Protocol::IMessage>& answer)
        {
            const auto* zero = As<Msg::GCxActivitygreenwichZeroResponse>(answer);
            if (zero == nullptr)
            {
                return;
            }
            ILActivitySystem::Instance()->ReciveGreenwichZero(zero->NextGreenwichZeroHourTime());
            Finish(success);
        },
        Failed(std::move(fail)));
}

bool ILActivityMsg::ApplyMonthCardInfo(const Quillmere::Protocol::IMessage& message)
{
    const auto* info = dynamic_cast<const Msg::GCxGetRoleMonthCardInfoResponse*>(&message);
    if (info == nullptr)
    {
        return false;
    }
    std::optional<ILMonthCardRecord> record;
    if (const auto* sub = info->SubMonthCardInfo())
    {
        record = ILMonthCardRecord{sub->FinishTime(), sub->CurDayCount(), sub->NextRefreshTime()};
    }
    ILActivitySystem::Instance()->ReciveGetRoleMonthCardInfo(info->HaveMonthCard(), record);
    return true;
}

void ILActivityMsg::SendGCxGetRoleMonthCardInfoRequest(Done success, Fail fail)
{
    ILGameNetwork::SendMsg(
        ILMessageID::GCxGetRoleMonthCardInfoRequest, Msg::GCxGetRoleMonthCardInfoRequest{},
        [success = std::move(success)](const std::shared_ptr<Quillmere::Protocol::IMessage>& answer)
        {
            if (answer == nullptr || !ApplyMonthCardInfo(*answer))
            {
                return;
            }
            Finish(success);
        },
        Failed(std::move(fail)));
}

void ILActivityMsg::SendGCxGetRoleMonthCardRewardRequest(Done success, Fail fail)
{
    ILGameNetwork::SendMsg(
        ILMessageID::GCxGetRoleMonthCardRewardRequest, Msg::GCxGetRoleMonthCardRewardRequest{},
        [success = std::move(success)](const std::shared_ptr<Quillmere::Protocol::IMessage>& answer)
        {
            const auto* reward = As<Msg::GCxGetRoleMonthCardRewardResponse>(answer);
            if (reward == nullptr)
            {
                return;
            }
            ILActivitySystem::Instance()->ReciveGetRoleMonthCardReward(*reward);
            Finish(success);
        },
        Failed(std::move(fail)));
}

}  // namespace Quillmere::UI
