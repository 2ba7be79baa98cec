#pragma once

#include "engine/fixmath/FixedVector2.h"

#include "battle/entity/StateBase.h"

namespace GamePlay
{

class Player;

/// Walking along the applied frame's move vector; the velocity is replaced every step.
class MoveState final : public StateBase
{
public:
    /// The hero's wade factor, taken on entry.
    Fixed wadeFactor;

    void OnEnter() override;
    void OnUpdate(Fixed dt) override;

    /// The move vector times the move speed; zero when the hero may not walk or is dead. Remembers a
    /// non-zero move as the last move direction while the hero may turn.
    dm::engine::fixmath::FixedVector2 CalculateWalk();
    /// walkSpeed × the slide, slime and accelerated-run factors × the skill rate × 2.
    Fixed GetMoveSpeed() const;
    Player* m_player() const;
};

}  // namespace GamePlay
