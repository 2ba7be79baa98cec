/*
 * Turns a skill effect's numeric explosion kind into a map-object explosion type and spawns it for
 * the owner.
 */
#include "battle/combat/powerups/MapObjectsSkillWorld.h"

#include "battle/level/objects/Explosion.h"

namespace GamePlay
{

void MapObjectsSkillWorld::SpawnExplosion(Actor& owner, std::int32_t kind, bool mini,
                                          dm::engine::fixmath::FloatVector3 at)
{
    // Only 0 to 3 are cast; a kind of 7 or -1 becomes Normal.
    const ExplosionType type =
        kind >= 0 && kind <= 3 ? static_cast<ExplosionType>(kind) : ExplosionType::Normal;
    Explosion::Spawn(owner, type, mini, at);
}

}  // namespace GamePlay
