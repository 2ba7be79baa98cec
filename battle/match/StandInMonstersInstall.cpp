#include "battle/match/StandInMonstersInstall.h"

#include "engine/physics/FixedPhysics.h"
#include "engine/physics/PhysicsWorld.h"

#include "core/log/BDebug.h"
#include "core/util/FixedStep.h"

#include "battle/entity/ActorContext.h"
#include "battle/entity/BattleBus.h"
#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/DamageMaths.h"
#include "battle/entity/Property.h"
#include "battle/entity/PropertyType.h"
#include "battle/match/MatchServices.h"
#include "battle/match/StandInMonster.h"
#include "battle/player/PlayerWorld.h"
#include "battle/world/BattleFactories.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"

#include "generated/tables/CfgMgr.h"

#include <vector>

namespace GamePlay::World
{

using dm::engine::fixmath::FloatVector3;

void InstallStandInMonsters(BattleContext& context)
{
    auto& factories = context.Slot<BattleFactories>();
    if (!factories.monster)
    {
        factories.monster = [](GameWorld&, std::int32_t tableID, std::int32_t group, std::int32_t index,
                               FloatVector3 position, bool go, std::int64_t guid) -> std::shared_ptr<Actor>
        {
            auto m = StandInMonster::Make(tableID, group, index, position, go);
            if (m)
            {
                m->guid = guid;
            }
            return m;
        };
    }
    auto& services = context.Slot<MatchServices>();
    // Stand-ins answer for themselves; any other monster goes to what was there before.
    services.monsterMapOf = [before = services.monsterMapOf](const Actor& a) -> const MonsterMapCfg*
    {
        if (const auto* m = dynamic_cast<const StandInMonster*>(&a))
        {
            return m->mapRow;
        }
        return before ? before(a) : nullptr;
    };
}

}  // namespace GamePlay::World
