#pragma once

#include "engine/fixmath/FloatVector2.h"
#include "engine/nav/Path.h"

#include "battle/entity/InputData.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace GamePlay
{
class Actor;
class BattleContext;
class Player;
}  // namespace GamePlay

namespace GamePlay::World
{

/// Plays the local hero of a PvE battle nobody plays (the command line's runs): it walks to the nearest
/// living monster and strikes it while in reach; with none left it walks to a usable map event, then to
/// the open exit door. It walks the level's path-finding graph (straight on where there is none) and
/// plans again every `replanFrames` steps or when its goal changes. It draws nothing, so a battle under
/// it replays exactly.
class PveAutopilot
{
public:
    static constexpr std::int32_t kReplanFrames = 10;
    /// A waypoint this close counts as reached.
    static constexpr float kWaypointReach = 0.35f;

    /// Feeds the hero through the battle's scripted input from the next step on.
    void Attach(BattleContext& context, std::int64_t heroGuid);

    /// The input of one step for the hero.
    std::optional<InputData> Frame(std::int32_t frame, Player& hero);

    /// What it went for last (for logs and tests): 0 nothing, 1 a monster, 2 a map event, 3 the door.
    std::int32_t goalKind() const { return goalKind_; }

private:
    struct Goal
    {
        std::int32_t kind = 0;
        dm::engine::fixmath::FloatVector2 at{};
        float reach = 0.0f;
        const void* id = nullptr;
    };
    Goal Choose(const Actor& hero) const;
    dm::engine::fixmath::FloatVector2 Steer(dm::engine::fixmath::FloatVector2 from, const Goal& goal,
                                            std::int32_t frame);

    dm::engine::nav::Path path_;
    std::size_t next_ = 0;
    const void* pathGoal_ = nullptr;
    std::int32_t plannedAt_ = -1000;
    std::int32_t goalKind_ = 0;
};

}  // namespace GamePlay::World
