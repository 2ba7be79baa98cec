#pragma once

#include "protocol/runtime/IMessage.h"

#include "tests/peers/game/GameData.h"
#include "tests/peers/game/PlayerState.h"

#include "generated/protocol/envelope.dm.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dm::tests::peers::game
{

class BattleEndpoint;

/// The result codes the peer answers with besides a handler's own. The client shows them through its
/// error table; 9, 10 and 401 are the maintenance codes, 11, 12 and 4501 end the client's session.
namespace ResultCode
{
inline constexpr std::int32_t Ok = 0;
inline constexpr std::int32_t Malformed = 1;       ///< the body does not parse as its id's message
inline constexpr std::int32_t UnknownRequest = 2;  ///< no answer is known for the id
inline constexpr std::int32_t NotLoggedIn = 3;     ///< the request needs a role and none is logged in here
inline constexpr std::int32_t BadValue = 4;        ///< a field holds a value the request cannot take
inline constexpr std::int32_t NotPermitted = 5;    ///< an operator order to a peer that takes none
inline constexpr std::int32_t NotEnough = 1001;    ///< the role holds too little to pay
inline constexpr std::int32_t LimitReached = 2002;
inline constexpr std::int32_t UnknownThing = 3703;  ///< an item, commodity or chapter the tables lack
}  // namespace ResultCode

/// Which of the two servers a connection reached.
enum class PortRole : std::uint8_t
{
    Route,   ///< the address the client is configured with: it names the gate
    Gate,    ///< where the client logs in and plays
    Battle,  ///< the battle endpoint (UDP): the battle log-in (116) and what follows it
};

/// One client connection as the answers see it.
struct ClientSession
{
    PortRole port = PortRole::Route;
    std::int64_t roleId = 0;  ///< 0 until a log-in on this connection
    /// The hero trial the last chapter start offered; its verification offers the trial's gift.
    std::int32_t trialOfStartedChapter = 0;
};

/// The peer's own addresses and what it allows.
struct PeerSettings
{
    std::string host = "127.0.0.1";
    std::int32_t routePort = 0;
    std::int32_t gatePort = 0;
    /// The battle servers' ping port (UDP) the battle link names; 0: none.
    std::int32_t pingPort = 0;
    /// The battle endpoint the match service hands rooms over to (its UDP port names it); none in
    /// tests of the answers alone.
    BattleEndpoint* battle = nullptr;
    /// Operator (GM) orders are carried out; off, they are refused with NotPermitted.
    bool operatorOrders = true;
};

/// Everything an answer may read or change. `state` works inside the request's one transaction.
struct AnswerContext
{
    PlayerState& state;
    const GameData& data;
    ClientSession& session;
    const PeerSettings& peer;
    std::int64_t nowMs = 0;
    /// Messages to push after the answer (opcode Publish), each with its id.
    std::vector<std::pair<std::int32_t, std::unique_ptr<Quillmere::Protocol::IMessage>>> pushes;
};

/// A handler's answer: its id and body, and the envelope's result code. A code other than 0, or
/// `rollback`, undoes the request's change; the body still goes out (answers that report a failure in
/// a field of their own set `rollback` and keep the code 0).
struct Answer
{
    std::int32_t id = 0;
    std::unique_ptr<Quillmere::Protocol::IMessage> body;
    std::int32_t resultType = ResultCode::Ok;
    std::int64_t leftSeconds = 0;
    bool rollback = false;
};

/// How one request id is answered.
struct AnswerRule
{
    std::int32_t requestId = 0;
    /// Refused with NotLoggedIn on a connection without a role.
    bool needsRole = true;
    /// Writes nothing: runs without a write transaction.
    bool readOnly = false;
    std::function<Answer(const Quillmere::Protocol::IMessage& request, AnswerContext& context)> answer;
};

/// Request id to its rule. Each answer file adds its own rules (see tests/peers/game/README.md, "The game
/// server peer").
class AnswerTable
{
public:
    /// A second rule for one id replaces the first (a test may stand in its own).
    void Add(AnswerRule rule);
    const AnswerRule* Find(std::int32_t requestId) const;
    std::vector<std::int32_t> Ids() const;

    /// A rule over the request's own class: `answer` gets it already parsed (a body of another class,
    /// which the catalogue never makes for the id, is answered Malformed).
    template <class Request>
    static AnswerRule Rule(std::int32_t requestId, bool needsRole,
                           std::function<Answer(const Request&, AnswerContext&)> answer,
                           bool readOnly = false)
    {
        return AnswerRule{
            requestId, needsRole, readOnly,
            [answer = std::move(answer)](const Quillmere::Protocol::IMessage& request, AnswerContext& context)
            {
                const auto* typed = dynamic_cast<const Request*>(&request);
                return typed != nullptr ? answer(*typed, context)
                                        : Answer{0, nullptr, ResultCode::Malformed, 0, false};
            }};
    }

private:
    std::map<std::int32_t, AnswerRule> rules_;
};

/// An answer of `id` carrying `body`.
template <class Body>
Answer Reply(std::int32_t id, std::unique_ptr<Body> body, std::int32_t resultType = ResultCode::Ok)
{
    return Answer{id, std::move(body), resultType, 0, false};
}

/// Every answer the peer knows, one file per feature (the list is in AnswerTable.cpp).
AnswerTable StandardAnswers();

}  // namespace dm::tests::peers::game
