#pragma once

#include "net/connection/ILGameNetwork.h"
#include "net/frame/NetworkMessage.h"

#include "lobby/base/define/ILRequests.h"

#include "generated/protocol/session.dm.fwd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Quillmere::UI
{

/// The log-in road's requests: route, game log-in, account deletion, server clock, account binding and
/// log-out. Every send goes through the lobby's network facade (dropped without a connection); an answer
/// of another class than the one expected counts as a failure with WRONG_ANSWER, so the road never waits
/// on an answer it threw away. Main thread.
class ILLoginMsg : public ILRequests
{
public:
    /// The code of an answer of the wrong class.
    static constexpr std::int32_t WRONG_ANSWER = Quillmere::Protocol::ILGameNetwork::WRONG_ANSWER;
    /// The code of a request whose connection was lost before the answer came.
    static constexpr std::int32_t CONNECTION_LOST = Drakmoor2::Network::NetMsgRouter::kConnectionLostResult;

    /// Asks the route server for the gate (164 answered by 182).
    static void SendGatewayRequest(bool needJumpNoAcceleration,
                                   Heard<Com::Quillmere::Drakmoor2::Protocol::Msg::RCxRouteRespond> success,
                                   Fail fail);
    /// The log-in request as the account record and the device describe it. The token and the device id
    /// are never logged.
    static Com::Quillmere::Drakmoor2::Protocol::Msg::GCxLoginRequest CreatLoginRequest(
        bool isReconnect, bool needJumpNoAcceleration);
    /// The game log-in at the gate (164 answered by 165); the log-in system takes the answer first.
    static void SendLoginRequest(bool isReconnect,
                                 Heard<Com::Quillmere::Drakmoor2::Protocol::Msg::GCxLoginRespond> success,
                                 Fail fail = {});
    /// `operateType` 1 asks for the account's deletion, 0 cancels a pending one (446 answered by 447).
    static void SendDeleteAccountRequest(std::int32_t operateType, Done success, Fail fail = {});
    /// The server clock (291 answered by 292): set to local now - clientTime + serverTime on the answer.
    static void SendServerTimestampRequest(Done success, Fail fail = {});
    /// Binds the guest account to a platform account (403 answered by 404); "AccountBindComplete" says
    /// how it went ("0" bound, "1" refused).
    static void SendAccountBoundRequest(std::int32_t loginType, const std::string& token,
                                        const std::string& nickName);
    /// The log-out (405 answered by 406); "AccountLoginOutComplete" says how it went.
    static void SendLoginOutRequest();

    /// Sends `request` and calls `success` only for an answer of the class `answerId` names; any other
    /// answer, and a failure, goes to `fail`.
    static void SendExpecting(std::int32_t requestId, const Quillmere::Protocol::IMessage& request,
                              std::int32_t answerId, Done success, Fail fail);
};

}  // namespace Quillmere::UI
