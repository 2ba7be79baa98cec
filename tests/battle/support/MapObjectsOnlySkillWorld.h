#pragma once

#include "battle/entity/BattleContext.h"
#include "battle/match/MapObjectsSkillWorld.h"

namespace GamePlay::Testing
{

/// The map objects' part of the skill world alone (explosions, areas, amulet rings): an arena without the
/// heroes' projectiles makes no discs, chains, bullets or clones.
class MapObjectsOnlySkillWorld : public MapObjectsSkillWorld
{
public:
    ISkillDisc* SpawnDisc(const DiscSpawn&) override { return nullptr; }
    ISkillDisc* SpawnChain(Actor&, std::int32_t, dm::engine::fixmath::FixedVector2, std::int32_t,
                           dm::engine::fixmath::FloatVector3) override
    {
        return nullptr;
    }
    void StartChain(ISkillDisc&) override {}
    void TrackCastSkill(Actor&, PowerupType) override {}
    void SpawnSimpleDisc(const SimpleDiscSpawn&) override {}
    void SpawnBullet(const BulletSpawn&) override {}
    ISkillProjectile* AsProjectile(Entity*) override { return nullptr; }
    Doppelganger* SpawnDoppelganger(Actor&, dm::engine::fixmath::FloatVector3,
                                    dm::engine::fixmath::FixedQuaternion) override
    {
        return nullptr;
    }
};

/// That world registered for the skill effects, unless one is already there.
inline void InstallMapObjectsSkillWorld(BattleContext& context)
{
    SkillWorldSlot& skills = context.Slot<SkillWorldSlot>();
    if (skills.world == nullptr)
    {
        skills.world = &context.Slot<MapObjectsOnlySkillWorld>();
    }
}

}  // namespace GamePlay::Testing
