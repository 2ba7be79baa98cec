#pragma once

#include "net/frame/NetworkMessage.h"

#include "battle/entity/Actor.h"
#include "battle/world/MatchResult.h"

#include "generated/protocol/battle.dm.h"

#include <cstdint>
#include <string>
#include <vector>

namespace GamePlay
{

/// Why a match is left.
enum class LeaveMatchType : std::int32_t
{
    MatchEnd = 0,
    Leave = 1,
    HostLeave = 2,
    MatchStarted = 3,
    QuitApp = 4,
};

namespace World
{
class GameWorld;
}

}  // namespace GamePlay

/// The battle's message handlers and requests on the battle connection (GamePlayNetwork). Every
/// battle runs on the local simulation, so most senders have no caller; they are what server play
/// would use, and server play stays incomplete (the events 110, 113, 119, 123, 125, 127, 133 and 138
/// have no handler). Main thread.
class BattleMsg
{
public:
    using NetworkMessage = Drakmoor2::Network::NetworkMessage;

    BattleMsg() = delete;

    static GamePlay::World::GameWorld* world();

    /// Handlers for 122, 129 and 108, then 121.
    static void Register();
    /// Removes the handlers of 113, 122, 119, 127, 108, 121, 125, 123, 138, 110 and 133.
    static void UnRegister();

    /// Host flag from the message, then "MATCHING.MATCHING_SUCCESS" on the battle's events.
    static void HandleMatchSuccessMsg(const NetworkMessage& message);
    /// The battle generator reseeded with the message's seed, then the world readied.
    static void HandleReadyForBattleMsg(const NetworkMessage& message);
    static void HandleBattleStartMsg(const NetworkMessage& message);
    /// The connection closed first; Leave or MatchStarted quit, HostLeave pauses and quits from a box.
    static void HandleMatchOverMsg(const NetworkMessage& message);

    static void SendBattleStart();
    static void SenGainPowerup(std::int64_t roleID, std::int32_t powerupId, std::int32_t updateType);
    static void SendQuitBattle(GamePlay::LeaveMatchType leave);
    static void SendBCxBattleResult(const std::string& roomToken, const GamePlay::MatchResult& result,
                                    std::int32_t kills, std::int32_t deaths);
    /// No record sends an empty damage list.
    static void SendPlayerHurt(std::int64_t beAttackID, const std::vector<GamePlay::DamageData>* damage,
                               GamePlay::DamegeSource sourceType, std::int64_t attackerID);
    static void SendDropRequest(std::vector<Com::Quillmere::Drakmoor2::Protocol::Msg::SubDropItem> items);
    static void SendMatchMapRequset();
    static void SendPlayerInputSyncRequest(
        const Com::Quillmere::Drakmoor2::Protocol::Msg::BCxPlayerInputSyncRequest& request);
    static void SendPlayerPointRequest(
        std::vector<Com::Quillmere::Drakmoor2::Protocol::Msg::SubSpawnPoint> points);
    static void SendReadyForBattleRequest();
    /// Every hero's confirmed position at the world's sync frame, or its current one.
    static void SendSyncInfoRequest();

    static constexpr std::string_view kMatchingSuccess = "MATCHING.MATCHING_SUCCESS";
};
