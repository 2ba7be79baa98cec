#include "battle/match/MatchSkillWorldInstall.h"

#include "core/log/BDebug.h"

#include "battle/combat/CombatMath.h"
#include "battle/combat/powerups/SkillEffect.h"
#include "battle/entity/BattleContext.h"
#include "battle/match/DoppelgangerEntity.h"
#include "battle/match/MatchSkillWorld.h"
#include "battle/player/Bullet.h"
#include "battle/player/Chain.h"
#include "battle/player/Player.h"
#include "battle/player/PlayerDisc.h"
#include "battle/player/PlayerViews.h"
#include "battle/player/ProjectilePool.h"
#include "battle/player/SimpleDisc.h"
#include "battle/world/BattleManager.h"
#include "battle/world/EntityControl.h"
#include "battle/world/GameWorld.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace GamePlay
{

void InstallMatchSkillWorld(BattleContext& context)
{
    context.Slot<SkillWorldSlot>().world = &context.Slot<MatchSkillWorld>();
    context.Slot<DiscEffectsSlot>().effects = &context.Slot<MatchDiscEffects>();
}

}  // namespace GamePlay
