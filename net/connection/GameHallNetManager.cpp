/*
 * Runs the lobby's session over the gateway proxy: requests with a time-out, reconnects with a
 * back-off, the way from the configured server to a gateway, and the log-out. A request goes from
 * SendMsg to SendExpecting, which files it in waiting_; the answer, the refusal or the
 * CheckTimeOuts tick takes it out again, and Failed decides whether the player still has to be
 * told. _gateway selects the address in use and the event sent after verification. The callbacks
 * given to the router hold `this`, so they depend on tokens that Dispose drops.
 */
#include "net/connection/GameHallNetManager.h"

#include "core/events/EventManager.h"
#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/time/SecondTicker.h"
#include "core/time/TimeTool.h"

#include "net/frame/ProtobufMessageFactory.h"

#include <algorithm>
#include <limits>
#include <map>

namespace Drakmoor2::Network
{

namespace
{

std::unique_ptr<GameHallNetManager>& Slot()
{
    static std::unique_ptr<GameHallNetManager> manager;
    return manager;
}

const char* ErrorName(EConnectionError error)
{
    switch (error)
    {
        case EConnectionError::None:
            return "None";
        case EConnectionError::ConnectionException:
            return "ConnectionException";
        case EConnectionError::ConnectionTimeout:
            return "ConnectionTimeout";
        case EConnectionError::ReceiveException:
            return "ReceiveException";
        case EConnectionError::ReceiveFailed:
            return "ReceiveFailed";
        case EConnectionError::SendException:
            return "SendException";
        case EConnectionError::SendFailed:
            return "SendFailed";
    }
    return "None";
}

}  // namespace

// The lobby's standing handlers by message id (main thread).
std::map<std::int32_t, NetMsgRouter::Handler>& GameHallNetManager::StandingHandlers()
{
    // Lives apart from the manager, so handlers registered while no manager exists are installed
    // by the next Create, and they outlast DestroyInstance.
    static std::map<std::int32_t, NetMsgRouter::Handler> handlers;
    return handlers;
}

GameHallNetManager* GameHallNetManager::instance()
{
    return Slot().get();
}

GameHallNetManager& GameHallNetManager::Create(ConnectionProxy& gatewayProxy, NetManagerHooks hooks,
                                               RouteGuardSettings guard)
{
    // The old manager goes before the new one is built: its Dispose would otherwise run after the
    // new one had hooked itself to the same proxy. Pointers taken from instance() end here.
    Slot().reset();
    Slot() = std::make_unique<GameHallNetManager>(gatewayProxy, std::move(hooks), std::move(guard));
    for (const auto& [messageId, handler] : StandingHandlers())
    {
        Slot()->RegisterNetworkHandler(messageId, handler);
    }
    return *Slot();
}

void GameHallNetManager::RegisterStandingHandler(std::int32_t messageId, NetMsgRouter::Handler handler)
{
    // The first handler for an id stays; a second is logged and ignored. The map takes a copy,
    // which leaves `handler` free to be moved into the live manager below.
    if (!StandingHandlers().emplace(messageId, handler).second)
    {
        BDebug::Log("_msgEventMap 注册重复:" + std::to_string(messageId));
        return;
    }
    if (GameHallNetManager* manager = instance())
    {
        manager->RegisterNetworkHandler(messageId, std::move(handler));
    }
}

void GameHallNetManager::UnRegisterStandingHandler(std::int32_t messageId)
{
    StandingHandlers().erase(messageId);
    if (GameHallNetManager* manager = instance())
    {
        manager->UnRegisterNetworkHandler(messageId);
    }
}

void GameHallNetManager::DestroyInstance()
{
    Slot().reset();
}

GameHallNetManager::GameHallNetManager(ConnectionProxy& gatewayProxy, NetManagerHooks hooks,
                                       RouteGuardSettings guard)
    : GameNetManager(gatewayProxy, EConnection::Gateway, MAX_CONNECTION_COUNT, std::move(hooks)),
      guard_(std::move(guard))
{
    Quillmere::Core::EventsManager::Subscrib(
        "TcpNetToReconnect",
        Quillmere::Core::EventsManager::EventHandler::Bind<&GameHallNetManager::ToReconnect>(this));
    SecondTicker::AddHandler(Quillmere::Core::Action::Bind<&GameHallNetManager::CheckTimeOuts>(this));
    Quillmere::Core::EventsManager::Subscrib(
        "TcpNetToNoConnect",
        Quillmere::Core::EventsManager::EventHandler::Bind<&GameHallNetManager::DropWaiting>(this));
}

GameHallNetManager::~GameHallNetManager()
{
    Dispose();
}

void GameHallNetManager::Dispose()
{
    Quillmere::Core::EventsManager::UnSubscrib(
        "TcpNetToReconnect",
        Quillmere::Core::EventsManager::EventHandler::Bind<&GameHallNetManager::ToReconnect>(this));
    SecondTicker::RemoveHandler(Quillmere::Core::Action::Bind<&GameHallNetManager::CheckTimeOuts>(this));
    Quillmere::Core::EventsManager::UnSubscrib(
        "TcpNetToNoConnect",
        Quillmere::Core::EventsManager::EventHandler::Bind<&GameHallNetManager::DropWaiting>(this));
    // Requests and tokens are dropped before the base is disposed: callbacks the router still
    // holds see an expired token and return without touching the manager. Log-out callbacks not
    // yet run are dropped uncalled.
    ForgetWaiting();
    alive_.reset();
    logoutDeadline_ = 0;
    logoutDone_.clear();
    logoutToken_.reset();
    GameNetManager::Dispose();
    _gateway.reset();
    counter_.Reset();
}

void GameHallNetManager::SetConfiguredServer(std::string address, std::int32_t port)
{
    serverAddress_ = std::move(address);
    serverPort_ = port;
}

// An empty value clears the route, so the address falls back to the configured server. A refused
// answer leaves the route held before in place.
bool GameHallNetManager::SetRCxRouteRespondData(std::optional<RCxRouteRespondData> data)
{
    if (data)
    {
        const std::string refused = guard_.CheckGateAddress(GetwayIP(*data), data->gatePort);
        if (!refused.empty())
        {
            BDebug::LogError("GameHallNetManager: route answer refused: " + refused);
            return false;
        }
    }
    _gateway = std::move(data);
    return true;
}

bool GameHallNetManager::AcceptHttpUrl(const std::string& url) const
{
    if (url.empty())
    {
        return false;  // the answer offers none: the configured root stays, nothing to say
    }
    const std::string refused = guard_.CheckHttpUrl(url);
    if (!refused.empty())
    {
        // Only the root is dropped; the rest of the answer is taken.
        BDebug::LogError(
            "GameHallNetManager: the route answer's HTTP root is refused, the configured one "
            "stays: " +
            refused);
        return false;
    }
    return true;
}

bool GameHallNetManager::ConnectRoute(const std::string& address, std::int32_t port)
{
    // The address is checked first, so a refused one uses up no hop. The hop is counted before the
    // connect it allows, which lets the guard stop a chain of route answers.
    std::string refused = guard_.CheckGateAddress(address, port);
    if (refused.empty())
    {
        refused = guard_.CountHop();
    }
    if (!refused.empty())
    {
        BDebug::LogError("GameHallNetManager: route answer refused: " + refused);
        return false;
    }
    Connect(address, port);
    return true;
}

// The V6 address wins whenever the answer has one, with the same port. GetServerIP and
// IsGatewayOnline both choose through here, so they cannot disagree.
std::string GameHallNetManager::GetwayIP(const RCxRouteRespondData& data)
{
    return data.gateV6Ip.empty() ? data.gateIP : data.gateV6Ip;
}

std::string GameHallNetManager::GetServerIP() const
{
    return _gateway ? GetwayIP(*_gateway) : serverAddress_;
}

std::int32_t GameHallNetManager::GetServerPort() const
{
    return _gateway ? _gateway->gatePort : serverPort_;
}

void GameHallNetManager::Connect()
{
    counter_.OnFreshStart();
    if (!_gateway)
    {
        guard_.ResetHops();  // a new road from the configured route server
    }
    GameNetManager::Connect();
}

void GameHallNetManager::Connect(const std::string& address, std::int32_t port)
{
    // The open connection is about to be closed, so its requests are forgotten and neither
    // callback runs. When the link was already down they stay and can still time out.
    if (connection_.isConnected())
    {
        ForgetWaiting();
    }
    loggedOut_ = false;
    GameNetManager::Connect(address, port);
}

// The proxy's tick brings this call again each second while the connection is lost; the counter,
// not the event, decides when an attempt is made.
void GameHallNetManager::ReConnect()
{
    if (LoggingOut() || loggedOut_)
    {
        return;  // the player is leaving or has left: the connection stays closed
    }
    switch (counter_.Next())
    {
        case ReconnectCounter::Decision::GiveUp:
            Quillmere::Core::EventsManager::Publish("OnNetReconnectMaxTimes");
            return;
        case ReconnectCounter::Decision::AlreadyGivenUp:
            return;  // the player has the box already
        case ReconnectCounter::Decision::Attempt:
            break;
    }
    if (!counter_.Due(Drakmoor2::Tools::TimeTool::SteadyNowMillisec()))
    {
        return;  // still waiting out this attempt's back-off
    }
    // Count() is one behind the attempt being started: 0 is shown as attempt 1.
    if (hooks_.showAlert)
    {
        hooks_.showAlert(ReconnectCounter::ProgressText(hooks_.Localize("ERROR_RECONNECT"),
                                                        counter_.Count() + 1, MAX_CONNECTION_COUNT));
    }
    GameNetManager::ReConnect();
}

void GameHallNetManager::ToReconnect(Quillmere::Core::EventData&)
{
    ReConnect();
}

void GameHallNetManager::SendMsg(std::int32_t messageId, const Quillmere::Protocol::IMessage& message,
                                 SuccessCallback success, FailCallback fail)
{
    // Turns a callback that returns nothing into one that answers false, meaning the player has
    // not been told, so Failed still announces the error. Without `fail` it stays empty, which
    // SendExpecting reads as no failure handler.
    RequestFail passOn;
    if (fail)
    {
        passOn = [fail = std::move(fail)](std::int32_t code, const NetworkMessage& failed)
        {
            fail(code, failed);
            return false;
        };
    }
    SendExpecting(messageId, message, {}, std::move(success), std::move(passOn));
}

void GameHallNetManager::SendExpecting(std::int32_t messageId, const Quillmere::Protocol::IMessage& message,
                                       AnswerCheck accepts, SuccessCallback success, RequestFail fail)
{
    // Not connected: the request is dropped and neither callback runs.
    if (!Chcek())
    {
        return;
    }
    if (!success && !fail)
    {
        // Nobody waits: a refusal still reaches the player through the router's notice.
        GameNetManager::SendMsg(messageId, message);
        return;
    }
    if (!alive_)
    {
        return;  // disposed
    }
    // Each request gets its own key, since several with the same message id can be under way at
    // once.
    const std::uint64_t key = ++lastWaiting_;
    // At 50000 with a time-out of 10000 the deadline is 60000; a time-out of 0 or less gives a
    // moment that is never reached.
    const std::int64_t deadline = requestTimeout_ > 0
                                      ? Drakmoor2::Tools::TimeTool::SteadyNowMillisec() + requestTimeout_
                                      : std::numeric_limits<std::int64_t>::max();
    // Filed before the send, so that a callback running inside SendMessage already finds it.
    waiting_.emplace(key, Waiting{deadline, messageId, std::move(fail)});
    const std::weak_ptr<int> alive = alive_;
    connection_.SendMessage(
        messageId, message,
        [this, alive, key, messageId, accepts = std::move(accepts),
         success = std::move(success)](const std::shared_ptr<Quillmere::Protocol::IMessage>& answer)
        {
            // The token is tested first: once it has expired, `this` may be gone and TakeWaiting
            // must not be called. An empty result means the request was forgotten or has already
            // ended.
            std::optional<Ended> ended = alive.expired() ? std::nullopt : TakeWaiting(key);
            if (!ended)
            {
                return;
            }
            // The class is checked before the request counts as answered: a body of another class
            // is the request's failure, not its end.
            if (accepts && !accepts(answer.get()))
            {
                BDebug::LogError("GameHallNetManager: the answer to request " + std::to_string(messageId) +
                                 " is not of the class it asked for");
                // After a time-out the sender has had its failure, so only the log records this.
                if (!ended->late)
                {
                    NetworkMessage record;
                    record.MessageType = messageId;
                    record.msgTypeID = messageId;
                    record.MessageBody = answer;
                    Failed(ended->fail, WRONG_ANSWER_RESULT, record);
                }
                return;
            }
            if (ended->late)
            {
                // The player was told the result was not known: the server's answer settles it.
                BDebug::LogWarning("GameHallNetManager: the answer to request " + std::to_string(messageId) +
                                   " came after its time-out; it is applied now");
            }
            // A late answer runs this too, so a sender can hear the time-out failure and then the
            // success of the same request.
            if (success)
            {
                success(answer);
            }
        },
        [this, alive, key](std::int32_t code, const NetworkMessage& failed)
        {
            std::optional<Ended> ended = alive.expired() ? std::nullopt : TakeWaiting(key);
            if (!ended)
            {
                return;
            }
            if (ended->late)
            {
                // Its handler heard the time-out already; the refusal that settles it is still news.
                if (code != NetMsgRouter::kConnectionLostResult)
                {
                    AnnounceFailure(code, failed);
                }
                return;
            }
            Failed(ended->fail, code, failed);
        },
        FailureNotice::ByCaller);
}

// Each key comes out of here once as waiting or late, and is erased before its callback runs, so a
// second answer finds nothing. Late requests carry no fail handler, since CheckTimeOuts has
// already called it.
std::optional<GameHallNetManager::Ended> GameHallNetManager::TakeWaiting(std::uint64_t key)
{
    if (const auto found = waiting_.find(key); found != waiting_.end())
    {
        Ended ended{std::move(found->second.fail), false};
        waiting_.erase(found);
        return ended;
    }
    if (late_.erase(key) > 0)
    {
        return Ended{{}, true};
    }
    return std::nullopt;
}

void GameHallNetManager::Failed(const RequestFail& fail, std::int32_t code, const NetworkMessage& failed)
{
    if (fail && fail(code, failed))
    {
        return;  // its sender told the player
    }
    if (code == NetMsgRouter::kConnectionLostResult)
    {
        return;  // the reconnect road and its notices tell the player
    }
    AnnounceFailure(code, failed);
}

void GameHallNetManager::AnnounceFailure(std::int32_t resultCode, const NetworkMessage& failed)
{
    // Works on a copy and swaps in a new envelope rather than changing the shared one. A time-out
    // record has no envelope, so one with REQUEST_TIMEOUT_RESULT is made; a server refusal whose
    // envelope has the same code keeps it.
    NetworkMessage notice = failed;
    if (!notice.DM2NetMessageObject || notice.DM2NetMessageObject->ResultType() != resultCode)
    {
        // A failure the client made itself has no envelope from the server: one carries its code.
        auto envelope = std::make_shared<Com::Quillmere::Framework::Protocol::Msg::RawMessage>();
        envelope->SetMessageType(failed.msgTypeID);
        envelope->SetResultType(resultCode);
        notice.DM2NetMessageObject = std::move(envelope);
    }
    Quillmere::Core::EventsManager::Publish("NetFailCallbackEvent", std::any(notice));
}

void GameHallNetManager::DropWaiting(Quillmere::Core::EventData&)
{
    ForgetWaiting();
}

// Nobody is told: callbacks that come later find no key and return.
void GameHallNetManager::ForgetWaiting()
{
    waiting_.clear();
    late_.clear();
}

// Asks for an open connection only, not for a finished key exchange.
bool GameHallNetManager::Chcek() const
{
    if (connection_.Connection() == nullptr)
    {
        return false;
    }
    if (!connection_.isConnected())
    {
        BDebug::Log("NETWORK_ERROR_DISCONNECTED");
        return false;
    }
    return true;
}

// Being online is not enough, as the same proxy also carries the connection to the route server;
// address and port must be those of the route held now.
bool GameHallNetManager::IsGatewayOnline() const
{
    const ConnectionBase* connection = connection_.Connection();
    return _gateway && connection != nullptr && connection_.isOnline() &&
           connection->IP() == GetwayIP(*_gateway) && connection->Port() == _gateway->gatePort;
}

void GameHallNetManager::OnConnectionVerifySuccess(const std::any& payload)
{
    // The base acts first. Without a route the peer is the configured route server, so the event
    // is the one for getting a gateway; with a route it is the game server's.
    GameNetManager::OnConnectionVerifySuccess(payload);
    if (Mine(payload))
    {
        EventManager<>::Send(_gateway ? "SendGameServerVerifySuccess" : "SendGetGatewayVerifySuccess");
    }
}

// A call during a running log-out only adds its callback; one request serves them all. When
// nothing can be sent, the callbacks run before this returns.
void GameHallNetManager::Logout(LogoutDone done)
{
    if (done)
    {
        logoutDone_.push_back(std::move(done));
    }
    if (LoggingOut())
    {
        return;
    }
    if (!connection_.isOnline())
    {
        Log(", Logout: no gateway to send it on");
        FinishLogout(LogoutResult::NotSent, 0);
        return;
    }
    // The log-out request is a lobby message: the core makes it by id through the installed factory.
    const std::unique_ptr<Quillmere::Protocol::IMessage> request =
        ProtobufMessageFactory::Instance().NewInstance(LOGOUT_REQUEST_ID);
    if (!request)
    {
        Log(", Logout: no message class for the log-out request");
        FinishLogout(LogoutResult::NotSent, 0);
        return;
    }
    Log(", Logout");
    // At least 1, because 0 is what FinishLogout leaves when no log-out is under way. Deadline and
    // token are set before the send, for a callback that runs inside it.
    logoutDeadline_ =
        std::max<std::int64_t>(1, Drakmoor2::Tools::TimeTool::SteadyNowMillisec() + logoutTimeout_);
    logoutToken_ = std::make_shared<int>(0);
    // Expires when this log-out finishes, so an answer after the time-out cannot end a later one.
    const std::weak_ptr<int> token = logoutToken_;
    // The request goes out before anything closes the connection.
    GameNetManager::SendMsg(
        LOGOUT_REQUEST_ID, *request,
        [this, token](const std::shared_ptr<Quillmere::Protocol::IMessage>&)
        {
            if (!token.expired())
            {
                FinishLogout(LogoutResult::Answered, 0);
            }
        },
        [this, token](std::int32_t code, const NetworkMessage&)
        {
            if (!token.expired())
            {
                FinishLogout(LogoutResult::Failed, code);
            }
        });
}

void GameHallNetManager::CheckTimeOuts()
{
    const std::int64_t now = Drakmoor2::Tools::TimeTool::SteadyNowMillisec();
    // Collected first and reported after the loop: a fail handler may send again and change
    // waiting_ while it is being walked.
    std::vector<Waiting> expired;
    for (auto it = waiting_.begin(); it != waiting_.end();)
    {
        if (now >= it->second.deadline)
        {
            // Still answerable: a server that answers late has done what it was asked.
            late_.emplace(it->first, it->second.messageId);
            expired.push_back(std::move(it->second));
            it = waiting_.erase(it);
        }
        else
        {
            ++it;
        }
    }
    // Bounds how many late requests are remembered; an answer to a dropped one is ignored.
    while (late_.size() > kMaxLate)
    {
        late_.erase(late_.begin());
    }
    for (const Waiting& request : expired)
    {
        BDebug::LogError("GameHallNetManager: no answer to request " + std::to_string(request.messageId) +
                         " within " + std::to_string(requestTimeout_) + " ms");
        NetworkMessage failed;
        failed.MessageType = request.messageId;
        failed.msgTypeID = request.messageId;
        Failed(request.fail, REQUEST_TIMEOUT_RESULT, failed);
    }
    if (LoggingOut() && now >= logoutDeadline_)
    {
        BDebug::LogError("GameHallNetManager: no answer to the log-out request; closing anyway");
        FinishLogout(LogoutResult::TimedOut, 0);
    }
}

void GameHallNetManager::FinishLogout(LogoutResult result, std::int32_t resultCode)
{
    logoutDeadline_ = 0;
    logoutToken_.reset();
    // Moved to a local list, so a callback that calls Logout again does not change the list being
    // walked.
    std::vector<LogoutDone> done = std::move(logoutDone_);
    logoutDone_.clear();
    _gateway.reset();
    counter_.Reset();
    // Set before the event, so that ReConnect refuses to start while it is handled.
    loggedOut_ = true;
    // Makes DropWaiting forget the open requests and each proxy close its connection. The
    // callbacks come last, when the session is already closed and a new Connect can begin.
    Quillmere::Core::EventsManager::Publish("TcpNetToNoConnect");
    gameNetState_ = GameNetState::Closed;
    for (const LogoutDone& callback : done)
    {
        callback(result, resultCode);
    }
}

void GameHallNetManager::Track(const NetworkEvent& event) const
{
    if (hooks_.trackNetworkException)
    {
        const auto code = static_cast<std::int32_t>(event.error);
        // True for the receive and send errors: ReceiveException is 3, while ConnectionTimeout is
        // 2 and gives false.
        hooks_.trackNetworkException(GetServerIP(), "GameServer", code > 2, "GameHallNetManager",
                                     ErrorName(event.error), code);
    }
}

void GameHallNetManager::ConnectionTimeout(const NetworkEvent& event)
{
    GameNetManager::ConnectionTimeout(event);
    Track(event);
}

void GameHallNetManager::ConnectionClosed(const NetworkEvent& event)
{
    GameNetManager::ConnectionClosed(event);
    // A plain close is tracked as well; with no error it goes out as "None" and code 0.
    Track(event);
}

}  // namespace Drakmoor2::Network
