/*
 * Fills and empties the one shared entry that ILBattleState::Setup copies into its match
 * definition before calling Clear.
 */
#include "lobby/match/ILBattleEntry.h"

#include <algorithm>

namespace Quillmere::UI
{

ILBattleEntry& ILBattleEntry::Current()
{
    static ILBattleEntry entry;
    return entry;
}

void ILBattleEntry::AddMatcher(std::int64_t playerId, const PlayerStaticData& data)
{
    const auto it = std::find_if(participants.begin(), participants.end(),
                                 [&](const PlayerStaticData& p) { return p.PlayerID == playerId; });
    PlayerStaticData copy = data;
    // The argument wins over the id inside data, so later searches match: playerId 7 with data
    // holding 0 is stored as 7.
    copy.PlayerID = playerId;
    if (it != participants.end())
    {
        *it = std::move(copy);
        return;
    }
    participants.push_back(std::move(copy));
}

// Leaves participants and pve untouched; those are filled separately.
void ILBattleEntry::SetWorldStaticInfo(std::int32_t type, std::string room, std::optional<PropertyLog> log,
                                       std::vector<std::int32_t> args)
{
    matchType = type;
    roomId = std::move(room);
    propertyLog = std::move(log);
    modeArgs = std::move(args);
}

// The static changeGameState stays bound, as QuitMatch still calls it afterwards.
void ILBattleEntry::Clear()
{
    participants.clear();
    matchType = 0;
    roomId.clear();
    propertyLog.reset();
    modeArgs.clear();
    pve = GamePlay::World::NoStaticInfo{};
}

}  // namespace Quillmere::UI
