#pragma once

#include "net/connection/GameHallNetManager.h"
#include "net/frame/MessageCallBack.h"
#include "net/frame/NetMsgRouter.h"

#include <cstdint>

namespace Quillmere::Protocol
{

/// The lobby's way to the gateway: every call goes to the gateway manager; without one (before
/// start-up made it) sends are dropped, and registrations wait for the manager the log-in makes.
class ILGameNetwork
{
public:
    ILGameNetwork() = delete;

    static void SendMsg(std::int32_t messageId, const IMessage& message,
                        Drakmoor2::Network::SuccessCallback success = {},
                        Drakmoor2::Network::FailCallback fail = {});
    static void RegisterMsg(std::int32_t messageId, Drakmoor2::Network::NetMsgRouter::Handler handler);
    static void UnRegisterMsg(std::int32_t messageId);
    /// Leaving the account: the log-out request first, then the connections close; `done` hears
    /// how it went (at once, `NotSent`, before start-up made the gateway manager).
    static void Logout(Drakmoor2::Network::GameHallNetManager::LogoutDone done = {});
};

}  // namespace Quillmere::Protocol
