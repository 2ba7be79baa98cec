/*
 * Keeps four activity badges in step with the lobby state by recounting a tab whenever a related
 * event arrives. OnAll opens a gate and counts everything once; until then the tab events routed
 * through OnTab are ignored. Each recount asks its source afresh and writes 0 or 1 to
 * ILReddotManager, so repeated events do no harm.
 */
#include "lobby/activity/ILActivityBadges.h"

#include "core/events/EventDefine.h"
#include "core/events/EventsManager.h"

#include "platform/core/PlatformTypes.h"

#include "lobby/activity/ILActivitySystem.h"
#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/define/ILEventHooks.h"
#include "lobby/base/reddot/ILReddotManager.h"
#include "lobby/notice/ILNoticeSystem.h"

#include <any>

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;
using Quillmere::Define::ILEventDefine;

void ILActivityBadges::Destroy()
{
    ILHookedReddot::Destroy();
    // Closes the gate again, so tab events after a new subscription wait for the next
    // RECIVE_ALL_PREDATA.
    isRecivedAllMsg_ = false;
}

template <void (*Recount)()>
void ILActivityBadges::OnTab(Quillmere::Core::EventData&)
{
    // An event dropped here is not queued; nothing is lost, because OnAll recounts all four tabs
    // from current state.
    if (isRecivedAllMsg_)
    {
        Recount();
    }
}

void ILActivityBadges::OnSubscribe(bool on)
{
    using H = EventsManager::EventHandler;
    // The same table serves both directions: `on` tells HookEvents which one, so an event added
    // here needs no second list.
    const std::pair<std::string_view, H> handlers[] = {
        {ILEventDefine::RECIVE_ALL_PREDATA, H::Bind<&ILActivityBadges::OnAll>(this)},
        {ILEventDefine::NOTICE_READ_CHANGE,
         H::Bind<&ILActivityBadges::OnTab<&NoticeTabRedpointUpdate>>(this)},
        {ILEventDefine::SEVENSIGNIN_REWARDGET,
         H::Bind<&ILActivityBadges::OnTab<&SevenSigninTabRedpointUpdate>>(this)},
        {"MonthcardDataUpdate", H::Bind<&ILActivityBadges::OnTab<&RefreshMonthCardRedState>>(this)},
        {"GrowthFundUpdate", H::Bind<&ILActivityBadges::OnTab<&RefreshGrowthFundRedState>>(this)},
        {"GrowthFundRewardGetUpdate", H::Bind<&ILActivityBadges::OnTab<&RefreshGrowthFundRedState>>(this)},
        {Quillmere::Define::EventDefine::RECIVECHANNELPAYRESULT,
         H::Bind<&ILActivityBadges::OnPayResult>(this)},
    };
    HookEvents(handlers, on);
}

void ILActivityBadges::NoticeTabRedpointUpdate()
{
    ILReddotManager::UpdateReddot(kNotices, ILNoticeSystem::Instance()->PermanentNoticeIdIsRead() ? 0 : 1);
}

void ILActivityBadges::SevenSigninTabRedpointUpdate()
{
    ILReddotManager::UpdateReddot(kSignIn, ILActivitySystem::Instance()->IsHaveCanGetReward() ? 1 : 0);
}

void ILActivityBadges::RefreshMonthCardRedState()
{
    // The rule is tested before it is called, since calling an empty std::function throws.
    ILReddotManager::UpdateReddot(kMonthCard, monthCardRule && monthCardRule() ? 1 : 0);
}

void ILActivityBadges::RefreshGrowthFundRedState()
{
    ILReddotManager::UpdateReddot(kGrowthFund, growthFundRule && growthFundRule() ? 1 : 0);
}

void ILActivityBadges::OnAll(Quillmere::Core::EventData&)
{
    isRecivedAllMsg_ = true;
    NoticeTabRedpointUpdate();
    SevenSigninTabRedpointUpdate();
    RefreshMonthCardRedState();
    RefreshGrowthFundRedState();
}

void ILActivityBadges::OnPayResult(Quillmere::Core::EventData& data)
{
    // The pointer form of any_cast yields null for a payload of another type instead of throwing,
    // so such an event is ignored.
    const auto* result = std::any_cast<Quillmere::Platform::PaymentResultMsg>(&data.data);
    if (result != nullptr && result->code == Quillmere::Platform::PlatformMSG::SUCCESS_MSG)
    {
        RefreshGrowthFundRedState();
    }
}

}  // namespace Quillmere::UI
