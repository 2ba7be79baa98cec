#pragma once

#include "generated/protocol/session.dm.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Quillmere::UI
{

/// The road of a one-hero PvE battle the server granted (a raid fight, a hero trial) into the battle
/// state: the match type first, the hero's battle record as the one participant, the world's static
/// information and the property log kept, the begin log (635), the caller's step, then game state 2.
/// Main thread.
class ILPveRoad
{
public:
    ILPveRoad() = delete;

    /// False, with the entry emptied, when no game state switch is bound.
    static bool Enter(std::int32_t matchType,
                      const Com::Quillmere::Drakmoor2::Protocol::Msg::SubMemberBattleInfo& info,
                      const std::string& roomId, std::int32_t pveLogType,
                      const std::function<void()>& done = {});
};

}  // namespace Quillmere::UI
