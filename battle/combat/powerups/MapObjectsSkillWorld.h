#pragma once

#include "battle/combat/powerups/SkillWorld.h"

namespace GamePlay
{

/// The skill effects' explosions are the map objects' explosions. Discs and chains are made by the
/// hero's projectiles when they register a fuller world.
class MapObjectsSkillWorld : public ISkillWorld
{
public:
    void SpawnExplosion(Actor& owner, std::int32_t kind, bool mini,
                        dm::engine::fixmath::FloatVector3 at) override;
};

}  // namespace GamePlay
