#pragma once

#include "battle/combat/powerups/SkillWorld.h"
#include "battle/match/MapObjectsSkillWorld.h"
#include "battle/player/DiscEffects.h"

#include <cstdint>
#include <map>
#include <memory>

namespace GamePlay
{

class BattleContext;
class ProjectileBase;

/// The skill effects' world of a real battle: the map objects' explosions, areas and rings, and the
/// hero's projectiles from the battle's pool (volley discs, chains, the pot shot's simple discs, the
/// clones' bullets) and the clones themselves. A context slot.
class MatchSkillWorld : public MapObjectsSkillWorld
{
public:
    MatchSkillWorld();
    ~MatchSkillWorld() override;

    ISkillDisc* SpawnDisc(const DiscSpawn& spawn) override;
    ISkillDisc* SpawnChain(Actor& owner, std::int32_t jumps, dm::engine::fixmath::FixedVector2 direction,
                           std::int32_t equipmentID, dm::engine::fixmath::FloatVector3 at) override;
    void StartChain(ISkillDisc& chain) override;
    void SpawnSimpleDisc(const SimpleDiscSpawn& spawn) override;
    void SpawnBullet(const BulletSpawn& spawn) override;
    ISkillProjectile* AsProjectile(Entity* entity) override;
    /// Handed on to the battle's effects, which track it for the local hero.
    void TrackCastSkill(Actor& hero, PowerupType kind) override;
    Doppelganger* SpawnDoppelganger(Actor& owner, dm::engine::fixmath::FloatVector3 at,
                                    dm::engine::fixmath::FixedQuaternion rotation) override;

    /// The skill effects' view of a projectile (one per projectile, kept while the battle lasts).
    ISkillDisc& DiscOf(ProjectileBase& projectile);

private:
    class DiscView;
    class ProjectileView;
    std::map<const ProjectileBase*, std::unique_ptr<DiscView>> discs_;
    std::map<const ProjectileBase*, std::unique_ptr<ProjectileView>> projectiles_;
};

/// The hero's disc effects of a real battle: volleys, bursts, explosions and chain links through the
/// skill effects and the battle's skill world. A context slot.
class MatchDiscEffects : public IDiscEffects
{
public:
    void MultiDisc(::PlayerDisc& disc) override;
    void MultiDiscBurst(::PlayerDisc& disc, Actor& target) override;
    void DiscExplosion(::PlayerDisc& disc) override;
    void SpawnChain(Actor& owner, Actor& struck, std::int32_t link, std::int32_t equipmentID) override;
};

}  // namespace GamePlay
