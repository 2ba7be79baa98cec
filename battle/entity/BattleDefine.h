#pragma once

#include "battle/entity/MatchDefinition.h"

#include <map>
#include <optional>
#include <string>

namespace GamePlay
{

/// The record of the battle being played: what the lobby sets before it and the runners during it.
struct BattleDefineData
{
    bool isPlayback = false;
    bool isHost = false;
    MatchDefinition match = MatchDefinition::DeathMatch;
    bool IsTeam = false;
    int mTeam = 0;
    std::string roomToken;
    /// None after Dispose.
    std::optional<std::string> roomID;
    int numBots = 0;
    int buildNumBots = 0;
    int numPlayers = 0;
    bool rookiePeriod = false;
    std::optional<std::map<std::string, float>> propertylog;
};

/// The battle's definitions, read and written through the battle context of the calling thread
/// (BattleContext::Current), so battles on different threads never share them.
class BattleDefine
{
public:
    BattleDefine() = delete;

    /// The calling thread's battle record.
    static BattleDefineData& Data();

    static bool isPlayback() { return Data().isPlayback; }
    static void isPlayback(bool v) { Data().isPlayback = v; }
    static bool isHost() { return Data().isHost; }
    static void isHost(bool v) { Data().isHost = v; }
    static MatchDefinition match() { return Data().match; }
    static void match(MatchDefinition v) { Data().match = v; }
    static bool IsTeam() { return Data().IsTeam; }
    static void IsTeam(bool v) { Data().IsTeam = v; }
    static int mTeam() { return Data().mTeam; }
    static void mTeam(int v) { Data().mTeam = v; }
    static const std::string& roomToken() { return Data().roomToken; }
    static void roomToken(std::string v) { Data().roomToken = std::move(v); }
    static const std::optional<std::string>& roomID() { return Data().roomID; }
    static int numBots() { return Data().numBots; }
    static void numBots(int v) { Data().numBots = v; }
    static int buildNumBots() { return Data().buildNumBots; }
    static void buildNumBots(int v) { Data().buildNumBots = v; }
    static int numPlayers() { return Data().numPlayers; }
    static void numPlayers(int v) { Data().numPlayers = v; }
    static bool rookiePeriod() { return Data().rookiePeriod; }
    static void rookiePeriod(bool v) { Data().rookiePeriod = v; }
    static const std::optional<std::map<std::string, float>>& propertylog() { return Data().propertylog; }
    static void propertylog(std::optional<std::map<std::string, float>> v)
    {
        Data().propertylog = std::move(v);
    }

    static void SetMatch(MatchDefinition model) { Data().match = model; }
    static void SetRoomID(std::string roomid) { Data().roomID = std::move(roomid); }

    static bool IsSimulationPVP() { return roomToken().empty(); }
    /// Breakthrough to HeroTrial.
    static bool IsPVE();
    static bool useServer() { return !IsSimulationPVP() && match() != MatchDefinition::Tutorial && !IsPVE(); }
    static bool host() { return useServer() && isHost(); }

    /// Forgets the room and the log; the match and team settings stay.
    static void Dispose();
};

}  // namespace GamePlay
