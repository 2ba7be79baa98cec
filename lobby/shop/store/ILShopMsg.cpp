/*
 * Moves shop data between the network and the shop and item systems. Each request wraps its answer
 * handler in Expect, which lets the handler store the answer before the caller's action runs. The
 * pushes registered in Init write to the same systems but have no caller to notify. A purchase has
 * two ways in, the answer to a buy request and the commodity change push, and both end in
 * ApplyPurchase. Windows learn of changes through the published ShopEvents, so each handler stores
 * its data before it publishes. Destroy takes back the registrations made by Init.
 */
#include "lobby/shop/store/ILShopMsg.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"

#include "net/connection/ILGameNetwork.h"

#include "lobby/base/define/ILRequest.h"
#include "lobby/shop/inventory/ILItemSystem.h"
#include "lobby/shop/store/ILPaymentMgr.h"
#include "lobby/shop/store/ILShopEvents.h"
#include "lobby/shop/store/ILShopNeighbours.h"
#include "lobby/shop/store/ILShopSystem.h"

#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/commerce.dm.h"
#include "generated/protocol/session.dm.h"

#include <memory>
#include <utility>

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;

namespace
{

// The answer handler: `action` runs once `apply` took the answer (false: it refused its content).
template <class Apply, class Answer = typename AnswerOf<Apply>::Type>
std::function<void(const Answer&)> Expect(Apply apply, ILShopMsg::Done action)
{
    // Both callables are moved into the returned handler, so they live as long as the handler does
    // and not just for the Send call.
    return [apply = std::move(apply), action = std::move(action)](const Answer& answer)
    {
        // The action may read the shops or the inventory, so it runs after `apply` has stored the
        // answer. An empty action is skipped, because calling an empty std::function throws.
        if (apply(answer) && action)
        {
            action();
        }
    };
}

/// A purchase granted (answer 378, push 591): only for a commodity the shop holds, so a stray or
/// corrupt grant neither changes the inventory nor reports a purchase.
bool ApplyPurchase(std::int32_t commodityId, const Msg::SubRewards* rewards,
                   const Msg::SubRoleCommodityOperateInfo* info)
{
    ILShopSystem& shop = *ILShopSystem::Instance();
    // The record's id wins over the argument. A buy request passes the id it asked for, while the
    // push passes 0, so a push without a record is looked up as commodity 0.
    if (info != nullptr)
    {
        commodityId = info->CommodityId();
    }
    if (shop.GetCommodityInfoByID(commodityId) == nullptr)
    {
        BDebug::LogError("ILShopMsg: a purchase of unknown commodity " + std::to_string(commodityId) +
                         " ignored");
        return false;
    }
    // The bought count goes in before the rewards, because a refused record must stop them too.
    // Without a record the count stays as it was and the rewards are still applied.
    if (info != nullptr && !shop.ReciveCommodityOperateInfo(*info))
    {
        return false;
    }
    ILItemSystem::Instance()->ApplyAndShowDrop(rewards);
    // Published last, so that listeners find the count and the rewards already handled.
    EventsManager::Publish(commodityId, ShopEvents::BuyCommodityComplete);
    return true;
}

}  // namespace

void ILShopMsg::Init()
{
    ILGameNetwork::RegisterMsg(
        ILMessageID::SCxPurchaseResultEvent,
        [](const Drakmoor2::Network::NetworkMessage& message)
        {
            if (const auto* push = ILGameNetwork::PushBody<Msg::SCxPurchaseResultEvent>(message))
            {
                Quillmere::Core::ILPaymentMgr::HandlePurchaseResult(*push);
            }
        });
    ILGameNetwork::RegisterMsg(ILMessageID::GCxCommodityChangeEvent,
                               [](const Drakmoor2::Network::NetworkMessage& message)
                               {
                                   const auto* push =
                                       ILGameNetwork::PushBody<Msg::GCxCommodityChangeEvent>(message);
                                   if (push != nullptr)
                                   {
                                       // The result is dropped, since no caller waits on a push.
                                       ApplyPurchase(0, push->Rewards(), push->RoleCommodityOperateInfos());
                                   }
                               });
    ILGameNetwork::RegisterMsg(
        ILMessageID::GCxRoleBaseChangeEvent,
        [](const Drakmoor2::Network::NetworkMessage& message)
        {
            if (const auto* push = ILGameNetwork::PushBody<Msg::GCxRoleBaseChangeEvent>(message))
            {
                ILShopNeighbours::Get().SetFreeAdvertising(push->IsFreeAdvertising());
            }
        });
    ILGameNetwork::RegisterMsg(
        ILMessageID::GCxRefreshCommoditiesEvent,
        [](const Drakmoor2::Network::NetworkMessage& message)
        {
            const auto* push = ILGameNetwork::PushBody<Msg::GCxRefreshCommoditiesEvent>(message);
            // The event below needs the store type, so a push without a store record is dropped
            // whole, operate records included.
            if (push == nullptr || push->StoreInfo() == nullptr)
            {
                return;
            }
            ILShopSystem::Instance()->ReciveShopData(*push->StoreInfo());
            // Must follow ReciveShopData, which puts the bought count of each listed commodity
            // back to 0. In the other order the counts just received would be lost.
            ILShopSystem::Instance()->ReciveCommodityOperateInfos(push->RoleCommodityOperateInfos());
            EventsManager::Publish(push->StoreInfo()->StoreType(), ShopEvents::ShopUpdate);
        });
}

void ILShopMsg::Destroy()
{
    // These ids mirror the ones in Init; a push added there needs its line here as well.
    ILGameNetwork::UnRegisterMsg(ILMessageID::SCxPurchaseResultEvent);
    ILGameNetwork::UnRegisterMsg(ILMessageID::GCxCommodityChangeEvent);
    ILGameNetwork::UnRegisterMsg(ILMessageID::GCxRoleBaseChangeEvent);
    ILGameNetwork::UnRegisterMsg(ILMessageID::GCxRefreshCommoditiesEvent);
}

void ILShopMsg::SendGetCommoditiesRequest(Done success, Fail fail)
{
    Send(Msg::GCxGetCommoditiesRequest{},
         Expect(
             [](const Msg::GCxGetCommoditiesResponse& answer)
             {
                 ILShopSystem::Instance()->ReciveShopDatas(answer.StoreInfo(),
                                                           answer.RoleCommodityOperateInfos());
                 // This answer covers the whole set of shops, so −1 is published where the
                 // single-shop paths publish a store type.
                 EventsManager::Publish(std::int32_t{-1}, ShopEvents::ShopUpdate);
                 return true;
             },
             std::move(success)),
         nullptr, std::move(fail));
}

void ILShopMsg::SendBuyCommodityRequest(std::int32_t commodityId, Done success, std::int32_t count, Fail fail)
{
    // The requested id is captured for an answer that brings no operate record. When ApplyPurchase
    // returns false, `success` does not run.
    Send(Msg::GCxBuyCommodityRequest({.CommodityID = commodityId, .BuyNum = count}),
         Expect([commodityId](const Msg::GCxBuyCommodityResponse& answer)
                { return ApplyPurchase(commodityId, answer.Rewards(), answer.RoleCommodityOperateInfos()); },
                std::move(success)),
         nullptr, std::move(fail));
}

void ILShopMsg::SendPurchaseCommodityRequest(std::int32_t commodityId, Done success)
{
    // Nothing is stored here: an answer of the expected class is itself the clearance, so the
    // handler returns true at once.
    Send(Msg::GCxPurcaseBuyCheckRequest({.CommodityID = commodityId}),
         Expect([](const Msg::GCxPurcaseBuyCheckResponse&) { return true; }, std::move(success)));
}

void ILShopMsg::SendRefreshCommoditiesRequest(std::int32_t shopType, Done success)
{
    Send(Msg::GCxRefreshCommoditiesRequest({.StoreType = shopType}),
         Expect(
             [](const Msg::GCxRefreshCommoditiesResponse& answer)
             {
                 if (answer.StoreInfo() == nullptr)
                 {
                     return false;
                 }
                 ILShopSystem::Instance()->ReciveShopData(*answer.StoreInfo());
                 // Same order as in the refresh push: the shop record first, since it resets the
                 // counts that these records fill in.
                 ILShopSystem::Instance()->ReciveCommodityOperateInfos(answer.RoleCommodityOperateInfos());
                 ILItemSystem::Instance()->ReciveDropItem(answer.Unit());
                 EventsManager::Publish(answer.StoreInfo()->StoreType(), ShopEvents::ShopUpdate);
                 return true;
             },
             std::move(success)));
}

void ILShopMsg::SendGetShopTimesAwardRequest(Done success)
{
    Send(Msg::GCxGetShopTimesAwardRequest{},
         Expect(
             [](const Msg::GCxGetShopTimesAwardResponse& answer)
             {
                 // The store record is optional and the reward does not depend on it. Only the
                 // award flag is taken from it, so commodities and bought counts keep their
                 // values.
                 if (answer.StoreInfo() != nullptr)
                 {
                     ILShopSystem::Instance()->ReciveWatchFilmShopData(*answer.StoreInfo());
                 }
                 ILItemSystem::Instance()->ApplyAndShowDrop(answer.Unit());
                 EventsManager::Publish(ShopEvents::WatchFilmRewardGet);
                 return true;
             },
             std::move(success)));
}

}  // namespace Quillmere::UI
