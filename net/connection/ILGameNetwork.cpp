#include "net/connection/ILGameNetwork.h"

#include "net/connection/GameHallNetManager.h"

namespace Quillmere::Protocol
{

using Drakmoor2::Network::GameHallNetManager;

void ILGameNetwork::SendMsg(std::int32_t messageId, const IMessage& message,
                            Drakmoor2::Network::SuccessCallback success,
                            Drakmoor2::Network::FailCallback fail)
{
    if (GameHallNetManager* manager = GameHallNetManager::instance())
    {
        manager->SendMsg(messageId, message, std::move(success), std::move(fail));
    }
}

void ILGameNetwork::RegisterMsg(std::int32_t messageId, Drakmoor2::Network::NetMsgRouter::Handler handler)
{
    if (GameHallNetManager* manager = GameHallNetManager::instance())
    {
        manager->RegisterNetworkHandler(messageId, std::move(handler));
    }
}

void ILGameNetwork::UnRegisterMsg(std::int32_t messageId)
{
    if (GameHallNetManager* manager = GameHallNetManager::instance())
    {
        manager->UnRegisterNetworkHandler(messageId);
    }
}

}  // namespace Quillmere::Protocol
