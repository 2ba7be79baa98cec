#pragma once

#include "net/connection/NetManagerHooks.h"
#include "net/frame/MessageCallBack.h"
#include "net/frame/NetMsgRouter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace Drakmoor2::Network
{
class ConnectionFactory;
}

namespace GamePlay::World
{
class GameWorld;
}

/// What the battle needs of the battle connection's manager (GamePlayNetManager over the gameplay
/// session, or a test's fake).
class IGamePlayManager
{
public:
    virtual ~IGamePlayManager() = default;
    virtual void Connect() = 0;
    virtual void RegisterNetworkHandler(std::int32_t messageId,
                                        Drakmoor2::Network::NetMsgRouter::Handler handler) = 0;
    virtual void UnRegisterNetworkHandler(std::int32_t messageId) = 0;
    virtual void SendMsg(std::int32_t messageId, const Quillmere::Protocol::IMessage& message,
                         Drakmoor2::Network::SuccessCallback success,
                         Drakmoor2::Network::FailCallback fail) = 0;
    virtual void Dispose() = 0;
    /// Smoothed round-trip time, its deviation and the averaged ping, in milliseconds.
    virtual std::int32_t RTTS() const = 0;
    virtual std::int32_t RTTD() const = 0;
    virtual std::int32_t Ping() const = 0;
};

/// The battle server a match was handed over to, and what its connection needs around it.
struct BattleServerLink
{
    std::string address;
    std::int32_t port = 0;
    /// The lobby's side of the connection (boxes, terms, the log-in's role and token, the way back to the
    /// hall); an empty disposeBattleNetwork disposes this battle network.
    Drakmoor2::Network::NetManagerHooks hooks;
    /// Where the battle's events for the lobby go ("MATCHING.MATCHING_SUCCESS"); the battle engine's road
    /// when empty.
    std::function<void(std::string_view key)> toLobby;
};

/// The battle's way to the battle connection. Without a manager every registration and send logs
/// "GamePlayNetManager is null" and does nothing else, and the round-trip figures read 0. Server-driven
/// play is not complete: only the handlers of 122, 129, 108 and 121 exist (BattleMsg). One per battle
/// context (instance()); main thread.
class GamePlayNetwork
{
public:
    static GamePlayNetwork& instance();

    GamePlayNetwork() = default;
    /// Lets go of the factory's clear-all hook; the manager goes with this.
    ~GamePlayNetwork();
    GamePlayNetwork(const GamePlayNetwork&) = delete;
    GamePlayNetwork& operator=(const GamePlayNetwork&) = delete;

    /// The manager while a connection is open, else none.
    std::shared_ptr<IGamePlayManager> manager;

    /// Makes the manager of a battle connection to the link's server.
    using ManagerMaker = std::function<std::shared_ptr<IGamePlayManager>(BattleServerLink& link)>;

    /// A manager over the gameplay session of the process's connection factory (or the stand-in
    /// maker's), the battle handlers registered, then connecting to the link's server. False, with the
    /// reason logged, when there is no battle connection to connect over.
    bool Connect(BattleServerLink link);
    /// The same over a given factory.
    bool Connect(Drakmoor2::Network::ConnectionFactory& factory, BattleServerLink link);
    /// The same with a given manager.
    void Connect(std::shared_ptr<IGamePlayManager> given);
    /// Stands in for the factory's managers of this battle's connections (tests); empty: the
    /// factory's again.
    void SetManagerMaker(ManagerMaker maker) { standIn_ = std::move(maker); }

    /// The link's road to the lobby while a connection is open.
    std::function<void(std::string_view key)> toLobby;

    void Register();
    void UnRegister();
    void RegisterNetwork(std::int32_t messageId, Drakmoor2::Network::NetMsgRouter::Handler handler);
    void UnRegisterNetwor(std::int32_t messageId);
    void SendMsg(std::int32_t messageId, const Quillmere::Protocol::IMessage& message,
                 Drakmoor2::Network::SuccessCallback success = {},
                 Drakmoor2::Network::FailCallback fail = {});
    /// Handlers removed, then the manager disposed and dropped.
    void Dispose();

    std::int32_t RTTS() const { return manager ? manager->RTTS() : 0; }
    std::int32_t RTTD() const { return manager ? manager->RTTD() : 0; }
    std::int32_t PING() const { return manager ? manager->Ping() : 0; }
    static GamePlay::World::GameWorld* world();

private:
    /// The factory whose gameplay session the manager runs on: clearing it disposes this network first.
    Drakmoor2::Network::ConnectionFactory* factory_ = nullptr;
    ManagerMaker standIn_;
};
