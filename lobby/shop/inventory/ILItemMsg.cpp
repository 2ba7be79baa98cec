/*
 * Connects item messages to the item system: rewards that arrive, by push or as an exchange
 * answer, go through ApplyAndShowDrop. Init and Destroy register and unregister the push handler
 * and are called from the item system's own Init and Destroy.
 */
#include "lobby/shop/inventory/ILItemMsg.h"

#include "core/events/EventsManager.h"

#include "net/connection/ILGameNetwork.h"

#include "lobby/base/define/ILRequest.h"
#include "lobby/shop/inventory/ILInventoryEvents.h"
#include "lobby/shop/inventory/ILItemSystem.h"

#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/commerce.dm.h"
#include "generated/protocol/session.dm.h"

#include <memory>
#include <utility>

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;

void ILItemMsg::Init()
{
    ILGameNetwork::RegisterMsg(
        ILMessageID::GCxNoticeRewardsEvent,
        OnPush<Msg::GCxNoticeRewardsEvent>([](const Msg::GCxNoticeRewardsEvent& push)
                                           { ILItemSystem::Instance()->ApplyAndShowDrop(push.Reward()); }));
}

void ILItemMsg::Destroy()
{
    ILGameNetwork::UnRegisterMsg(ILMessageID::GCxNoticeRewardsEvent);
}

void ILItemMsg::SendGCxSetItemReadRequest(std::int32_t itemId, ReadDone success)
{
    SendGCxSetItemReadRequestByList({static_cast<std::int64_t>(itemId)}, std::move(success));
}

// The answer changes no item record here: isNew stays as it is, so a caller that depends on the
// flag handles it in `success`.
void ILItemMsg::SendGCxSetItemReadRequestByList(std::vector<std::int64_t> itemIds, ReadDone success)
{
    Send(Msg::GCxSetItemReadRequest({.ItemID = std::move(itemIds)}), std::move(success));
}

void ILItemMsg::SendExchangeDrawingPieceRequest(std::int32_t targetItemId, std::int32_t exchangeItemNum,
                                                std::function<void()> success)
{
    Send(
        Msg::GCxExchangeItemRequest({.TargetItemId = targetItemId, .ExchangeItemNum = exchangeItemNum}),
        [](const Msg::GCxExchangeItemResponse& exchanged)
        {
            // The reward is applied before the event goes out, so a listener that reads item
            // counts already sees the new amounts. The reward window may still be open or queued
            // at that moment.
            ILItemSystem::Instance()->ApplyAndShowDrop(exchanged.Unit());
            EventsManager::Publish(InventoryEvents::ExchangeDrawingPieceSucceed);
        },
        std::move(success));
}

}  // namespace Quillmere::UI
