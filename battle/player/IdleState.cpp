/*
 * Narrows the state's owner to a hero through ToPlayer.
 */
#include "battle/player/IdleState.h"

#include "battle/player/Player.h"

namespace GamePlay
{

Player* IdleState::m_player() const
{
    return ToPlayer(mOwner());
}

}  // namespace GamePlay
