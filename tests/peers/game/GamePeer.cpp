/*
 * Runs a game server on two listening ports. One accept thread hands each client to a thread of
 * its own, which feeds the received bytes to the session peer and writes back sealed frames. For a
 * decoded request the session peer calls Dispatch, which applies the matching fault, checks the
 * request, runs its answer rule on the store and returns what to send now. Delayed answers and
 * pushes wait in the connection's outbox until they are due and the keys are exchanged. lock_
 * guards the connection list and request log, and is taken before a connection's own lock where
 * both are held.
 */
#include "tests/peers/game/GamePeer.h"

#include "protocol/runtime/MessageBytes.h"

#include "net/frame/ProtobufMsgSerializer.h"

#include "generated/protocol/ILMessageFactory.h"
#include "generated/protocol/commerce.dm.h"
#include "generated/protocol/session.dm.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <limits>
#include <span>
#include <stdexcept>

namespace dm::tests::peers::game
{

using Drakmoor2::Network::ProtobufMsgSerializer;
using Clock = std::chrono::steady_clock;

namespace
{

constexpr std::int32_t kAnswerOpcode = 66;
constexpr std::int32_t kPushOpcode = 130;
constexpr std::int32_t kLoginRequest = 164;
constexpr std::int32_t kRouteRespond = 182;
constexpr std::int32_t kBattleLinkRespond = 194;

std::int64_t SystemMillis()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

/// One client connection: its socket, its place in the key exchange, what it is logged in as and what
/// waits to be sent.
struct GamePeer::Connection
{
    struct Due
    {
        Clock::time_point at;
        Raw raw;
    };

    int fd = -1;
    SessionPeer::Session session;
    ClientSession client;
    std::thread thread;
    // Stored by the connection's thread after its last use of the socket and of lock_, so whoever
    // sees it set can join the thread without a long wait, even with lock_ held.
    std::atomic<bool> done{false};
    // Asks the connection's thread to end. Other threads set this flag rather than close fd, whose
    // number the system could hand to a new socket while Serve still uses it.
    std::atomic<bool> close{false};
    /// The role logged in here, for pushes from other threads (`client` is the connection thread's).
    std::atomic<std::int64_t> role{0};
    std::mutex lock;
    std::deque<Due> outbox;  // guarded by lock
    /// What waits to go out one byte a second while the peer trickles (the connection thread's).
    std::deque<std::uint8_t> slow;
    Clock::time_point nextByte{};
};

thread_local GamePeer::Connection* GamePeer::current_ = nullptr;

// The accept thread starts last, so a throw before it leaves no thread to join, and the first
// client finds the settings and the script in place. The options are moved first, hence the later
// members read options_, which the class declares ahead of them.
GamePeer::GamePeer(GamePeerOptions options, AnswerTable answers)
    : options_(std::move(options)),
      answers_(std::move(answers)),
      data_(options_.tables, options_.seed),
      session_(SessionPeerOptions{.firstKeyFile = options_.keyFile})
{
    if (options_.fresh && options_.store != ":memory:")
    {
        // SQLite keeps a write-ahead log and its index beside the database under these suffixes; a
        // log left behind would belong to the removed file. A missing file is no error here.
        for (const char* suffix : {"", "-wal", "-shm"})
        {
            std::filesystem::remove(options_.store.string() + suffix);
        }
    }
    store_ = std::make_unique<GameStore>(options_.store);
    Listen(routeFd_, routePort_, options_.routePort);
    // A constructor that throws runs no destructor for its object, so the failure branches close
    // the listening sockets by hand.
    try
    {
        Listen(gateFd_, gatePort_, options_.gatePort);
    }
    catch (...)
    {
        ::close(routeFd_);
        throw;
    }
    // The battle servers' ping port, answering for as long as the peer runs.
    ping_ = std::make_unique<PingResponder>(
        PingResponderDef{.host = options_.host, .maxRunMs = std::numeric_limits<std::int32_t>::max()});
    if (!ping_->Start())
    {
        ::close(routeFd_);
        ::close(gateFd_);
        throw std::runtime_error("game peer: the ping port cannot be bound on \"" + options_.host + "\"");
    }
    battle_ = std::make_unique<BattleEndpoint>(
        BattleEndpointOptions{.host = options_.host,
                              .session = SessionPeerOptions{.firstKeyFile = options_.keyFile},
                              .faults = &faults_});
    if (!battle_->Start())
    {
        ::close(routeFd_);
        ::close(gateFd_);
        throw std::runtime_error("game peer: the battle port cannot be bound on \"" + options_.host + "\"");
    }
    settings_.host = options_.host;
    settings_.routePort = routePort_;
    settings_.gatePort = gatePort_;
    settings_.pingPort = ping_->Port();
    settings_.battle = battle_.get();
    settings_.operatorOrders = options_.operatorOrders;
    session_.SetScript([this](const Raw& request) { return Dispatch(request); });
    acceptor_ = std::thread([this] { Accept(); });
}

GamePeer::~GamePeer()
{
    // The accept thread goes first: after its join no connection can be added and the list below
    // is final. The serving threads watch the same flag.
    stop_ = true;
    acceptor_.join();
    std::list<std::shared_ptr<Connection>> connections;
    {
        std::lock_guard guard(lock_);
        connections.swap(connections_);
    }
    // Joined without lock_, which a thread still in Dispatch needs to log its request; holding it
    // here could leave both waiting for ever.
    for (const auto& connection : connections)
    {
        connection->thread.join();
    }
    ::close(routeFd_);
    ::close(gateFd_);
}

void GamePeer::Listen(int& fd, std::uint16_t& port, std::uint16_t wanted)
{
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
    {
        throw std::runtime_error("game peer: no socket");
    }
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(wanted);
    if (::inet_pton(AF_INET, options_.host.c_str(), &address.sin_addr) != 1)
    {
        ::close(fd);
        throw std::runtime_error("game peer: \"" + options_.host + "\" is not an IPv4 address");
    }
    socklen_t length = sizeof address;
    // getsockname rewrites address with the port in use: for a wanted port of 0 the system picks
    // one, say 40123, and port becomes 40123.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd, 8) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        ::close(fd);
        throw std::runtime_error("game peer: port " + std::to_string(wanted) + " cannot be bound");
    }
    port = ntohs(address.sin_port);
}

void GamePeer::Accept()
{
    while (!stop_)
    {
        pollfd waiting[2] = {{routeFd_, POLLIN, 0}, {gateFd_, POLLIN, 0}};
        if (::poll(waiting, 2, 20) <= 0)
        {
            continue;
        }
        for (int i = 0; i < 2; ++i)
        {
            if ((waiting[i].revents & POLLIN) == 0)
            {
                continue;
            }
            const int fd = ::accept4(waiting[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
            {
                continue;
            }
            auto connection = std::make_shared<Connection>();
            connection->fd = fd;
            connection->client.port = i == 0 ? PortRole::Route : PortRole::Gate;
            std::lock_guard guard(lock_);
            // Finished connections are joined here, so a long run does not gather threads.
            for (auto it = connections_.begin(); it != connections_.end();)
            {
                if ((*it)->done)
                {
                    (*it)->thread.join();
                    it = connections_.erase(it);
                }
                else
                {
                    ++it;
                }
            }
            connections_.push_back(connection);
            connection->thread = std::thread([this, connection] { Serve(connection); });
        }
    }
}

void GamePeer::Serve(const std::shared_ptr<Connection>& connection)
{
    // The script given to the session peer receives only the request. Dispatch finds the
    // connection through this thread-local pointer, and so must run on this thread.
    current_ = connection.get();
    std::vector<std::uint8_t> chunk(65536);
    if (faults_.TricklesFromConnect(connection->client.port))
    {
        trickling_ = true;
    }
    auto write = [&](const std::vector<SessionPeer::Bytes>& frames)
    {
        for (const auto& bytes : frames)
        {
            // While older bytes still wait in slow, new frames queue behind them; sending one
            // directly would put its bytes in the middle of another frame.
            if (trickling_ || !connection->slow.empty())
            {
                connection->slow.insert(connection->slow.end(), bytes.begin(), bytes.end());
                continue;
            }
            // MSG_NOSIGNAL makes a write to a client that has gone fail with an error; without it
            // SIGPIPE would end the process. A short send counts as a failure too, because the
            // rest of the frame would be missing.
            if (::send(connection->fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) !=
                static_cast<long>(bytes.size()))
            {
                connection->close = true;
                return;
            }
        }
    };
    while (!stop_ && !connection->close)
    {
        std::vector<SessionPeer::Bytes> out;
        session_.TakeDue(connection->session, out);
        if (connection->session.Exchanged())
        {
            std::lock_guard guard(connection->lock);
            const auto now = Clock::now();
            // The whole list is scanned because it stands in queue order, not in due order: an
            // answer delayed by 500 ms may be ahead of a push that is due now.
            for (auto it = connection->outbox.begin(); it != connection->outbox.end();)
            {
                if (it->at <= now)
                {
                    out.push_back(session_.SealFor(connection->session, it->raw));
                    it = connection->outbox.erase(it);
                }
                else
                {
                    ++it;
                }
            }
        }
        write(out);
        if (!connection->slow.empty() && Clock::now() >= connection->nextByte)
        {
            const std::uint8_t byte = connection->slow.front();
            if (::send(connection->fd, &byte, 1, MSG_NOSIGNAL) != 1)
            {
                break;
            }
            connection->slow.pop_front();
            connection->nextByte = Clock::now() + std::chrono::seconds(1);
        }
        pollfd waiting{connection->fd, POLLIN, 0};
        // The 5 ms limit keeps the loop turning under a silent client, so that due envelopes, slow
        // bytes and the stop and close flags are still looked at.
        if (::poll(&waiting, 1, 5) <= 0)
        {
            continue;
        }
        const long count = ::recv(connection->fd, chunk.data(), chunk.size(), 0);
        if (count <= 0)
        {
            break;
        }
        out.clear();
        // A client that breaks the protocol is dropped; the peer goes on serving the others.
        if (!session_.Feed(connection->session, std::span(chunk.data(), static_cast<std::size_t>(count)),
                           out))
        {
            break;
        }
        if (!connection->close)
        {
            write(out);
        }
    }
    ::shutdown(connection->fd, SHUT_RDWR);
    ::close(connection->fd);
    current_ = nullptr;
    connection->done = true;
    changed_.notify_all();
}

GamePeer::Raw GamePeer::Answered(const Raw& request, const Answer& answer) const
{
    Raw raw;
    raw.SetOpcode(kAnswerOpcode);
    raw.SetRequestId(request.RequestId());
    raw.SetMessageType(answer.body ? answer.id : 0);
    if (answer.body)
    {
        const auto bytes = ProtobufMsgSerializer::Serialize(answer.id, answer.body.get());
        raw.SetMessageBody(std::string(bytes.begin(), bytes.end()));
    }
    raw.SetResultType(answer.resultType);
    raw.SetLeftSeconds(answer.leftSeconds);
    return raw;
}

GamePeer::Raw GamePeer::Pushed(std::int32_t id, const Quillmere::Protocol::IMessage& body) const
{
    Raw raw;
    raw.SetOpcode(kPushOpcode);
    raw.SetMessageType(id);
    const auto bytes = ProtobufMsgSerializer::Serialize(id, &body);
    raw.SetMessageBody(std::string(bytes.begin(), bytes.end()));
    return raw;
}

// Queues the scripted pushes set for the request id in after, each with its own delay counted from
// now. An entry that makes no message is recorded as a failure and skipped; the rest still go out.
// An after of 0 stands for a successful gate login.
void GamePeer::QueuePushes(Connection& connection, std::int32_t after)
{
    for (const ScriptedPush& push : faults_.PushesAfter(after))
    {
        auto body = Quillmere::Protocol::ILMessageFactory::CreateMessage(push.id);
        std::string error;
        auto* json = dynamic_cast<Quillmere::Protocol::IJsonMergeable*>(body.get());
        if (body == nullptr || json == nullptr || !json->MergeFromJson(push.body, error))
        {
            session_.Fail("scripted push " + std::to_string(push.id) + " is not a message: " + error);
            continue;
        }
        std::lock_guard guard(connection.lock);
        connection.outbox.push_back(
            {Clock::now() + std::chrono::milliseconds(push.delayMs), Pushed(push.id, *body)});
    }
}

// Answers one request on its connection's thread. Close, Error, Garble and Wrong return before the
// answer rule runs, so they leave the store untouched. Drop and Delay act once the rule has run,
// so a client that repeats the request may meet state it has already changed.
std::vector<GamePeer::Raw> GamePeer::Dispatch(const Raw& request)
{
    Connection& connection = *current_;
    const std::int32_t id = request.MessageType();
    {
        std::lock_guard guard(lock_);
        requests_.push_back(id);
    }
    changed_.notify_all();
    auto refuse = [&](std::int32_t code, std::int64_t leftSeconds = 0)
    {
        std::vector<Raw> refused;
        refused.push_back(Answered(request, Answer{0, nullptr, code, leftSeconds, false}));
        return refused;
    };

    const auto fault = faults_.Match(id, connection.client.port);
    if (fault && fault->action == FaultAction::Close)
    {
        connection.close = true;
        return {};
    }
    if (fault && fault->action == FaultAction::Trickle)
    {
        trickling_ = true;  // this answer is the first to go out slowly
    }
    if (fault && fault->action == FaultAction::Error)
    {
        return refuse(fault->code, fault->leftSeconds);
    }
    if (fault && fault->action == FaultAction::Onward && id == kLoginRequest &&
        connection.client.port == PortRole::Route)
    {
        // Another route server to ask: this one again, so the client comes back with a second request.
        auto onward = std::make_unique<Com::Quillmere::Drakmoor2::Protocol::Msg::RCxRouteRespond>();
        onward->SetGateIP(settings_.host);
        onward->SetGatePort(routePort_);
        onward->SetIsGateway(false);
        std::vector<Raw> answered;
        answered.push_back(Answered(request, Answer{kRouteRespond, std::move(onward)}));
        return answered;
    }
    if (fault && fault->action == FaultAction::Garble)
    {
        Raw garbled = Answered(request, Answer{});
        garbled.SetMessageType(id);
        garbled.SetMessageBody(std::string(
            {static_cast<char>(id & 0xff), static_cast<char>(id >> 8), '\xff', '\xff', '\xff', '\x01'}));
        std::vector<Raw> answered;
        answered.push_back(std::move(garbled));
        return answered;
    }
    if (fault && fault->action == FaultAction::Wrong)
    {
        std::vector<Raw> answered;
        answered.push_back(Answered(
            request,
            Answer{kBattleLinkRespond,
                   std::make_unique<Com::Quillmere::Drakmoor2::Protocol::Msg::SCxBattleLinkInfoRespond>()}));
        return answered;
    }
    const AnswerRule* rule = answers_.Find(id);
    if (rule == nullptr)
    {
        return refuse(ResultCode::UnknownRequest);
    }
    if (rule->needsRole && connection.client.roleId == 0)
    {
        return refuse(ResultCode::NotLoggedIn);
    }
    // The body is the request's id (two bytes) and its encoding; anything else is refused unread.
    const std::string& bytes = request.MessageBody();
    auto body = Quillmere::Protocol::ILMessageFactory::CreateMessage(id);
    // The size test comes before the indexing and before size() - 2, which would wrap around for a
    // shorter body. The id is read low byte first: 0x9A 0x01 gives 154 | 256 = 410. The casts keep
    // a byte above 0x7F from turning negative where char is signed.
    if (body == nullptr || bytes.size() < 2 ||
        (static_cast<std::uint8_t>(bytes[0]) | (static_cast<std::uint8_t>(bytes[1]) << 8)) != id ||
        Quillmere::Protocol::MergeFromBytes(
            *body, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()) + 2, bytes.size() - 2)))
    {
        return refuse(ResultCode::Malformed);
    }

    const bool crash = fault && fault->action == FaultAction::Crash;
    Answer answer;
    std::vector<std::pair<std::int32_t, std::unique_ptr<Quillmere::Protocol::IMessage>>> pushes;
    const std::int64_t nowMs = options_.clock ? options_.clock() : SystemMillis();
    // Runs the rule and carries its answer and pushes out of the store's callback. The result is
    // true only for an Ok answer without rollback; Transact receives it, the read-only path
    // ignores it.
    auto run = [&](sqlite3* db)
    {
        PlayerState state(db, data_);
        AnswerContext context{state, data_, connection.client, settings_, nowMs, {}};
        answer = rule->answer(*body, context);
        pushes = std::move(context.pushes);
        return answer.resultType == ResultCode::Ok && !answer.rollback;
    };
    try
    {
        if (rule->readOnly)
        {
            store_->Read([&](sqlite3* db) { run(db); });
        }
        else
        {
            store_->Transact(run,
                             [&]
                             {
                                 // _Exit runs no destructors, so the transaction is left open as
                                 // if the process had been killed. A read-only request has no such
                                 // hook and ends at the exit further down.
                                 if (crash && fault->crashAt == CrashPoint::BeforeCommit)
                                 {
                                     std::_Exit(kCrashStatus);
                                 }
                             });
        }
    }
    catch (const std::exception& error)
    {
        // An exception from the rule or the store costs the client only this request: it is
        // recorded, answered with BadValue, and the connection goes on.
        session_.Fail("request " + std::to_string(id) + ": " + error.what());
        return refuse(ResultCode::BadValue);
    }
    if (crash)
    {
        std::_Exit(kCrashStatus);
    }

    std::vector<Raw> now;
    Raw answered = Answered(request, answer);
    // A delayed answer waits in the outbox, where the pushes queued below can overtake it. An
    // undelayed one is returned and leaves first; the pushes follow in the next turn of Serve.
    if (fault && fault->action == FaultAction::Delay)
    {
        std::lock_guard guard(connection.lock);
        connection.outbox.push_back(
            {Clock::now() + std::chrono::milliseconds(fault->delayMs), std::move(answered)});
    }
    else if (!fault || fault->action != FaultAction::Drop)
    {
        now.push_back(std::move(answered));
    }
    {
        std::lock_guard guard(connection.lock);
        for (const auto& [pushId, pushBody] : pushes)
        {
            connection.outbox.push_back({Clock::now(), Pushed(pushId, *pushBody)});
        }
    }
    // Published only after the rule has run, so a Push from another thread does not reach a role
    // whose login is still being worked out.
    connection.role = connection.client.roleId;
    QueuePushes(connection, id);
    if (id == kLoginRequest && connection.client.port == PortRole::Gate &&
        answer.resultType == ResultCode::Ok)
    {
        QueuePushes(connection, 0);
    }
    return now;
}

// Queues one envelope per matching connection and leaves the sending to its thread, so the caller
// waits for no socket. With no match the push is lost, not kept for a later login.
void GamePeer::Push(std::int32_t id, const Quillmere::Protocol::IMessage& body, std::int64_t roleId)
{
    std::lock_guard guard(lock_);
    for (const auto& connection : connections_)
    {
        const std::int64_t role = connection->role;
        if (!connection->done && role != 0 && (roleId == 0 || role == roleId))
        {
            std::lock_guard inner(connection->lock);
            connection->outbox.push_back({Clock::now(), Pushed(id, body)});
        }
    }
}

// Needs no connection: the purchase runs under a gate session made up here for the role. The
// result is pushed whether or not the purchase is granted, the further pushes only if it is. Both
// wait until Transact has returned, so no client hears of a grant still in progress.
std::int32_t GamePeer::GrantStorePurchase(std::int64_t roleId, const StorePurchase& purchase)
{
    std::unique_ptr<Com::Quillmere::Drakmoor2::Protocol::Msg::SCxPurchaseResultEvent> push;
    std::vector<std::pair<std::int32_t, std::unique_ptr<Quillmere::Protocol::IMessage>>> more;
    ClientSession client{PortRole::Gate, roleId};
    const std::int64_t nowMs = options_.clock ? options_.clock() : SystemMillis();
    store_->Transact(
        [&](sqlite3* db)
        {
            PlayerState state(db, data_);
            AnswerContext context{state, data_, client, settings_, nowMs, {}};
            push = dm::tests::peers::game::GrantStorePurchase(context, purchase);
            const bool granted = push->PurchaseResultList().front().ResultType() == StorePurchase::kVerified;
            if (granted)
            {
                more = std::move(context.pushes);
            }
            return granted;
        });
    Push(410, *push, roleId);
    for (const auto& [id, body] : more)
    {
        Push(id, *body, roleId);
    }
    return push->PurchaseResultList().front().ResultType();
}

// Only flags the connections; each thread closes its own socket at its next turn, so
// OpenConnections may still count them for a moment.
void GamePeer::DropConnections()
{
    std::lock_guard guard(lock_);
    for (const auto& connection : connections_)
    {
        connection->close = true;
    }
}

std::vector<std::int32_t> GamePeer::Requests() const
{
    std::lock_guard guard(lock_);
    return requests_;
}

// count is the total since the peer started, not since the call. Requests are logged before they
// are answered, so true does not mean that the answer was sent or its changes stored.
bool GamePeer::WaitForRequests(std::size_t count, int timeoutMs) const
{
    std::unique_lock guard(lock_);
    return changed_.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                             [&] { return requests_.size() >= count; });
}

// Finished connections stay listed until the next accept joins them, so the done flag decides, not
// the length of the list.
int GamePeer::OpenConnections() const
{
    std::lock_guard guard(lock_);
    int open = 0;
    for (const auto& connection : connections_)
    {
        open += connection->done ? 0 : 1;
    }
    return open;
}

}  // namespace dm::tests::peers::game
