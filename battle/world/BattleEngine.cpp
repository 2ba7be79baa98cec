#include "battle/world/BattleEngine.h"

#include "core/time/TimeTool.h"

namespace GamePlay::World
{

std::int64_t BattleEngine::ServerMillisec() const
{
    return serverClock ? serverClock() : Drakmoor2::Tools::TimeTool::ServerMillisec();
}

}  // namespace GamePlay::World
