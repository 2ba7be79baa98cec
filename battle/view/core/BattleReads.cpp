/*
 * Looks up the session, clock and cells in the current context's slots, and reaches the world and
 * the levels through their own static accessors only after a check, so callers must be ready for
 * null.
 */
#include "battle/view/core/BattleReads.h"

#include "battle/entity/BattleContext.h"
#include "battle/level/CellManager.h"
#include "battle/level/LevelManager.h"
#include "battle/world/BattleManager.h"
#include "battle/world/TimeKeeper.h"

namespace GamePlay::BattleReads
{

::BattleManager* Session()
{
    return BattleContext::Current().FindSlot<::BattleManager>();
}

World::GameWorld* CurrentWorld()
{
    // world() reads the session the battle made: only asked when there is one.
    return Session() != nullptr ? ::BattleManager::world() : nullptr;
}

::TimeKeeper* Clock()
{
    return BattleContext::Current().FindSlot<::TimeKeeper>();
}

LevelManager* Levels()
{
    // Bound() is tested first, so Instance() is not called without a bound context.
    return BattleContext::Bound() != nullptr ? LevelManager::Instance() : nullptr;
}

CellManager* Cells()
{
    return BattleContext::Current().FindSlot<CellManager>();
}

}  // namespace GamePlay::BattleReads
