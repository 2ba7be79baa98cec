#pragma once

#include "tests/peers/game/AnswerTable.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dm::tests::peers::game
{

/// What a fault does to the request it matches.
enum class FaultAction : std::uint8_t
{
    Drop,    ///< the request is carried out, its answer never sent
    Delay,   ///< the answer goes out `delayMs` later
    Close,   ///< the connection closes as the request arrives, before anything is done
    Error,   ///< answered with `code` (and `leftSeconds`) instead, nothing done
    Crash,   ///< the peer process ends at `crashAt`, as a kill would end it
    Onward,  ///< a route request answered with another route server (this one again), not the gate
    Garble,  ///< answered under its own id with bytes that are no message, nothing done
    Wrong,   ///< answered with a message of another id (the battle link's, 194), nothing done
    /// From this answer on, everything the peer sends, on every connection, goes out one byte a
    /// second; a rule naming no request trickles every connection from its first byte (the key
    /// exchange's answers too).
    Trickle,
};

/// Where a crash ends the process.
enum class CrashPoint : std::uint8_t
{
    BeforeCommit,  ///< the request's change made, not committed: the store must not keep it
    AfterCommit,   ///< committed, the answer not sent: the store keeps it, the client never hears
};

/// One scripted fault: of the requests it names it lets `skip` through, then acts on the next `times`
/// (-1: every one after). Each rule counts every request it names; where two rules would act on one
/// request, the earlier one does.
struct FaultRule
{
    std::int32_t request = 0;  ///< the request id; 0 matches any
    std::optional<PortRole> port;
    int skip = 0;
    int times = 1;
    FaultAction action = FaultAction::Drop;
    int delayMs = 0;
    std::int32_t code = 0;
    std::int64_t leftSeconds = 0;
    CrashPoint crashAt = CrashPoint::BeforeCommit;
};

/// A message the peer sends unasked: after it answers `after` (0: as soon as a role logs in), `delayMs`
/// later, with the body given as JSON (the message's own field names).
struct ScriptedPush
{
    std::int32_t after = 0;
    std::int32_t id = 0;
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    int delayMs = 0;
    int times = 1;
};

/// The fault script of a peer: rules and pushes, from a test or a JSON file:
///
///     {"faults": [{"request": 377, "action": "crash", "at": "before-commit"},
///                 {"request": 291, "action": "delay", "ms": 2000},
///                 {"request": 164, "port": "gate", "action": "error", "code": 10,
///                  "leftSeconds": 1800000000000},
///                 {"request": 167, "skip": 1, "times": -1, "action": "drop"},
///                 {"request": 164, "port": "route", "action": "onward"},
///                 {"request": 457, "action": "garble"}, {"request": 458, "action": "wrong"},
///                 {"request": 158, "action": "trickle"}],
///      "pushes": [{"after": 165, "id": 163, "body": {"roleID": 1}, "ms": 500}]}
///
/// Any thread.
class PeerFaults
{
public:
    /// False with `error` naming the entry and key for a script that is not of this form; nothing of it
    /// is taken then.
    bool Load(std::string_view json, std::string& error);
    void Add(FaultRule rule);
    void Add(ScriptedPush push);
    void Clear();

    /// The fault this request meets, counting it against the rule.
    std::optional<FaultRule> Match(std::int32_t request, PortRole port);
    /// The pushes due after an answer to `request` (0: a log-in), counting them.
    std::vector<ScriptedPush> PushesAfter(std::int32_t request);
    /// Whether a connection on `port` trickles from its first byte (a trickle rule naming no request).
    bool TricklesFromConnect(PortRole port);

private:
    struct Counted
    {
        FaultRule rule;
        int seen = 0;
    };
    std::mutex lock_;
    std::vector<Counted> rules_;        // guarded by lock_
    std::vector<ScriptedPush> pushes_;  // guarded by lock_
};

}  // namespace dm::tests::peers::game
