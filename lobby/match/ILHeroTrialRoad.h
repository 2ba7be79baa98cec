#pragma once

#include "generated/protocol/progression.dm.fwd.h"

#include <cstdint>
#include <functional>

namespace Quillmere::UI
{

/// The hero trial's road into the battle state: the begin log (625) is answered with the trial's room
/// (626); the hero at that level, with the parts the player wears, becomes the one participant of a
/// HeroTrial battle, the battle's begin log (635) goes out and the lobby enters game state 2. The battle
/// service's JoinTrialBattle leads here once Bind has run. Main thread.
class ILHeroTrialRoad
{
public:
    ILHeroTrialRoad() = delete;

    static void Bind();
    static void Unbind();
    static void JoinTrialBattle(std::int32_t heroId, std::int32_t level, std::function<void()> done);
    /// The answer's part: the participant, the world's static information, the begin log, the switch.
    static void Enter(
        const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxCharacterTrialBeginLogResponse& answer,
        std::int32_t heroId, std::int32_t level, const std::function<void()>& done);
};

}  // namespace Quillmere::UI
