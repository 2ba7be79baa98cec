/*
 * Makes the battle context's own MapObjectsSkillWorld the skill world when none is set yet; a
 * world registered earlier stays, and a second call changes nothing.
 */
#include "battle/match/MapObjectsSkillWorldInstall.h"

#include "core/log/BDebug.h"

#include "battle/entity/BattleContext.h"
#include "battle/match/MapObjectsSkillWorld.h"
#include "battle/objects/AmuletBall.h"
#include "battle/objects/Area.h"
#include "battle/objects/AreaData.h"
#include "battle/objects/AreaKinds.h"
#include "battle/objects/Explosion.h"

#include <memory>
#include <utility>

namespace GamePlay
{

void InstallMapObjectsSkillWorld(BattleContext& context)
{
    SkillWorldSlot& skills = context.Slot<SkillWorldSlot>();
    if (skills.world == nullptr)
    {
        skills.world = &context.Slot<MapObjectsSkillWorld>();
    }
}

}  // namespace GamePlay
