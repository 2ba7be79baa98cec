#include "battle/player/IdleState.h"

#include "battle/player/Player.h"

namespace GamePlay
{

Player* IdleState::m_player() const
{
    return dynamic_cast<Player*>(mOwner());
}

}  // namespace GamePlay
