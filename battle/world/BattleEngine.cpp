#include "battle/world/BattleEngine.h"

#include "core/storage/LocalStorage.h"
#include "core/time/TimeTool.h"

namespace GamePlay::World
{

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
