/*
 * Puts the match's map objects in place for one battle. The general install runs first, then the
 * match's own parts, held together in one context slot, are linked into the match, map object and
 * bot services by plain pointers.
 */
#include "battle/match/MatchMapObjectsInstall.h"

#include "core/log/BDebug.h"

#include "battle/ai/AIModifierMgr.h"
#include "battle/ai/BotServices.h"
#include "battle/ai/BotsInstall.h"
#include "battle/ai/PlayerAI.h"
#include "battle/entity/BattleContext.h"
#include "battle/level/LevelObjects.h"
#include "battle/match/MatchMapObjects.h"
#include "battle/match/MatchRunner.h"
#include "battle/match/RuleBases.h"
#include "battle/objects/Collectable.h"
#include "battle/objects/MapEventSystem.h"
#include "battle/objects/MapObjectsInstall.h"
#include "battle/objects/ObjectTemplates.h"
#include "battle/player/Player.h"
#include "battle/player/ProjectileBase.h"
#include "battle/world/BattleFactories.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/PlayerControl.h"

#include "generated/tables/CfgMgr.h"

namespace GamePlay::World
{

void InstallMatchMapObjects(BattleContext& context, const std::filesystem::path& levelFolder)
{
    InstallMapObjects(context);
    // The templates sit in a folder beside the level folder: data/levels leads to
    // data/objects/MapObjects.json. A trailing separator would make parent_path return the level
    // folder itself.
    ObjectTemplates::Current().path = (levelFolder.parent_path() / "objects" / "MapObjects.json").string();
    // The services below point into this slot, so it has to live as long as they are used.
    MatchMapObjects& parts = context.Slot<MatchMapObjects>();
    context.Slot<MatchServices>().collectables = &parts.collectables;
    MapObjectServices& services = context.Slot<MapObjectServices>();
    services.heroes = &parts.heroes;
    services.dialogs = &parts.dialogs;
    services.projectileOwner = &ProjectileBase::ThrowerOf;
    auto& bots = context.Slot<BotServices>();
    bots.expPickups = MatchExpPickups;
    bots.plantTilt = MatchPlantTilt;
}

}  // namespace GamePlay::World
