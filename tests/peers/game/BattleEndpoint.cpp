/*
 * Runs a UDP battle server that accepts KCP clients, seats one player in each expected room and
 * plays the match messages back. A background loop gathers datagrams, then under one lock sorts
 * them to their clients (Handle) and steps each client (Serve), which feeds complete KCP messages
 * to the session envelope; the envelope calls Answer for each request. Expect has to register a
 * room before its player logs in, and MatchOver queues a message that the loop sends later.
 * Counts, rooms and clients are shared with callers through that lock, and WaitFor is woken after
 * each pass.
 */
#include "tests/peers/game/BattleEndpoint.h"

#include "protocol/runtime/MessageBytes.h"

#include "net/frame/ProtobufMsgSerializer.h"
#include "net/kcp/KCP.h"
#include "net/kcp/SegmentHeader.h"

#include "tests/peers/game/AnswerTable.h"
#include "tests/peers/game/PeerFaults.h"

#include "generated/protocol/battle.dm.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <deque>
#include <map>
#include <optional>
#include <span>

namespace dm::tests::peers::game
{

using Drakmoor2::Network::ProtobufMsgSerializer;
using KcpProject::KCP;
using KcpProject::SegmentHeader;
using KcpProject::UdpAddress;
using Raw = SessionPeer::Raw;
using Bytes = std::vector<std::uint8_t>;
namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;

namespace
{

constexpr std::int32_t kAnswerOpcode = 66;
constexpr std::int32_t kPushOpcode = 130;

constexpr std::int32_t kBattleStartEvent = 108;
constexpr std::int32_t kBattleStartRequest = 109;
constexpr std::int32_t kDropItemEvent = 110;
constexpr std::int32_t kDropItemRequest = 111;
constexpr std::int32_t kGameResultRequest = 112;
constexpr std::int32_t kLeaveForBattleRequest = 114;
constexpr std::int32_t kLeaveForBattleResponse = 115;
constexpr std::int32_t kLoginRequest = 116;
constexpr std::int32_t kLoginResponse = 117;
constexpr std::int32_t kMatchMapEvent = 119;
constexpr std::int32_t kMatchMapRequest = 120;
constexpr std::int32_t kMatchOverEvent = 121;
constexpr std::int32_t kMatchSuccessEvent = 122;
constexpr std::int32_t kReadyForBattleEvent = 129;
constexpr std::int32_t kReadyForBattleRequest = 130;

// LeaveMatchType: the match ended, or the player left it.
constexpr std::int32_t kMatchEnd = 0;
constexpr std::int32_t kLeave = 1;
// The battle's frame rate the ready message names.
constexpr std::int32_t kFrameRate = 15;
// The first conversation id handed out; the client starts every session on 10.
constexpr std::uint32_t kFirstConv = 6000;
// A refused client hears its answer, then the DISCONNECT this long after.
constexpr std::int64_t kCloseAfterMs = 200;
// Datagrams read per pass before the control blocks step.
constexpr int kDatagramsPerPass = 64;
// Message ids kept for the tests; a longer battle keeps its first ones.
constexpr std::size_t kMostRecorded = 4096;

std::int64_t SteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Without a body the message type is 0 as well, so a refusal carries only its request id and
// result code.
Raw Make(std::int32_t opcode, std::int32_t requestId, std::int32_t id,
         const Quillmere::Protocol::IMessage* body, std::int32_t resultType = ResultCode::Ok)
{
    Raw raw;
    raw.SetOpcode(opcode);
    raw.SetRequestId(requestId);
    raw.SetMessageType(body != nullptr ? id : 0);
    if (body != nullptr)
    {
        const auto bytes = ProtobufMsgSerializer::Serialize(id, body);
        raw.SetMessageBody(std::string(bytes.begin(), bytes.end()));
    }
    raw.SetResultType(resultType);
    return raw;
}

// The room token holds the battle number, the battle's seed; 0 for a token without one.
std::int32_t BattleNumber(const std::string& token)
{
    std::int32_t number = 0;
    // "room-42-7" gives 42: parsing starts at the first digit and stops at the next other
    // character. A number too large for 32 bits leaves the 0 in place.
    const auto digits = token.find_first_of("0123456789");
    if (digits != std::string::npos)
    {
        std::from_chars(token.data() + digits, token.data() + token.size(), number);
    }
    return number;
}

// Request id 0 marks a message that answers no particular request.
Raw Push(std::int32_t id, const Quillmere::Protocol::IMessage& body)
{
    return Make(kPushOpcode, 0, id, &body);
}

// The body is the message's id (two bytes) and its encoding; anything else is no message of that id.
template <class M>
std::optional<M> Parse(const Raw& raw)
{
    const std::string& bytes = raw.MessageBody();
    const std::int32_t id = raw.MessageType();
    // The id is little-endian: 116 must arrive as the bytes 116, 0. The size check comes first so
    // that both bytes exist; exactly two bytes is a message with no fields set.
    if (bytes.size() < 2 ||
        (static_cast<std::uint8_t>(bytes[0]) | (static_cast<std::uint8_t>(bytes[1]) << 8)) != id)
    {
        return std::nullopt;
    }
    std::optional<M> message(std::in_place);
    // A true result means the bytes did not parse.
    if (Quillmere::Protocol::MergeFromBytes(
            *message, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()) + 2, bytes.size() - 2)))
    {
        return std::nullopt;
    }
    return message;
}

}  // namespace

struct BattleEndpoint::State
{
    // One client per source address. Code that ends a connection only sets gone; the loop erases
    // the entry after Serve, so pointers to a client stay valid during a pass.
    struct Client
    {
        UdpAddress address;
        std::uint32_t conv = 0;
        std::unique_ptr<KCP> kcp;
        SessionPeer::Session session;
        std::int64_t lastHeardMs = 0;
        // Total over the whole connection and not reset, so maxClientBytes limits a client's
        // lifetime traffic rather than its rate.
        std::size_t bytes = 0;
        std::string room;            // the token logged in to; empty before the log-in
        std::deque<Raw> pending;     // pushes waiting for the exchange
        std::int64_t closeAtMs = 0;  // a refused client's DISCONNECT; 0: none
        bool gone = false;
    };

    // The envelope is built from options.session, not from the moved-from parameter, so options
    // has to stay declared before envelope.
    explicit State(BattleEndpointOptions o) : options(std::move(o)), envelope(options.session) {}

    void SendRaw(const UdpAddress& to, std::uint8_t cmd, std::uint32_t conv, const Bytes& payload = {})
    {
        const Bytes out = SegmentHeader::Raw(cmd, conv, payload);
        socket.SendTo(out.data(), out.size(), to);
    }

    Client* Take(const UdpAddress& from, const Bytes& datagram)
    {
        const auto known = clients.find(from);
        // A known address keeps its client whatever it sends, so a repeated handshake gets the
        // same conversation id instead of a second client.
        if (known != clients.end())
        {
            return known->second.get();
        }
        // Only a whole handshake makes a client, and only while there is room for one.
        const SegmentHeader first = SegmentHeader::Decode(datagram.data());
        // Handle has already checked that a full header is present, so the decode stays in bounds
        // and the subtraction cannot wrap.
        if (first.cmd != KCP::IKCP_CMD_CONNECT || first.len > datagram.size() - SegmentHeader::kSize ||
            clients.size() >= options.maxClients)
        {
            return nullptr;
        }
        auto client = std::make_unique<Client>();
        client->address = from;
        client->conv = nextConv++;
        // The callback keeps its own copy of the address and a plain pointer to this State, which
        // owns the client and therefore outlives it.
        client->kcp = std::make_unique<KCP>(
            client->conv,
            [this, to = from](const std::uint8_t* d, std::int32_t n)
            { socket.SendTo(d, static_cast<std::size_t>(n), to); },
            [](const KcpProject::KcpCommand&) {});
        // KCP's no-delay mode: a 20 ms interval, fast resend after 2 skipping acknowledgements and
        // no congestion window. Below, the send window is 32 segments and the receive window 128.
        client->kcp->NoDelay(1, 20, 2, 1);
        client->kcp->WndSize(32, 128);
        ++counts.connects;
        Client* taken = client.get();
        clients.emplace(from, std::move(client));
        return taken;
    }

    void Handle(const UdpAddress& from, const Bytes& datagram, std::int64_t now)
    {
        if (datagram.size() < SegmentHeader::kSize)
        {
            return;
        }
        Client* client = Take(from, datagram);
        if (client == nullptr)
        {
            return;
        }
        // Any datagram with a full header restarts the idle clock, pings included.
        client->lastHeardMs = now;
        std::size_t pos = 0;
        bool segments = false;
        // One datagram may hold several segments. This walk handles the control commands itself
        // and only notes whether there are others, which are left to KCP.
        while (datagram.size() - pos >= SegmentHeader::kSize)
        {
            const SegmentHeader h = SegmentHeader::Decode(datagram.data() + pos);
            // A length beyond the datagram's end stops the walk; the segments before it have
            // already taken effect.
            if (h.len > datagram.size() - pos - SegmentHeader::kSize)
            {
                break;
            }
            const std::uint8_t* payload = datagram.data() + pos + SegmentHeader::kSize;
            switch (h.cmd)
            {
                case KCP::IKCP_CMD_CONNECT:
                    // The header repeats the conversation id the client used, and the payload
                    // carries the one assigned to it. Each CONNECT is answered, so a client whose
                    // response was lost can just ask again.
                    SendRaw(from, KCP::IKCP_CMD_CONNECT_RESPONSE, h.conv,
                            SegmentHeader::ConvBytes(client->conv));
                    break;
                case KCP::IKCP_CMD_CONNECTED:
                case KCP::IKCP_CMD_CONNECT_RESPONSE:
                case KCP::IKCP_CMD_PONG:
                    break;
                case KCP::IKCP_CMD_DISCONNECT:
                    // A repeated DISCONNECT is counted once.
                    if (!client->gone)
                    {
                        ++counts.disconnects;
                        client->gone = true;
                    }
                    break;
                case KCP::IKCP_CMD_PING:
                    if (h.len >= 1)
                    {
                        // The pong returns the ping's first payload byte; a ping without payload
                        // has nothing to return and gets no answer.
                        SendRaw(from, KCP::IKCP_CMD_PONG, h.conv, {payload[0]});
                    }
                    break;
                default:
                    segments = true;
                    break;
            }
            pos += SegmentHeader::kSize + h.len;
        }
        // Data that shares a datagram with a DISCONNECT is not processed.
        if (segments && !client->gone)
        {
            client->kcp->Input(datagram.data(), 0, static_cast<int>(datagram.size()), true, true);
        }
    }

    // The envelope's script: one request of the client being served (`current`).
    std::vector<Raw> Answer(const Raw& request)
    {
        // Serve sets current around the envelope's Feed, so this may run only from there, with the
        // lock held.
        Client& client = *current;
        const std::int32_t id = request.MessageType();
        std::vector<Raw> out;
        // Tested before the room check so that a second log-in also reaches Login, which refuses
        // it with BadValue.
        if (id == kLoginRequest)
        {
            Login(client, request, out);
            return out;
        }
        if (client.room.empty())
        {
            // Nothing but the log-in before the log-in; a request of that kind hears why.
            if (request.RequestId() != 0)
            {
                out.push_back(Make(kAnswerOpcode, request.RequestId(), 0, nullptr, ResultCode::NotLoggedIn));
            }
            return out;
        }
        // Only requests after the log-in are kept; the log-in itself is not among them.
        if (received.size() < kMostRecorded)
        {
            received.push_back(id);
        }
        // May find nothing although the client is logged in, because the room is forgotten when
        // the match ends or when newer rooms push it out. The map answer then falls back to 0.
        const auto room = rooms.find(client.room);
        switch (id)
        {
            case kBattleStartRequest:
            {
                Msg::BCxBattleStartEvent start;
                out.push_back(Push(kBattleStartEvent, start));
                break;
            }
            case kReadyForBattleRequest:
            {
                Msg::BCxReadyForBattleEvent ready;
                ready.SetFrameRate(kFrameRate);
                // Derived from the token, so the same token yields the same seed.
                ready.SetRandomSeed(BattleNumber(client.room));
                out.push_back(Push(kReadyForBattleEvent, ready));
                break;
            }
            case kDropItemRequest:
                if (auto drop = Parse<Msg::BCxDropItemRequest>(request))
                {
                    Msg::BCxDropItemEvent dropped;
                    // The client's own list is sent back to it as the event.
                    dropped.DropItems() = std::move(drop->DropItems());
                    out.push_back(Push(kDropItemEvent, dropped));
                }
                break;
            case kMatchMapRequest:
            {
                Msg::BCxMatchMapEvent map;
                map.SetMapId(room != rooms.end() ? room->second.gameModelId : 0);
                out.push_back(Push(kMatchMapEvent, map));
                break;
            }
            case kLeaveForBattleRequest:
                if (auto leave = Parse<Msg::BCxLeaveForBattleRequest>(request))
                {
                    Msg::BCxLeaveForBattleResponse left;
                    left.SetResult(leave->Result());
                    out.push_back(Push(kLeaveForBattleResponse, left));
                    // The response is queued before the match-over event. Over erases the room, so
                    // the iterator found above must not be used after this call.
                    Over(client, kLeave, out);
                }
                break;
            case kGameResultRequest:
                // A result that names another room's token is ignored without an answer.
                if (auto result = Parse<Msg::BCxGameResultRequest>(request);
                    result && result->BattleRoomToken() == client.room)
                {
                    Over(client, kMatchEnd, out);
                }
                break;
            default:
                break;  // the reports of a running battle need no answer
        }
        return out;
    }

    void Login(Client& client, const Raw& request, std::vector<Raw>& out)
    {
        const auto fault =
            options.faults != nullptr ? options.faults->Match(kLoginRequest, PortRole::Battle) : std::nullopt;
        // No answer and no change: the client stays connected without a room and can try again.
        if (fault && fault->action == FaultAction::Drop)
        {
            return;
        }
        const auto login = Parse<Msg::BCxLoginRequest>(request);
        // A body that does not parse ends up as rooms.end(), so the test below stops before it
        // reads through the empty login.
        const auto room = login ? rooms.find(login->DispatchToken()) : rooms.end();
        // One role per room, the one the match service seated; a seat is taken once.
        const bool seated = room != rooms.end() && room->second.roleId == login->RoleID() &&
                            std::none_of(clients.begin(), clients.end(),
                                         [&](const auto& c) { return c.second->room == room->first; });
        std::int32_t code = ResultCode::Ok;
        // An injected error comes ahead of the real checks, so even a valid log-in gets its code.
        if (fault && fault->action == FaultAction::Error)
        {
            code = fault->code;
        }
        else if (!login)
        {
            code = ResultCode::Malformed;
        }
        else if (!seated || !client.room.empty())
        {
            code = ResultCode::BadValue;
        }
        // A Close fault on an otherwise valid log-in sends no answer, only the later DISCONNECT;
        // every other refusal sends its code first.
        if (code != ResultCode::Ok || (fault && fault->action == FaultAction::Close))
        {
            ++counts.refused;
            if (code != ResultCode::Ok)
            {
                out.push_back(Make(kAnswerOpcode, request.RequestId(), 0, nullptr, code));
            }
            client.closeAtMs = SteadyMs() + kCloseAfterMs;
            return;
        }
        ++counts.logins;
        // Storing the token takes the seat: the none_of test above then fails for any later log-in
        // to this room.
        client.room = room->first;
        Msg::BCxLoginResponse answer;
        answer.SetGuid(login->RoleID());
        out.push_back(Make(kAnswerOpcode, request.RequestId(), kLoginResponse, &answer));
        // The room is full from the start: the match is made as soon as its one player is in.
        Msg::BCxMatchSuccessEvent success;
        success.SetIsHost(true);
        success.SetModeId(room->second.gameModelId);
        out.push_back(Push(kMatchSuccessEvent, success));
    }

    void Over(Client& client, std::int32_t result, std::vector<Raw>& out)
    {
        Msg::BCxMatchOverEvent over;
        over.SetResult(result);
        out.push_back(Push(kMatchOverEvent, over));
        ++counts.matchOvers;
        // client.room keeps its text, so the client still counts as logged in after the match.
        Forget(client.room);
    }

    // Map, order queue and count change together here. A token that is not registered leaves them
    // as they were.
    void Forget(const std::string& token)
    {
        rooms.erase(token);
        std::erase(roomOrder, token);
        counts.rooms = static_cast<int>(rooms.size());
    }

    void Serve(Client& client, std::int64_t now)
    {
        client.kcp->Update();
        std::vector<Bytes> out;
        Bytes message;
        // Several messages may be complete at once, so this reads until none is left or the client
        // is dropped.
        for (int size; !client.gone && (size = client.kcp->PeekSize()) > 0;)
        {
            message.resize(static_cast<std::size_t>(size));
            client.kcp->Recv(message.data(), 0, size);
            client.bytes += message.size();
            current = &client;
            // The size limit is tested first, so the message that exceeds it does not reach the
            // envelope.
            if (client.bytes > options.maxClientBytes || !envelope.Feed(client.session, message, out))
            {
                ++counts.dropped;
                client.gone = true;
                SendRaw(client.address, KCP::IKCP_CMD_DISCONNECT, client.conv);
                // Answers gathered earlier in this pass are discarded with the client.
                out.clear();
            }
            current = nullptr;
        }
        if (client.gone)
        {
            return;
        }
        envelope.TakeDue(client.session, out);
        // Pushes can be queued before the session's exchange is done; they wait here and are then
        // sealed in the order they came.
        if (client.session.Exchanged())
        {
            for (; !client.pending.empty(); client.pending.pop_front())
            {
                out.push_back(envelope.SealFor(client.session, client.pending.front()));
            }
        }
        for (const Bytes& frame : out)
        {
            client.kcp->Send(frame.data(), 0, static_cast<int>(frame.size()));
        }
        if (!out.empty())
        {
            client.kcp->Update();
        }
        // now was taken before this pass's log-ins set closeAtMs, so the DISCONNECT comes in a
        // later pass and the refusal goes out first.
        if (client.closeAtMs != 0 && now >= client.closeAtMs)
        {
            SendRaw(client.address, KCP::IKCP_CMD_DISCONNECT, client.conv);
            client.gone = true;
        }
        else if (now - client.lastHeardMs > options.idleMs)
        {
            ++counts.dropped;
            client.gone = true;
        }
    }

    void Loop()
    {
        // Large enough for any UDP datagram.
        Bytes buffer(65536);
        while (!stop.load())
        {
            std::vector<std::pair<UdpAddress, Bytes>> datagrams;
            // Only the first read waits; the rest take what has already arrived. The short wait
            // also lets clients be stepped when nothing comes in. All reading happens before the
            // lock is taken, so callers are not held up by it.
            for (int wait = 5; static_cast<int>(datagrams.size()) < kDatagramsPerPass; wait = 0)
            {
                UdpAddress from;
                const int n = socket.Receive(buffer.data(), buffer.size(), wait, &from);
                if (n <= 0)
                {
                    break;
                }
                datagrams.emplace_back(from, Bytes(buffer.begin(), buffer.begin() + n));
            }
            std::lock_guard guard(lock);
            const std::int64_t now = SteadyMs();
            for (const auto& [from, datagram] : datagrams)
            {
                Handle(from, datagram, now);
            }
            for (auto it = clients.begin(); it != clients.end();)
            {
                Serve(*it->second, now);
                // The one place where clients are erased; erase returns the next entry, which
                // keeps the iteration valid.
                it = it->second->gone ? clients.erase(it) : std::next(it);
            }
            counts.open = static_cast<int>(clients.size());
            // Sent after each pass, changed or not; WaitFor tests its condition again each time.
            changed.notify_all();
        }
    }

    BattleEndpointOptions options;
    SessionPeer envelope;
    KcpProject::UdpSocket socket;
    std::atomic<bool> stop{false};

    mutable std::mutex lock;
    mutable std::condition_variable changed;
    std::map<UdpAddress, std::unique_ptr<Client>> clients;  // guarded by lock
    std::map<std::string, BattleRoom> rooms;                // guarded by lock
    std::deque<std::string> roomOrder;                      // guarded by lock: oldest first
    BattleEndpointCounts counts;                            // guarded by lock
    std::vector<std::int32_t> received;                     // guarded by lock
    std::uint32_t nextConv = kFirstConv;                    // guarded by lock
    Client* current = nullptr;                              // the loop's, while it feeds the envelope
};

BattleEndpoint::BattleEndpoint(BattleEndpointOptions options)
    : state_(std::make_shared<State>(std::move(options)))
{
    // A plain pointer, because the envelope lives inside State: a shared one would make State keep
    // itself alive.
    state_->envelope.SetScript([state = state_.get()](const Raw& request) { return state->Answer(request); });
}

BattleEndpoint::~BattleEndpoint()
{
    Stop();
}

bool BattleEndpoint::Start()
{
    State& s = *state_;
    const auto address = UdpAddress::Resolve(s.options.host, 0);
    if (!address || !s.socket.Open(address->Family()) || !s.socket.Bind(*address))
    {
        return false;
    }
    port_ = s.socket.LocalAddress()->Port();
    // The thread holds its own share of State, so State lasts at least as long as the loop.
    thread_ = std::thread([state = state_] { state->Loop(); });
    return true;
}

void BattleEndpoint::Stop()
{
    // The loop sees the flag at the start of its next pass, so the join waits for the current pass
    // to end. The flag is not cleared again.
    state_->stop = true;
    if (thread_.joinable())
    {
        thread_.join();
    }
}

void BattleEndpoint::Expect(BattleRoom room)
{
    State& s = *state_;
    std::lock_guard guard(s.lock);
    // Registering a token again replaces its room and moves it to the newest place, without a
    // second entry in the order queue.
    s.Forget(room.token);
    // With maxRooms at 2 and rooms A and B waiting, expecting C drops A. A player already in A
    // stays connected; only the room's entry goes.
    while (s.rooms.size() >= s.options.maxRooms && !s.roomOrder.empty())
    {
        s.rooms.erase(s.roomOrder.front());
        s.roomOrder.pop_front();
    }
    s.roomOrder.push_back(room.token);
    // The map's key is copied from the token before the room is moved into the value, since a pair
    // builds its first member first.
    s.rooms.emplace(room.token, std::move(room));
    s.counts.rooms = static_cast<int>(s.rooms.size());
}

void BattleEndpoint::MatchOver(const std::string& token, std::int32_t result)
{
    State& s = *state_;
    std::lock_guard guard(s.lock);
    for (auto& [address, client] : s.clients)
    {
        if (client->room == token && !client->gone)
        {
            Msg::BCxMatchOverEvent over;
            over.SetResult(result);
            // Only queued here; the loop seals and sends it when it next serves this client.
            client->pending.push_back(Push(kMatchOverEvent, over));
            ++s.counts.matchOvers;
        }
    }
    // Done even when nobody had joined, so a later log-in with this token is refused.
    s.Forget(token);
}

const std::string& BattleEndpoint::ClientPublicKey() const
{
    return state_->envelope.ClientPublicKey();
}

BattleEndpointCounts BattleEndpoint::Counts() const
{
    std::lock_guard guard(state_->lock);
    return state_->counts;
}

std::vector<std::int32_t> BattleEndpoint::Received() const
{
    std::lock_guard guard(state_->lock);
    return state_->received;
}

bool BattleEndpoint::WaitFor(const std::function<bool(const BattleEndpointCounts&)>& done,
                             int timeoutMs) const
{
    // done runs with the lock held, so it must use the counts it is given: calling Counts or
    // Received from it would lock the same mutex twice. On a time-out the result is what done says
    // at that moment.
    std::unique_lock guard(state_->lock);
    return state_->changed.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                                    [&] { return done(state_->counts); });
}

}  // namespace dm::tests::peers::game
