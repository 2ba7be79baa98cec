#pragma once

#include "battle/match/PveStaticInfo.h"
#include "battle/world/PlayerStaticData.h"

#include "lobby/base/define/ILState.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quillmere::UI
{

/// What a road into a battle leaves for the battle state: the participants in the order they were
/// registered and the world's static information. The battle state hands it to the battle and empties
/// it; a second registration of one id replaces the first. Main thread.
class ILBattleEntry
{
public:
    using PropertyLog = std::vector<std::pair<std::string, float>>;

    static ILBattleEntry& Current();

    void AddMatcher(std::int64_t playerId, const PlayerStaticData& data);
    void SetWorldStaticInfo(std::int32_t matchType, std::string roomId, std::optional<PropertyLog> log,
                            std::vector<std::int32_t> modeArgs);
    void Clear();

    std::vector<PlayerStaticData> participants;
    std::int32_t matchType = 0;
    std::string roomId;
    std::optional<PropertyLog> propertyLog;
    /// A PvP match: [the Match row id, the battle number].
    std::vector<std::int32_t> modeArgs;
    /// A PvE match's mode arguments (a chapter, a challenge level); none for the modes that take none.
    GamePlay::World::PveStaticInfo pve;

    /// The lobby's game-state switch, bound by the start object (the battle state is entered with it,
    /// and the hall again when the battle ends).
    static inline std::function<void(Quillmere::Core::ILGameState)> changeGameState;
};

}  // namespace Quillmere::UI
