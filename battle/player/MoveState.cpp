/*
 * Turns the hero's current move input into a velocity, on entry and again on every update.
 * CalculateWalk decides whether the input may turn or move the hero, and GetMoveSpeed scales it by
 * the buffs and rates in force at that moment. A missing owner or property yields no movement.
 */
#include "battle/player/MoveState.h"

#include "core/util/VectorExt.h"

#include "battle/entity/BattleExtension.h"
#include "battle/player/Player.h"

#include "generated/tables/ConstCfg.h"

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;

Player* MoveState::m_player() const
{
    return ToPlayer(mOwner());
}

void MoveState::OnEnter()
{
    StateBase::OnEnter();
    Player* player = m_player();
    if (player == nullptr)
    {
        return;
    }
    // Read once per entry, so a change during the walk takes effect only when the state is entered
    // again.
    wadeFactor = player->property ? player->property->wadeFactor() : Fixed::One();
    // Entering the walk ends a freeze or stun still on the hero.
    BattleExtension::RemoveBuff(*player, BuffType::Freeze);
    BattleExtension::RemoveBuff(*player, BuffType::Stun);
    player->velocity = VectorExt::AddForce(CalculateWalk(), VectorExt::ForceMode::Force, 1.0f);
}

void MoveState::OnUpdate(Fixed dt)
{
    StateBase::OnUpdate(dt);
    if (Actor* owner = mOwner())
    {
        owner->velocity = VectorExt::AddForce(CalculateWalk(), VectorExt::ForceMode::Force, 1.0f);
    }
}

FixedVector2 MoveState::CalculateWalk()
{
    Actor* owner = mOwner();
    if (owner == nullptr)
    {
        return {};
    }
    // The length is the root of the squared length's sum, positive exactly when that sum is: the same
    // test without the root.
    if (owner->canRotate() && owner->inputMove.SqrMagnitude() > Fixed::Zero())
    {
        owner->last_inputMove = owner->inputMove;
    }
    // Turning and walking are gated separately: a hero who may turn but not walk still updates its
    // last direction while standing still.
    if (owner->canWalk() && owner->isAlive())
    {
        return owner->inputMove * GetMoveSpeed();
    }
    return {};
}

Fixed MoveState::GetMoveSpeed() const
{
    Player* player = m_player();
    if (player == nullptr || !player->property)
    {
        return Fixed::Zero();
    }
    // The factors multiply: a walk speed of 3 on a slide with wade factor 0.5 and skill rate 1
    // gives 3 × 0.5 × 1 × 2 = 3.
    Fixed s = player->property->walkSpeed();
    if (player->HasBuff(BuffType::Slide))
    {
        s = s * wadeFactor;
    }
    if (player->HasBuff(BuffType::Slime))
    {
        s = s * player->property->slimedFactor();
    }
    if (player->IsAccelerating())
    {
        s = s * Fixed::FromFloat(ConstCfg::acceleratingMoveRato());
    }
    s = s * player->skill_MoveSpeedRate;
    return s * Fixed::FromInt(2);
}

}  // namespace GamePlay
