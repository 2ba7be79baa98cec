/*
 * Walks a client's network stack over two hops, route then gate, and puts a blocking request call
 * on top. The constructor sets up process-wide singletons and subscribes to two verification
 * events. The first sends the route request, whose answer gives the hall the gate's address and
 * connects again; the second sends the log-in proper. Both steps report through loginResult_,
 * which LogIn polls while RunUntil pumps the stack on the calling thread. The destructor undoes
 * the global set-up, so one client has to be gone before the next is built.
 */
#include "tests/peers/game/GameClient.h"

#include "net/connection/ILGameNetwork.h"
#include "net/connection/NetEventManager.h"
#include "net/frame/NetCryptoManager.h"
#include "net/frame/ProtobufMessageFactory.h"

#include "generated/protocol/ILMessageFactory.h"
#include "generated/protocol/session.dm.h"

#include <google/protobuf/io/coded_stream.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <thread>

namespace dm::tests::peers::game
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Drakmoor2::Network::GameHallNetManager;

namespace
{

// Used on both hops: the route answers this id with RCxRouteRespond, the gate with
// GCxLoginRespond.
constexpr std::int32_t kLoginRequest = 164;

}  // namespace

// The bytes go out with no tag or length around them, so what is written matches CalculateSize
// exactly.
void RawBody::WriteTo(google::protobuf::io::CodedOutputStream& output) const
{
    output.WriteRaw(bytes_.data(), static_cast<int>(bytes_.size()));
}

std::uint8_t* RawBody::WriteToArray(std::uint8_t* target) const
{
    // Returns the position just past the last byte written; the target needs room for
    // CalculateSize() bytes.
    return std::copy(bytes_.begin(), bytes_.end(), target);
}

nlohmann::ordered_json RawBody::GetJson() const
{
    // Becomes a JSON null, since raw bytes have no fields to show.
    return nullptr;
}

GameClient::GameClient(std::string host, std::int32_t routePort, std::string publicKey)
    : host_(std::move(host)), routePort_(routePort), publicKey_(std::move(publicKey))
{
    Drakmoor2::Network::NetEventManager::DestroyInstance();
    Drakmoor2::Network::ProtobufMessageFactory::Instance().DecoratorFactory(
        &Quillmere::Protocol::ILMessageFactory::CreateMessage);
    Drakmoor2::Network::NetCryptoManager::ForgetPublicKey();
    Drakmoor2::Network::NetworkSettings settings;
    // The lambda owns a copy of the key, so it does not depend on this object's lifetime.
    settings.loadPublicKey = [key = publicKey_] { return std::optional<std::string>(key); };
    connection_ = std::make_shared<Drakmoor2::Network::TCPAsyncConnection>(settings);
    proxy_ = std::make_unique<Drakmoor2::Network::ConnectionProxy>(Drakmoor2::Network::EConnection::Gateway,
                                                                   connection_);
    GameHallNetManager& hall = GameHallNetManager::Create(*proxy_, {}, {});
    hall.SetConfiguredServer(host_, routePort_);
    // Handlers are kept in members because the destructor has to unregister these same objects.
    onRouteVerified_ = EventManager<>::Handler::From(this, [this] { AskForGate(); });
    onGateVerified_ = EventManager<>::Handler::From(&road_, [this] { SendLogIn(); });
    EventManager<>::Register("SendGetGatewayVerifySuccess", onRouteVerified_);
    EventManager<>::Register("SendGameServerVerifySuccess", onGateVerified_);
}

// Handlers and push callbacks capture this, so they are unregistered before the stack they hang on
// is taken down.
GameClient::~GameClient()
{
    EventManager<>::UnRegister("SendGetGatewayVerifySuccess", onRouteVerified_);
    EventManager<>::UnRegister("SendGameServerVerifySuccess", onGateVerified_);
    // The keys of pushes_ stand for the registered ids, which is why Listen makes an entry before
    // the first push arrives.
    for (const auto& [id, kept] : pushes_)
    {
        Quillmere::Protocol::ILGameNetwork::UnRegisterMsg(id);
    }
    GameHallNetManager::DestroyInstance();
    proxy_->Dispose();
    connection_.reset();  // the proxy holds the last reference and ends the transport first
    proxy_.reset();
    Drakmoor2::Network::NetEventManager::DestroyInstance();
    Drakmoor2::Network::ProtobufMessageFactory::Instance().DecoratorFactory({});
    Drakmoor2::Network::NetCryptoManager::ForgetPublicKey();
}

GameHallNetManager& GameClient::Hall()
{
    return *GameHallNetManager::instance();
}

void GameClient::Pump()
{
    Drakmoor2::Network::NetEventManager::Instance().Update();
    connection_->Update();
}

// The condition is tested before the first pump, so one that already holds costs nothing, and
// again before the clock is read, so an answer arriving in the last turn still counts. Even a
// time-out of 0 gives one pump.
bool GameClient::RunUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done())
    {
        Pump();
        if (done())
        {
            return true;
        }
        if (std::chrono::steady_clock::now() > end)
        {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

bool GameClient::Online() const
{
    const GameHallNetManager* hall = GameHallNetManager::instance();
    return hall != nullptr && hall->IsGatewayOnline();
}

// On success loginResult_ stays empty, so LogIn keeps waiting for the second hop; a refusal sets
// it and ends the wait at once instead of at the time-out.
void GameClient::AskForGate()
{
    road_.push_back("route");
    Msg::GCxLoginRequest request;
    Quillmere::Protocol::ILGameNetwork::SendMsg(
        kLoginRequest, request,
        [this](const std::shared_ptr<Quillmere::Protocol::IMessage>& message)
        {
            const auto* answer = dynamic_cast<const Msg::RCxRouteRespond*>(message.get());
            if (answer == nullptr || !answer->IsGateway())
            {
                road_.push_back("route answer refused");
                loginResult_ = -1;
                return;
            }
            Drakmoor2::Network::RCxRouteRespondData data;
            data.gateIP = answer->GateIP();
            data.gatePort = answer->GatePort();
            data.isGateway = true;
            if (!Hall().SetRCxRouteRespondData(data))
            {
                road_.push_back("gate refused");
                loginResult_ = -1;
                return;
            }
            Hall().Connect();
        },
        [this](std::int32_t code, const Drakmoor2::Network::NetworkMessage&)
        {
            road_.push_back("route failed " + std::to_string(code));
            loginResult_ = code;
        });
}

void GameClient::SendLogIn()
{
    road_.push_back("gate");
    Msg::GCxLoginRequest request;
    request.SetDeviceBundle(token_);
    request.SetPlatformAccount(token_);
    request.SetLoginType(loginType_);
    request.SetNeedSkipNewbieGuide(skipGuide);
    Quillmere::Protocol::ILGameNetwork::SendMsg(
        kLoginRequest, request,
        [this](const std::shared_ptr<Quillmere::Protocol::IMessage>& message)
        {
            const auto* answer = dynamic_cast<const Msg::GCxLoginRespond*>(message.get());
            roleId_ = answer != nullptr ? answer->RoleID() : 0;
            created_ = answer != nullptr && answer->IsCreate();
            loginAnswer_ = message;
            // An answer of another type counts as -1 with role 0, yet loginAnswer_ keeps it for
            // the caller to look at.
            loginResult_ = answer != nullptr ? 0 : -1;
            road_.push_back("login " + std::to_string(*loginResult_));
        },
        [this](std::int32_t code, const Drakmoor2::Network::NetworkMessage&)
        {
            loginResult_ = code;
            road_.push_back("login " + std::to_string(code));
        });
}

// Results are cleared before Connect, since the callbacks write them. road_ is not cleared, so it
// grows over repeated log-ins.
bool GameClient::LogIn(const std::string& token, std::int32_t loginType, int timeoutMs)
{
    token_ = token;
    loginType_ = loginType;
    loginResult_.reset();
    roleId_ = 0;
    // Forgets the gate of an earlier log-in, so this one asks the route first.
    Hall().SetRCxRouteRespondData(std::nullopt);
    Hall().Connect();
    return RunUntil([this] { return loginResult_.has_value(); }, timeoutMs) && *loginResult_ == 0;
}

GameClient::Reply GameClient::Request(std::int32_t id, const Quillmere::Protocol::IMessage& message,
                                      int timeoutMs)
{
    // Shared with both callbacks: an answer that comes after the time-out writes into this object,
    // not into a stack frame that has ended.
    auto reply = std::make_shared<Reply>();
    Quillmere::Protocol::ILGameNetwork::SendMsg(
        id, message,
        [reply](const std::shared_ptr<Quillmere::Protocol::IMessage>& body)
        {
            reply->answered = true;
            reply->body = body;
        },
        [reply](std::int32_t code, const Drakmoor2::Network::NetworkMessage& failed)
        {
            // A failure also counts as answered, so callers have to look at code as well.
            reply->answered = true;
            reply->code = code;
            reply->body = failed.MessageBody;
        });
    RunUntil([&] { return reply->answered; }, timeoutMs);
    return *reply;
}

void GameClient::Listen(std::int32_t id)
{
    pushes_[id];
    Quillmere::Protocol::ILGameNetwork::RegisterMsg(
        id, [this, id](const Drakmoor2::Network::NetworkMessage& pushed) { pushes_[id].push_back(pushed); });
}

// Waits at most five seconds for the log-out to finish and returns either way.
void GameClient::Disconnect()
{
    Hall().Logout();
    RunUntil([this] { return !Hall().LoggingOut(); }, 5000);
}

}  // namespace dm::tests::peers::game
