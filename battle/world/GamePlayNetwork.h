#pragma once

#include "net/connection/NetManagerHooks.h"
#include "net/frame/MessageCallBack.h"
#include "net/frame/NetMsgRouter.h"

#include <cstdint>
#include <memory>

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

/// The battle's way to the battle connection. Without a manager every registration and send logs
/// "GamePlayNetManager is null" and does nothing else, and the round-trip figures read 0. Server-driven
/// play is not complete: only the handlers of 122, 129, 108 and 121 exist (BattleMsg). One per battle
/// context (instance()); main thread.
class GamePlayNetwork
{
public:
    static GamePlayNetwork& instance();

    /// The manager while a connection is open, else none.
    std::shared_ptr<IGamePlayManager> manager;

    /// A manager over the factory's gameplay session, the battle handlers registered, then connecting.
    void Connect(Drakmoor2::Network::ConnectionFactory& factory, Drakmoor2::Network::NetManagerHooks hooks);
    /// The same with a given manager.
    void Connect(std::shared_ptr<IGamePlayManager> given);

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
};
