/*
 * Owns the battle's network manager and passes message registration and sending on to it. The
 * Connect overloads that take a link build a manager, from standIn_ or over the connection
 * factory's battle session, and end in the overload that takes a finished one. That overload
 * disposes any earlier manager, registers the battle's handlers and only then connects. Dispose
 * undoes this in reverse, and is also the default disposeBattleNetwork hook and the factory's
 * clear callback.
 */
#include "battle/world/GamePlayNetwork.h"

#include "core/log/BDebug.h"

#include "net/connection/ConnectionFactory.h"
#include "net/connection/GamePlayNetManager.h"

#include "battle/entity/BattleContext.h"
#include "battle/world/BattleManager.h"
#include "battle/world/BattleMsg.h"

namespace
{

constexpr std::string_view kNoManager = "GamePlayNetManager is null";

// The real manager of the battle connection behind the battle's interface.
class NetManagerLink final : public IGamePlayManager
{
public:
    explicit NetManagerLink(std::unique_ptr<Drakmoor2::DM2Proxy::GamePlayNetManager> manager)
        : manager_(std::move(manager))
    {
    }
    void Connect() override { manager_->Connect(); }
    void RegisterNetworkHandler(std::int32_t id, Drakmoor2::Network::NetMsgRouter::Handler handler) override
    {
        manager_->RegisterNetworkHandler(id, std::move(handler));
    }
    void UnRegisterNetworkHandler(std::int32_t id) override { manager_->UnRegisterNetworkHandler(id); }
    void SendMsg(std::int32_t id, const Quillmere::Protocol::IMessage& message,
                 Drakmoor2::Network::SuccessCallback success, Drakmoor2::Network::FailCallback fail) override
    {
        manager_->SendMsg(id, message, std::move(success), std::move(fail));
    }
    void Dispose() override { manager_->Dispose(); }
    // The connection is looked up at each call and may be absent, so 0 can mean no connection as
    // well as a measured value.
    std::int32_t RTTS() const override { return Inner() != nullptr ? Inner()->RTTS() : 0; }
    std::int32_t RTTD() const override { return Inner() != nullptr ? Inner()->RTTD() : 0; }
    std::int32_t Ping() const override { return Inner() != nullptr ? Inner()->Ping() : 0; }

private:
    const Drakmoor2::Network::ConnectionBase* Inner() const { return manager_->Connection().Connection(); }

    std::unique_ptr<Drakmoor2::DM2Proxy::GamePlayNetManager> manager_;
};

}  // namespace

GamePlayNetwork& GamePlayNetwork::instance()
{
    // The instance is a slot of the current battle context, so it belongs to that battle and not
    // to the process.
    return GamePlay::BattleContext::Current().Slot<GamePlayNetwork>();
}

GamePlayNetwork::~GamePlayNetwork()
{
    // The callback given to OnClearAll captures this object, so it must be withdrawn before the
    // object goes.
    if (factory_ != nullptr)
    {
        factory_->ForgetOnClearAll(this);
    }
}

GamePlay::World::GameWorld* GamePlayNetwork::world()
{
    return BattleManager::world();
}

bool GamePlayNetwork::Connect(BattleServerLink link)
{
    if (standIn_)
    {
        // A hook supplied by the caller is kept. The default captures this object, so it must not
        // be called after the object is destroyed.
        if (!link.hooks.disposeBattleNetwork)
        {
            link.hooks.disposeBattleNetwork = [this] { Dispose(); };
        }
        std::shared_ptr<IGamePlayManager> made = standIn_(link);
        // Fails before anything is replaced, so an earlier manager and its toLobby stay in place.
        if (!made)
        {
            return false;
        }
        Connect(std::move(made));
        // Set after Connect, because that call may dispose an earlier manager and Dispose clears
        // toLobby.
        toLobby = std::move(link.toLobby);
        return true;
    }
    Drakmoor2::Network::ConnectionFactory* factory = Drakmoor2::Network::ConnectionFactory::Current();
    if (factory == nullptr)
    {
        BDebug::LogError("GamePlayNetwork::Connect: the client has no connections to connect over");
        return false;
    }
    return Connect(*factory, std::move(link));
}

bool GamePlayNetwork::Connect(Drakmoor2::Network::ConnectionFactory& factory, BattleServerLink link)
{
    Drakmoor2::Network::ConnectionProxy* session = factory.gameplaySession();
    if (session == nullptr)
    {
        BDebug::LogError("GamePlayNetwork::Connect: there is no battle connection to connect over");
        return false;
    }
    if (!link.hooks.disposeBattleNetwork)
    {
        link.hooks.disposeBattleNetwork = [this] { Dispose(); };
    }
    // A manager of an earlier battle goes before the new one takes the session.
    if (manager)
    {
        Dispose();
    }
    // Only the hooks are moved out here; the address, port and toLobby of the link are still
    // intact for the lines below.
    auto made = std::make_unique<Drakmoor2::DM2Proxy::GamePlayNetManager>(*session, std::move(link.hooks));
    made->SetConfiguredServer(std::move(link.address), link.port);
    Connect(std::make_shared<NetManagerLink>(std::move(made)));
    toLobby = std::move(link.toLobby);
    // The manager holds the factory's session: it must go before the session does.
    factory_ = &factory;
    // Keyed by this object, the same key with which Dispose and the destructor withdraw it.
    factory.OnClearAll(this, [this] { Dispose(); });
    return true;
}

void GamePlayNetwork::Connect(std::shared_ptr<IGamePlayManager> given)
{
    // Done before the null check below, so passing null simply ends the current connection.
    if (manager)
    {
        Dispose();
    }
    manager = std::move(given);
    if (!manager)
    {
        return;
    }
    // Handlers go in before connecting, so a message that arrives as soon as the connection opens
    // finds them. The manager is already set by now, since Register does nothing without one.
    Register();
    manager->Connect();
}

void GamePlayNetwork::Register()
{
    if (manager)
    {
        BattleMsg::Register();
    }
}

void GamePlayNetwork::UnRegister()
{
    if (manager)
    {
        BattleMsg::UnRegister();
    }
}

void GamePlayNetwork::RegisterNetwork(std::int32_t messageId,
                                      Drakmoor2::Network::NetMsgRouter::Handler handler)
{
    if (!manager)
    {
        BDebug::Log(kNoManager);
        return;
    }
    manager->RegisterNetworkHandler(messageId, std::move(handler));
}

void GamePlayNetwork::UnRegisterNetwor(std::int32_t messageId)
{
    if (!manager)
    {
        BDebug::Log(kNoManager);
        return;
    }
    manager->UnRegisterNetworkHandler(messageId);
}

void GamePlayNetwork::SendMsg(std::int32_t messageId, const Quillmere::Protocol::IMessage& message,
                              Drakmoor2::Network::SuccessCallback success,
                              Drakmoor2::Network::FailCallback fail)
{
    // Without a manager the message is logged and dropped, and neither callback is called; a
    // caller must not wait for one.
    if (!manager)
    {
        BDebug::Log(kNoManager);
        return;
    }
    manager->SendMsg(messageId, message, std::move(success), std::move(fail));
}

void GamePlayNetwork::Dispose()
{
    // Must come while manager is still set, as UnRegister does nothing once it is empty.
    UnRegister();
    toLobby = nullptr;
    if (factory_ != nullptr)
    {
        factory_->ForgetOnClearAll(this);
        factory_ = nullptr;
    }
    // Moving empties the member first, so a Dispose that comes back through the hook finds no
    // manager and does not dispose it twice. The local keeps the manager alive until its own
    // Dispose returns.
    if (std::shared_ptr<IGamePlayManager> leaving = std::move(manager))
    {
        leaving->Dispose();
    }
}
