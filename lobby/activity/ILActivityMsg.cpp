/*
 * Sends the activity requests and turns each answer into calls on ILActivitySystem. Every sender
 * passes Send a request, a function that applies the answer, and the caller's callbacks. The
 * appliers convert protocol messages to plain records first, and where several updates follow one
 * answer their order matters, because later steps read what earlier ones stored.
 */
#include "lobby/activity/ILActivityMsg.h"

#include "core/events/EventsManager.h"

#include "lobby/activity/ILActivitySystem.h"
#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/define/ILRequest.h"
#include "lobby/shop/inventory/ILItemSystem.h"

#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/commerce.dm.h"

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;
using Quillmere::Define::ILEventDefine;

void ILActivityMsg::SendGCxAllRoleActivityRequest(Done success, Fail fail)
{
    Send(Msg::GCxAllRoleActivityRequest{}, ToSystem<&ILActivitySystem::ReciveAllRoleActivityResponse>,
         std::move(success), std::move(fail));
}

void ILActivityMsg::SendGCxRoleFinishActivityRequest(const std::vector<std::int32_t>& activityIds,
                                                     Done success, Fail fail)
{
    Send(
        Msg::GCxRoleFinishActivityRequest({.ActivityIds = activityIds}),
        [](const Msg::GCxRoleFinishActivityResponse& finished)
        {
            // The answer is copied into records so that the activity system can work on a span of
            // its own type.
            std::vector<ILActivityRecord> records;
            for (const Msg::SubRoleActivityInfo& info : finished.FinishActivities())
            {
                records.push_back(ILActivityRecord::From(info));
            }
            ILActivitySystem::Instance()->VerifyUpdateActivityInfos(records);
            // Must follow the update: it rebuilds the pending ids and the next end time from the
            // records that remain, and VerifyUpdateActivityInfos does not do that itself. It also
            // rearms the end check that SecondUpdate switched off before asking.
            ILActivitySystem::Instance()->GetLatestEndTime();
        },
        std::move(success), std::move(fail));
}

void ILActivityMsg::SendGCxRoleSigninRequestRequest(std::int32_t activityId, Done success)
{
    Send(
        Msg::GCxRoleSigninRequest({.ActivityId = activityId}),
        [activityId](const Msg::GCxRoleSigninResponse& signed_)
        {
            // The id is captured by value because the answer arrives after this call has returned;
            // the answer is filed under the id that was asked for.
            ILActivitySystem& activities = *ILActivitySystem::Instance();
            // Without sign-in info in the answer the held progress stays, while the drop and the
            // event still go ahead.
            if (const auto* signin = signed_.SigninInfo())
            {
                activities.UpdateSinginActivityInfos(
                    activityId, ILSigninRecord{signin->CurSigninProgress(), signin->LastSigninTime()});
            }
            ILItemSystem::Instance()->ApplyAndShowDrop(signed_.Unit());
            activities.GetLatestEndTime();
            // Published last, so that the badge recount it triggers reads the progress stored
            // above.
            EventsManager::Publish(ILEventDefine::SEVENSIGNIN_REWARDGET);
        },
        std::move(success));
}

void ILActivityMsg::SendGCxActivitygreenwichZeroRequest(Done success, Fail fail)
{
    Send(
        Msg::GCxActivitygreenwichZeroRequest{},
        [](const Msg::GCxActivitygreenwichZeroResponse& zero)
        { ILActivitySystem::Instance()->ReciveGreenwichZero(zero.NextGreenwichZeroHourTime()); },
        std::move(success), std::move(fail));
}

void ILActivityMsg::ApplyMonthCardInfo(const Msg::GCxGetRoleMonthCardInfoResponse& info)
{
    // Stays empty when the answer has no sub-message. That differs from a record of zeros: an
    // empty record sets no refresh or end stamp.
    std::optional<ILMonthCardRecord> record;
    if (const auto* sub = info.SubMonthCardInfo())
    {
        record = ILMonthCardRecord{sub->FinishTime(), sub->CurDayCount(), sub->NextRefreshTime()};
    }
    ILActivitySystem::Instance()->ReciveGetRoleMonthCardInfo(info.HaveMonthCard(), record);
}

void ILActivityMsg::SendGCxGetRoleMonthCardInfoRequest(Done success, Fail fail)
{
    Send(
        Msg::GCxGetRoleMonthCardInfoRequest{},
        [](const Msg::GCxGetRoleMonthCardInfoResponse& answer) { ApplyMonthCardInfo(answer); },
        std::move(success), std::move(fail));
}

void ILActivityMsg::SendGCxGetRoleMonthCardRewardRequest(Done success, Fail fail)
{
    Send(Msg::GCxGetRoleMonthCardRewardRequest{}, ToSystem<&ILActivitySystem::ReciveGetRoleMonthCardReward>,
         std::move(success), std::move(fail));
}

}  // namespace Quillmere::UI
