/*
 * Runs the hero's stamina and health over time, once per simulation step while the battle is in
 * play and the hero lives. Accelerating drains SP first, then health and SP are restored within
 * the same step, and each part pushes its result to the HUD.
 */
#include "battle/player/RestoreMgr.h"

#include "battle/entity/BattleDefine.h"
#include "battle/player/InputMgr.h"
#include "battle/player/Player.h"
#include "battle/world/BattleManager.h"

#include "generated/tables/ConstCfg.h"

namespace GamePlay
{

// The hero; inside a hero component "Player" names the component's own lookup.
using Hero = ::GamePlay::Player;

using dm::engine::fixmath::Fixed;

namespace
{

// The part above the whole number below: 2.75 gives 0.75 and 3 gives 0, so a bar fed with this
// shows progress within the current point.
float FractionOf(Fixed v)
{
    return (v - Floor(v)).ToFloat();
}

}  // namespace

// The cast is unchecked, so the component must sit on a Hero; a null owner stays null.
Hero* RestoreMgr::hero() const
{
    return static_cast<Hero*>(m_player_);
}

void RestoreMgr::OnSimulate(Fixed dt)
{
    Hero* player = hero();
    if (!BattleManager::instance()->IsState(BattleState::Playing) || player == nullptr || !player->isAlive())
    {
        return;
    }
    ConsumeSP(dt);
    ReturnHP(dt);
    ReturnSP(dt);
}

void RestoreMgr::ConsumeSP(Fixed dt)
{
    Hero* player = hero();
    if (player == nullptr || !player->IsAccelerating())
    {
        return;
    }
    if (player->SP() > Fixed::Zero())
    {
        // The drain is a rate scaled by the step: 1 SP per 0.5 s is 2 per second, or 0.1 over a
        // 0.05 s step. A duration of zero or less drains nothing.
        const float duration = ConstCfg::spConsumeDuration();
        const float rate = duration > 0.0f ? ConstCfg::spConsumeValue() / duration : 0.0f;
        const Fixed c = Fixed::FromFloat(rate) * dt;
        sp_consume_timer = c;
        // Never below zero: a negative SP would show a wrong fraction on the head bar.
        player->SP(Max(Fixed::Zero(), player->SP() - Max(c, Fixed::Zero())));
        // Running dry ends the acceleration and blocks the held dash input as well.
        if (player->SP() <= Fixed::Zero())
        {
            player->IsAccelerating(false);
            if (player->playerInput)
            {
                player->playerInput->dashHeldIsBlocked = true;
            }
        }
    }
    player->SyncSpHUDProgress(FractionOf(player->SP()));
}

// Healing has two stages: a wait until the hero counts as out of the fight, then a heal each time
// hp_return_timer passes its interval. The early returns leave both timers where they stand.
void RestoreMgr::ReturnHP(Fixed dt)
{
    Hero* player = hero();
    if (player == nullptr)
    {
        return;
    }
    if (BattleDefine::IsPVE() && BattleDefine::match() != MatchDefinition::HeroTrial)
    {
        return;
    }
    if (player->HP() >= player->HpLimit() || player->HasBuff(BuffType::OnFire) ||
        player->HasBuff(BuffType::Freeze))
    {
        return;
    }
    if (!player->IsOutOfFight())
    {
        player->outOfFightTimer(player->outOfFightTimer() + dt);
        if (player->property && player->outOfFightTimer() >= player->property->outOfFightSpeed())
        {
            player->IsOutOfFight(true);
            player->outOfFightTimer(Fixed::Zero());
        }
    }
    // Not an else: the step that completes the wait already counts towards the first heal.
    if (player->IsOutOfFight())
    {
        hp_return_timer += dt;
        if (hp_return_timer > Fixed::FromFloat(ConstCfg::bloodReturnTime()))
        {
            const Fixed ratio = player->property ? player->property->hpRecovery() : Fixed::Zero();
            // Capped at the missing health: a limit of 200 at ratio 0.1 offers 20, but at 190 HP
            // only 10 is given.
            const Fixed heal = Min(player->HpLimit() * ratio, player->HpLimit() - player->HP());
            if (ActorContext* context = Actor::Context(); context != nullptr && context->services != nullptr)
            {
                context->services->ReturnBlood(*player, heal, 0);
            }
            hp_return_timer = Fixed::Zero();
        }
    }
    player->RefreshHpHUD();
}

void RestoreMgr::ReturnSP(Fixed dt)
{
    Hero* player = hero();
    if (player == nullptr || player->SP() >= player->SpLimit())
    {
        return;
    }
    Fixed g;
    // A duration of 0 or less in the statistics regains nothing rather than dividing by it.
    if (!sp_return_pause && player->property && player->property->spRecoveryDuration() > Fixed::Zero())
    {
        // Regaining 1 SP per 2 s gives 0.025 for a 0.05 s step.
        g = player->property->spRecoveryValue() / player->property->spRecoveryDuration() * dt;
    }
    sp_return_timer = g;
    // The gain is cut to the remaining room, so SP ends exactly at the limit.
    player->SP(player->SP() + Min(g, player->SpLimit() - player->SP()));
    player->SyncSpHUDProgress(FractionOf(player->SP()));
}

}  // namespace GamePlay
