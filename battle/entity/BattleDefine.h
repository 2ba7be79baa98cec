#pragma once

#include "battle/entity/MatchDefinition.h"

#include <map>
#include <optional>
#include <string>

namespace GamePlay
{

/// The process-wide record of the battle being played.
class BattleDefine
{
public:
    BattleDefine() = delete;

    static inline bool isPlayback = false;
    static inline bool isHost = false;
    static inline MatchDefinition match = MatchDefinition::DeathMatch;
    static inline bool IsTeam = false;
    static inline int mTeam = 0;
    static inline std::string roomToken;
    /// None after Dispose.
    static inline std::optional<std::string> roomID;
    static inline int numBots = 0;
    static inline int buildNumBots = 0;
    static inline int numPlayers = 0;
    static inline bool rookiePeriod = false;
    static inline std::optional<std::map<std::string, float>> propertylog;

    static void SetMatch(MatchDefinition model) { match = model; }
    static void SetRoomID(std::string roomid) { roomID = std::move(roomid); }

    static bool IsSimulationPVP() { return roomToken.empty(); }
    /// Breakthrough to HeroTrial.
    static bool IsPVE();
    static bool useServer() { return !IsSimulationPVP() && match != MatchDefinition::Tutorial && !IsPVE(); }
    static bool host() { return useServer() && isHost; }

    /// Forgets the room and the log; the match and team settings stay.
    static void Dispose();
};

}  // namespace GamePlay
