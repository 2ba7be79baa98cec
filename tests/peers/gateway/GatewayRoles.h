#pragma once

#include "protocol/runtime/IMessage.h"

#include "tests/peers/gateway/GatewayPeer.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace dm::tests::peers
{

/// Lobby message ids the two roles speak.
inline constexpr std::int32_t kLoginRequestId = 164;
inline constexpr std::int32_t kLoginRespondId = 165;
inline constexpr std::int32_t kRouteRespondId = 182;
inline constexpr std::int32_t kTimestampRequestId = 291;
inline constexpr std::int32_t kTimestampRespondId = 292;
inline constexpr std::int32_t kLogoutRequestId = 405;
inline constexpr std::int32_t kLogoutResponseId = 406;

/// The request's body after its two-byte id, merged into `body`; false when it does not parse.
bool ReadBody(const GatewayPeer::Raw& request, Quillmere::Protocol::IMessage& body);

/// The answer to one request: the request's sequence id echoed, the body behind its id.
GatewayPeer::Raw AnswerTo(const GatewayPeer::Raw& request, std::int32_t messageType,
                          const Quillmere::Protocol::IMessage& body, std::int32_t resultType = 0,
                          std::int64_t leftSeconds = 0);

/// What a route server tells the client asking for its gate.
struct RouteAnswer
{
    enum class Kind : std::uint8_t
    {
        Gate,         ///< the gate to log in at
        Route,        ///< another route server to ask
        Maintenance,  ///< a failed answer: the servers are closed
    };

    Kind kind = Kind::Gate;
    std::string gateIP;
    std::string gateV6Ip;
    std::int32_t gatePort = 0;
    std::string httpUrl = "https://lobby.test/";
    /// Maintenance only: the failure code (9, 10 or 401), the notice key and the end time (ms since 1970).
    std::int32_t resultType = 0;
    std::string maintenanceKey;
    std::int64_t leftSeconds = 0;

    static RouteAnswer ToGate(const GatewayPeer& gate);
    static RouteAnswer ToRoute(const GatewayPeer& route);
    static RouteAnswer Maintenance(std::int32_t code, std::string key, std::int64_t endsAtMs);
};

/// A route server: the route request (164) gets the answer; nothing else is answered.
GatewayPeer::Script RouteRole(RouteAnswer answer);

/// How a gate behaves; each kind of request can be left unanswered.
struct GateBehaviour
{
    bool answerLogin = true;
    bool answerTimestamp = true;
    bool answerLogout = true;
    std::int64_t roleID = 4242;
    std::string roleName = "loopback";
    /// The server clock the time answer reports.
    std::int64_t serverTime = 1'800'000'000'000;
    /// Non-zero: the log-out request fails with this result.
    std::int32_t logoutResult = 0;
};

/// What a gate has seen, counted on the peer's thread.
struct GateTally
{
    std::atomic<int> logins{0};
    std::atomic<int> timestamps{0};
    std::atomic<int> logouts{0};
};

/// A gate: log-in (164 -> 165), server time (291 -> 292, the client's time echoed) and log-out
/// (405 -> 406). Other requests go unanswered.
GatewayPeer::Script GateRole(GateBehaviour behaviour = {}, std::shared_ptr<GateTally> tally = nullptr);

}  // namespace dm::tests::peers
