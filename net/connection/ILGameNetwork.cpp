#include "net/connection/ILGameNetwork.h"

#include "core/events/EventsManager.h"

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
    // Standing, so a registration made before the log-in made the manager is not lost.
    GameHallNetManager::RegisterStandingHandler(messageId, std::move(handler));
}

void ILGameNetwork::UnRegisterMsg(std::int32_t messageId)
{
    GameHallNetManager::UnRegisterStandingHandler(messageId);
}

void ILGameNetwork::Logout(GameHallNetManager::LogoutDone done)
{
    if (GameHallNetManager* manager = GameHallNetManager::instance())
    {
        manager->Logout(std::move(done));
        return;
    }
    Quillmere::Core::EventsManager::Publish("TcpNetToNoConnect");
    if (done)
    {
        done(Drakmoor2::Network::LogoutResult::NotSent, 0);
    }
}

}  // namespace Quillmere::Protocol
