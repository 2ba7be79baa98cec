#pragma once

#include "battle/combat/powerups/SkillWorld.h"

#include <cstdint>
#include <map>

namespace GamePlay
{

class AmuletBallGroup;
class BattleContext;

/// The skill effects' explosions, areas and amulet rings are the map objects'. Discs and chains are
/// made by the hero's projectiles when they register a fuller world.
class MapObjectsSkillWorld : public ISkillWorld
{
public:
    void SpawnExplosion(Actor& owner, std::int32_t kind, bool mini,
                        dm::engine::fixmath::FloatVector3 at) override;
    void PlaceArea(const AreaPlacement& placement) override;
    std::int32_t CreateRing(const AmuletRing& ring) override;
    void RecycleRing(std::int32_t handle) override;

private:
    // Map-object entities stay allocated until the battle ends, so a ring that already went is found
    // disposed (and disposing it again does nothing).
    std::map<std::int32_t, AmuletBallGroup*> rings_;
    std::int32_t nextRing_ = 1;
};

}  // namespace GamePlay
