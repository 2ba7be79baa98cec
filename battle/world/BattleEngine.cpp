/*
 * Fallbacks for a host that leaves engine entries empty: the clock and the options each prefer the
 * host's callback and otherwise use the process's own source.
 */
#include "battle/world/BattleEngine.h"

#include "core/pools/SceneWorld.h"
#include "core/storage/LocalStorage.h"
#include "core/time/TimeTool.h"
#include "core/util/GameObjectPool.h"

namespace GamePlay::World
{

void IBattleSessionHost::DestroyPooledObjects()
{
    // Without a bound scene world there is no pool to tear down.
    if (Quillmere::Core::SceneWorld::TryGet() != nullptr)
    {
        GameObjectPool::DestroyAll();
    }
}

std::int64_t BattleEngine::ServerMillisec() const
{
    return serverClock ? serverClock() : Drakmoor2::Tools::TimeTool::ServerMillisec();
}

Role::GameOptions BattleEngine::PlayerOptions() const
{
    if (playerOptions)
    {
        return playerOptions();
    }
    using Quillmere::Tools::LocalStorage;
    return LocalStorage::ReadTable<Role::GameOptions>(LocalStorage::SETTING_TB).value_or(Role::GameOptions{});
}

}  // namespace GamePlay::World
