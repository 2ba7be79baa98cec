#pragma once

#include "battle/entity/StateBase.h"

namespace GamePlay
{

class Player;

/// Standing: no phases of its own; it may be left for any state.
class IdleState final : public StateBase
{
public:
    Player* m_player() const;
};

}  // namespace GamePlay
