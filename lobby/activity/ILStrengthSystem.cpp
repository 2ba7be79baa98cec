#include "lobby/activity/ILStrengthSystem.h"

#include "core/events/EventsManager.h"
#include "core/time/SecondTicker.h"
#include "core/time/TimeTool.h"

#include "net/connection/ILGameNetwork.h"

#include "lobby/activity/ILStrengthMsg.h"
#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/define/ILRequest.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"

#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/progression.dm.h"

namespace Quillmere::UI
{

using Drakmoor2::Tools::TimeTool;

ILStrengthSystem::ILStrengthSystem()
    : _tick(Quillmere::Core::Action::Bind<&ILStrengthSystem::SecondTick>(this))
{
}

void ILStrengthSystem::Init()
{
    ILModuleSystem::Init();
    Reset();
    SecondTicker::AddHandler(_tick);
    ILGameNetwork::RegisterMsg(ILMessageID::GCxRoleRefreshStrengthInfoEvent,
                               [](const Drakmoor2::Network::NetworkMessage& message)
                               { ILStrengthSystem::Instance()->HandlerRefreshStrength(message); });
    registered_ = true;
}

void ILStrengthSystem::Destroy()
{
    SecondTicker::RemoveHandler(_tick);
    if (registered_)
    {
        ILGameNetwork::UnRegisterMsg(ILMessageID::GCxRoleRefreshStrengthInfoEvent);
        registered_ = false;
    }
    // The next account starts without this one's timing.
    Reset();
    ILModuleSystem::Destroy();
}

void ILStrengthSystem::Reset()
{
    lastStlatementStrengthTime_ = 0;
    purchasedStrengthTimes_ = 0;
    advertisingAddStrengthTimes_ = 0;
    nextRefreshStrengthLimitTime_ = 0;
    nextStlatementStrengthTime_ = 0;
    isRequestStrengthTime_ = false;
    hasRequested_ = false;
    requestSentAt_ = 0;
}

void ILStrengthSystem::SetStrengthTimes(const Msg::SubRoleRefreshStrengthInfo* info)
{
    if (info == nullptr)
    {
        return;
    }
    lastStlatementStrengthTime_ = info->LastStlatementStrengthTime();
    purchasedStrengthTimes_ = info->PurchasedStrengthTimes();
    advertisingAddStrengthTimes_ = info->AdvertisingAddStrengthTimes();
    nextRefreshStrengthLimitTime_ = info->NextRefreshStrengthLimitTime();
    // The product is 32-bit on the wire's side: keep its wrap, then widen.
    const auto step =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(ILConstCfg::strengthRecoverRate()) * 60000U);
    nextStlatementStrengthTime_ = lastStlatementStrengthTime_ + static_cast<std::int64_t>(step);
    isRequestStrengthTime_ = false;
}

void ILStrengthSystem::ReciveBuyStrength(const Msg::GCxBuyStrengthResponse& answer)
{
    ILItemSystem::Instance()->ReciveDropItem(answer.ChangeUnit());
    SetStrengthTimes(answer.ChangeInfo());
    ILItemSystem::Instance()->ShowDropUI(answer.ChangeUnit(), ILItemDropModuleType::General);
}

void ILStrengthSystem::HandlerRefreshStrength(const Drakmoor2::Network::NetworkMessage& message)
{
    const auto* push = ILGameNetwork::PushBody<Msg::GCxRoleRefreshStrengthInfoEvent>(message);
    if (push == nullptr)
    {
        return;
    }
    ILItemSystem::Instance()->ReciveDropItem(push->ResourceInfo());
    SetStrengthTimes(push->NewRefreshInfo());
    ILItemSystem::Instance()->ShowDropUI(push->ResourceInfo(), ILItemDropModuleType::General);
    Quillmere::Core::EventsManager::Publish(Quillmere::Define::ILEventDefine::STRENGTH_INFO_CHANGE);
}

void ILStrengthSystem::SecondTick()
{
    const std::int64_t now = TimeTool::ServerMillisec();
    const std::int64_t amount = ILCurrencySystem::Instance()->GetResCount(ILConstCfg::strengthType());
    const std::int64_t cap = ILConstCfg::strengthUpLimit();
    const bool settlementDue = amount < cap && lastStlatementStrengthTime_ > refreshLimtTimeConst &&
                               nextStlatementStrengthTime_ < now + refreshLimtTimeConst;
    const bool limitResetDue = !settlementDue && nextRefreshStrengthLimitTime_ > refreshLimtTimeConst &&
                               nextRefreshStrengthLimitTime_ < now + refreshLimtTimeConst;
    if (!settlementDue && !limitResetDue)
    {
        return;
    }
    // A re-read that heard nothing is given up after a while; a server whose record is still due keeps
    // getting asked, but not more often than every few seconds. A clock set back counts as elapsed.
    const std::int64_t since = now - requestSentAt_;
    const bool elapsed = since < 0 || since >= MIN_RESEND_MS;
    if (isRequestStrengthTime_ && (since >= 0 && since < REQUEST_TIMEOUT_MS))
    {
        return;
    }
    if (hasRequested_ && !elapsed)
    {
        return;
    }
    isRequestStrengthTime_ = true;
    hasRequested_ = true;
    requestSentAt_ = now;
    ILStrengthMsg::SendRoleStrengthInfo({});
}

}  // namespace Quillmere::UI
