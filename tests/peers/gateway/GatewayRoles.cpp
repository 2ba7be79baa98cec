/*
 * Builds the scripts that make a GatewayPeer act as a route server or as a gate. RouteRole and
 * GateRole each return a closure that owns its settings, picks a reaction by message type and
 * returns the answers to send; an empty list leaves the request unanswered. Both build their
 * answers with AnswerTo, which ties them to the request by its id. The RouteAnswer factories
 * prepare what RouteRole sends, and GateRole shares its counters with the caller through a
 * shared_ptr.
 */
#include "tests/peers/gateway/GatewayRoles.h"

#include "protocol/runtime/MessageBytes.h"

#include "net/frame/ProtobufMsgSerializer.h"

#include "generated/protocol/session.dm.h"

#include <span>

namespace dm::tests::peers
{

namespace Lobby = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Drakmoor2::Network::ProtobufMsgSerializer;

namespace
{

constexpr std::int32_t kAnswerOpcode = 66;

}  // namespace

// The two id bytes are skipped without being compared to anything, so the caller has to pass a
// body of the matching type. A shorter body is refused first because the unsigned size minus two
// would wrap around.
bool ReadBody(const GatewayPeer::Raw& request, Quillmere::Protocol::IMessage& body)
{
    const std::string& bytes = request.MessageBody();
    if (bytes.size() < 2)
    {
        return false;
    }
    const std::span<const std::uint8_t> rest(reinterpret_cast<const std::uint8_t*>(bytes.data()) + 2,
                                             bytes.size() - 2);
    return !Quillmere::Protocol::MergeFromBytes(body, rest).has_value();
}

// The message type goes out twice, as a field of the raw message and as the id Serialize puts
// before the body. The result type travels outside the body, so a failed answer can still carry
// one.
GatewayPeer::Raw AnswerTo(const GatewayPeer::Raw& request, std::int32_t messageType,
                          const Quillmere::Protocol::IMessage& body, std::int32_t resultType,
                          std::int64_t leftSeconds)
{
    GatewayPeer::Raw raw;
    raw.SetOpcode(kAnswerOpcode);
    raw.SetRequestId(request.RequestId());
    raw.SetMessageType(messageType);
    const auto bytes = ProtobufMsgSerializer::Serialize(messageType, &body);
    raw.SetMessageBody(std::string(bytes.begin(), bytes.end()));
    raw.SetResultType(resultType);
    raw.SetLeftSeconds(leftSeconds);
    return raw;
}

// A host of "::1" fills gateV6Ip and leaves gateIP empty; any other host does the reverse. Host
// and port are read now, not when the answer is sent.
RouteAnswer RouteAnswer::ToGate(const GatewayPeer& gate)
{
    RouteAnswer answer;
    answer.kind = Kind::Gate;
    (gate.Host() == "::1" ? answer.gateV6Ip : answer.gateIP) = gate.Host();
    answer.gatePort = gate.Port();
    return answer;
}

RouteAnswer RouteAnswer::ToRoute(const GatewayPeer& route)
{
    RouteAnswer answer;
    answer.kind = Kind::Route;
    answer.gateIP = route.Host();
    answer.gatePort = route.Port();
    return answer;
}

// The end time is stored in leftSeconds unconverted, so there it is a point in time in
// milliseconds, not a remaining span.
RouteAnswer RouteAnswer::Maintenance(std::int32_t code, std::string key, std::int64_t endsAtMs)
{
    RouteAnswer answer;
    answer.kind = Kind::Maintenance;
    answer.resultType = code;
    answer.maintenanceKey = std::move(key);
    answer.leftSeconds = endsAtMs;
    return answer;
}

GatewayPeer::Script RouteRole(RouteAnswer answer)
{
    return [answer = std::move(answer)](const GatewayPeer::Raw& request)
    {
        std::vector<GatewayPeer::Raw> answers;
        if (request.MessageType() != kLoginRequestId)
        {
            return answers;
        }
        Lobby::RCxRouteRespond body;
        body.SetGateIP(answer.gateIP);
        body.SetGateV6Ip(answer.gateV6Ip);
        body.SetGatePort(answer.gatePort);
        body.SetHttpUrl(answer.httpUrl);
        // Route and Maintenance both send false here; Maintenance differs by its result type and
        // notice key, and its addresses stay empty with port 0.
        body.SetIsGateway(answer.kind == RouteAnswer::Kind::Gate);
        body.SetGameMaintenanceKey(answer.maintenanceKey);
        answers.push_back(AnswerTo(request, kRouteRespondId, body, answer.resultType, answer.leftSeconds));
        return answers;
    };
}

// Requests are counted before the behaviour flags are looked at, so a test can see that a request
// arrived even when it was left unanswered.
GatewayPeer::Script GateRole(GateBehaviour behaviour, std::shared_ptr<GateTally> tally)
{
    if (!tally)
    {
        // A private tally lets the closure count without testing for null.
        tally = std::make_shared<GateTally>();
    }
    return [behaviour = std::move(behaviour), tally](const GatewayPeer::Raw& request)
    {
        std::vector<GatewayPeer::Raw> answers;
        switch (request.MessageType())
        {
            case kLoginRequestId:
            {
                tally->logins.fetch_add(1);
                if (behaviour.answerLogin)
                {
                    Lobby::GCxLoginRespond body;
                    body.SetRoleID(behaviour.roleID);
                    body.SetRoleName(behaviour.roleName);
                    answers.push_back(AnswerTo(request, kLoginRespondId, body));
                }
                break;
            }
            case kTimestampRequestId:
            {
                tally->timestamps.fetch_add(1);
                Lobby::GCxServerTimestampRequest asked;
                // A time request whose body does not parse is counted but gets no answer, since
                // there is no client time to echo.
                if (behaviour.answerTimestamp && ReadBody(request, asked))
                {
                    Lobby::GCxServerTimestampRespond body;
                    body.SetClientTime(asked.ClientTime());
                    body.SetServerTime(behaviour.serverTime);
                    answers.push_back(AnswerTo(request, kTimestampRespondId, body));
                }
                break;
            }
            case kLogoutRequestId:
            {
                tally->logouts.fetch_add(1);
                if (behaviour.answerLogout)
                {
                    Lobby::GCxLogoutResponse body;
                    body.SetRoleID(behaviour.roleID);
                    answers.push_back(AnswerTo(request, kLogoutResponseId, body, behaviour.logoutResult));
                }
                break;
            }
            default:
                break;
        }
        return answers;
    };
}

}  // namespace dm::tests::peers
