#pragma once

#include "net/connection/GameNetManager.h"
#include "net/connection/RCxRouteRespondData.h"
#include "net/connection/RouteGuard.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmere::Core
{
class EventData;
}

namespace Drakmoor2::Network
{

/// How leaving the account went on the wire.
enum class LogoutResult : std::uint8_t
{
    Answered,  ///< the game server confirmed the log-out
    Failed,    ///< it answered with a failure, or the connection was lost first
    TimedOut,  ///< no answer in time: closed anyway
    NotSent,   ///< no verified gateway to send it on: closed at once
};

/// The gateway's manager: the configured route server first, then the gate of the route answer;
/// up to three reconnects after a loss, with their progress on screen; the two verification
/// events of the log-in road. Main thread.
class GameHallNetManager final : public GameNetManager
{
public:
    static constexpr std::int32_t MAX_CONNECTION_COUNT = 3;
    /// How long leaving the account waits for the server's log-out answer by default.
    static constexpr std::int64_t LOGOUT_TIMEOUT = 3000;
    static constexpr std::int32_t LOGOUT_REQUEST_ID = 405;
    /// How long a request sent through the manager waits for its answer by default.
    static constexpr std::int64_t REQUEST_TIMEOUT = 15000;
    /// Result code given to the fail callback of a request that got no answer in time.
    static constexpr std::int32_t REQUEST_TIMEOUT_RESULT = -2;
    /// Result code given to the fail callback of a request answered with a body of another class.
    static constexpr std::int32_t WRONG_ANSWER_RESULT = -3;

    /// Whether an answer's body is of the class the request asked for.
    using AnswerCheck = std::function<bool(const Quillmere::Protocol::IMessage* answer)>;
    /// A lobby request's own fail handler: true when it told the player itself; false leaves the
    /// failure to the one default notice ("NetFailCallbackEvent", which names the request).
    using RequestFail = std::function<bool(std::int32_t resultCode, const NetworkMessage& failed)>;

    using LogoutDone = std::function<void(LogoutResult result, std::int32_t resultCode)>;

    /// The one manager, once `Create` made it; null before.
    static GameHallNetManager* instance();
    /// Makes the process's manager over the gateway proxy (replacing any earlier one).
    static GameHallNetManager& Create(ConnectionProxy& gatewayProxy, NetManagerHooks hooks = {},
                                      RouteGuardSettings guard = {});
    static void DestroyInstance();
    /// Handlers that stand whether or not a manager exists yet: the lobby's systems start before the
    /// log-in makes the manager, and a manager made again after a log-out must hear them too. Each is
    /// handed to the current manager, if any, and to every manager `Create` makes later. The first
    /// registration of an id stands until it is taken back.
    static void RegisterStandingHandler(std::int32_t messageId, NetMsgRouter::Handler handler);
    static void UnRegisterStandingHandler(std::int32_t messageId);

    GameHallNetManager(ConnectionProxy& gatewayProxy, NetManagerHooks hooks, RouteGuardSettings guard);
    ~GameHallNetManager() override;

    /// The configured route server, used while no route data is stored.
    void SetConfiguredServer(std::string address, std::int32_t port);
    /// Stores the route answer; refused (false, logged, nothing stored) when its gate is not an
    /// acceptable address. None forgets it.
    bool SetRCxRouteRespondData(std::optional<RCxRouteRespondData> data);
    const std::optional<RCxRouteRespondData>& RouteData() const { return _gateway; }
    /// True when the route answer's HTTP root may replace the configured one; an empty one is no offer
    /// (false, quietly).
    bool AcceptHttpUrl(const std::string& url) const;
    /// A hop to another route server: false (logged) for a hostile address or past the hop limit.
    bool ConnectRoute(const std::string& address, std::int32_t port);

    static std::string GetwayIP(const RCxRouteRespondData& data);
    std::string GetServerIP() const override;
    std::int32_t GetServerPort() const override;
    /// A fresh connect of the log-in road (not a reconnect).
    void Connect() override;
    /// Closing what is open is a requested close: what waits for an answer there is dropped.
    void Connect(const std::string& address, std::int32_t port) override;
    void ReConnect() override;
    /// Dropped without callback when no connection is up. A request with callbacks that gets no
    /// answer within the request time-out fails with REQUEST_TIMEOUT_RESULT; an answer that still
    /// comes on the same connection is applied then (its success callback runs, logged as late), and
    /// a late refusal is announced. A requested close drops what is waiting, callbacks unrun. `fail`
    /// runs first and the failure is then announced as the router announces a refusal.
    void SendMsg(std::int32_t messageId, const Quillmere::Protocol::IMessage& message,
                 SuccessCallback success = {}, FailCallback fail = {}) override;
    /// SendMsg whose answer counts only when `accepts` takes its body: any other body is logged once
    /// and fails the request with WRONG_ANSWER_RESULT, so no request is left waiting on an answer
    /// its caller threw away. Every failure (a refusal, the time-out, a wrong class) goes to `fail`
    /// and, unless it answers that it told the player, is announced once; a lost connection is not
    /// announced (the reconnect road tells the player).
    void SendExpecting(std::int32_t messageId, const Quillmere::Protocol::IMessage& message,
                       AnswerCheck accepts, SuccessCallback success, RequestFail fail);
    /// The one default notice of a failed request: "NetFailCallbackEvent" with `failed`, its envelope
    /// carrying `resultCode` and its request id in `msgTypeID`.
    static void AnnounceFailure(std::int32_t resultCode, const NetworkMessage& failed);
    bool Chcek() const;
    /// Verified, and verified at the gate of the stored route answer.
    bool IsGatewayOnline() const;
    /// The log-in road reached its end on this connection: the outage is over, and the reconnect
    /// count starts again. A key exchange alone does not end it, since a server may break the stream
    /// after every one.
    void OnRoadReached() { counter_.OnVerified(); }
    void Dispose() override;

    /// Leaving the account: the log-out request goes out first, and the connections close (as a
    /// requested close, "TcpNetToNoConnect") on its answer or once the time-out passed; then `done`
    /// hears how it went. The next log-in road starts from the configured route server. No
    /// reconnect is tried meanwhile, nor afterwards until the next connect. A second call while
    /// one is under way just waits for it.
    void Logout(LogoutDone done = {});
    bool LoggingOut() const { return logoutDeadline_ != 0; }
    void SetLogoutTimeout(std::int64_t milliseconds) { logoutTimeout_ = milliseconds; }
    /// The jitter of the reconnect back-off (tests fix it).
    void SetReconnectJitter(ReconnectCounter::Jitter jitter) { counter_.SetJitter(std::move(jitter)); }
    /// 0 or below: requests wait for their answers as long as the connection lives.
    void SetRequestTimeout(std::int64_t milliseconds) { requestTimeout_ = milliseconds; }
    std::size_t WaitingRequests() const { return waiting_.size(); }
    /// Requests past their time-out whose answer would still be applied.
    std::size_t LateRequests() const { return late_.size(); }
    /// The once-a-second check of the request and log-out time-outs (on the second ticker; tests
    /// may call it). Both count on the monotonic clock (`TimeTool::SteadyNowMillisec`).
    void CheckTimeOuts();

protected:
    const char* ClassName() const override { return "GameHallNetManager"; }
    void OnConnectionVerifySuccess(const std::any& payload) override;
    bool CountsFromVerify() const override { return false; }
    void ConnectionTimeout(const NetworkEvent& event) override;
    void ConnectionClosed(const NetworkEvent& event) override;

private:
    static std::map<std::int32_t, NetMsgRouter::Handler>& StandingHandlers();
    void ToReconnect(Quillmere::Core::EventData& data);
    void Track(const NetworkEvent& event) const;
    void FinishLogout(LogoutResult result, std::int32_t resultCode);
    void DropWaiting(Quillmere::Core::EventData& data);
    void ForgetWaiting();

    /// A request that ended: its fail handler, or none with `late` set for one that had timed out.
    struct Ended
    {
        RequestFail fail;
        bool late = false;
    };
    /// What the answer or failure of request `key` finds: none once it was answered or dropped.
    std::optional<Ended> TakeWaiting(std::uint64_t key);
    /// A failure told to the request's own handler, then to the default notice unless the handler
    /// told the player.
    static void Failed(const RequestFail& fail, std::int32_t code, const NetworkMessage& failed);

    struct Waiting
    {
        std::int64_t deadline = 0;
        std::int32_t messageId = 0;
        RequestFail fail;
    };
    /// A bound on the requests past their time-out kept for a late answer: the oldest goes first.
    static constexpr std::size_t kMaxLate = 64;

    std::optional<RCxRouteRespondData> _gateway;
    RouteGuard guard_;
    std::string serverAddress_;
    std::int32_t serverPort_ = 0;
    std::int64_t logoutTimeout_ = LOGOUT_TIMEOUT;
    /// Monotonic ms when a log-out under way gives up waiting; 0 when none is.
    std::int64_t logoutDeadline_ = 0;
    std::vector<LogoutDone> logoutDone_;
    /// Set by a finished log-out until the player connects again: a loss racing the requested
    /// close must not start reconnecting.
    bool loggedOut_ = false;
    /// Held while a log-out waits; its answer callbacks do nothing once it is gone.
    std::shared_ptr<int> logoutToken_;
    std::int64_t requestTimeout_ = REQUEST_TIMEOUT;
    std::map<std::uint64_t, Waiting> waiting_;
    /// Timed-out requests by key, with their message ids: an answer for one is still applied.
    std::map<std::uint64_t, std::int32_t> late_;
    std::uint64_t lastWaiting_ = 0;
    /// Lives as long as the manager: callbacks left in the router do nothing after it.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Drakmoor2::Network
