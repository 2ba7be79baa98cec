#pragma once

#include "battle/match/MatchMapObjects.h"
#include "battle/objects/MapObjectServices.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Quillmere::UI
{

/// The map events' dialogs as windows: a powerup event opens the powerup offer. What answers stays with
/// the dialogs that were there before when there were (the scripted policy of a battle nobody plays,
/// whose answer ends the event and so closes the window; a powerup offer shows the card it takes); without
/// them the player answers through the window, and the answer is recorded. The other events go on to
/// them as before.
class HudMapEvents final : public GamePlay::IMapEventDialogs
{
public:
    explicit HudMapEvents(GamePlay::IMapEventDialogs* next) : next_(next) {}

    void Open(const GamePlay::MapEventDialog& dialog) override;
    void OpenTurntable(const GamePlay::TurntableSpin& spin) override;
    const SkillSeriesCfg* PlannedPowerup() const override
    {
        return next_ != nullptr ? next_->PlannedPowerup() : nullptr;
    }

    GamePlay::IMapEventDialogs* Next() const { return next_; }
    /// Where a player's answer to a powerup offer, an upgrade, an encounter or a question is recorded:
    /// the event and its options (an option's id, 1 when taken). By default the running match's record.
    std::function<void(const MapEventCfg&, const std::vector<std::pair<std::int32_t, std::int32_t>>&)> track =
        &GamePlay::World::ScriptedMapEvents::TrackOptions;
    /// Where a wheel the player spun to its end is recorded: its wins in result order. By default the
    /// running match's record.
    std::function<void(const std::vector<GamePlay::World::ScriptedMapEvents::WheelWin>&)> trackWheel =
        [](const std::vector<GamePlay::World::ScriptedMapEvents::WheelWin>& wins)
    { GamePlay::World::ScriptedMapEvents::TrackWheel(wins); };

private:
    GamePlay::IMapEventDialogs* next_;
};

}  // namespace Quillmere::UI
