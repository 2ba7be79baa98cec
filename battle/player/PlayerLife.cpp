/*
 * Carries a hero through taking hits, dying and the status flags that go with them. Most overrides
 * run the Actor version first and then add the hero's own part: match record, state machine,
 * colliders, animation, effects or HUD. Being hit or dying also ends the out-of-fight status,
 * which restarts the health restore timer. Two flags, stealth and the disc swap, are changed again
 * later by callbacks registered with the world; these compare life_ with the value captured at
 * registration before touching the hero.
 */
#include "core/log/BDebug.h"

#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/player/AttackState.h"
#include "battle/player/DeadState.h"
#include "battle/player/MatchRecordMgr.h"
#include "battle/player/Player.h"
#include "battle/player/PlayerActionType.h"
#include "battle/player/PlayerWorld.h"
#include "battle/player/RestoreMgr.h"
#include "battle/player/ResurgenceMgr.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"

#include <array>

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;

namespace
{

constexpr int kSplatAttempts = 3;
const Fixed kSplatSpread = Fixed::FromFloat(1.5f);
const Fixed kSplatHeight = Fixed::FromFloat(0.02f);
const Fixed kSwapReset = Fixed::Half();

// True when a hit must be ignored. Only console builds can refuse one, and only for the local
// hero; Return and ReturnSP get through even then.
bool CheatRefuses(const Player& hero, DamageType type)
{
#if defined(DM_GM_CONSOLE)
    const HeroCheats* cheats = BattleContext::Current().FindSlot<HeroCheats>();
    return cheats != nullptr && cheats->Invincible && BattleExtension::IsMe(&hero) &&
           type != DamageType::Return && type != DamageType::ReturnSP;
#else
    (void)hero;
    (void)type;
    return false;
#endif
}

}  // namespace

// Adds one hit and the value carried by the damage data to the current score, if there is one. The
// float conversion touches the record only.
void Player::Hit(Actor& behiter, DamegeSource source, const DamageData& damage)
{
    Actor::Hit(behiter, source, damage);
    if (matchRecord && matchRecord->GetCurScore())
    {
        auto& record = *matchRecord->GetCurScore();
        record.hits(record.hits() + 1);
        record.damage(record.damage() + damage.value.ToFloat());
    }
}

bool Player::BeHit(DamegeSource source, const DamageData& damage, std::int64_t attackerId)
{
    if (CheatRefuses(*this, damage.type))
    {
        return false;
    }
    // A hit refused by the base leaves the hero's fight status, lunge and rescue of a friend
    // undisturbed, and no OnBeHit is sent.
    if (!Actor::BeHit(source, damage, attackerId))
    {
        return false;
    }
    IsOutOfFight(false);
    BreakLunge(true);
    if (saveFriendMgr)
    {
        saveFriendMgr->BreakSave();
    }
    Send(PlayerActionType::OnBeHit, attackerId, source, damage.type, damage.value);
    return true;
}

void Player::Die(DamegeSource deathType, std::int64_t attacker)
{
    // An unspent DorderDeath leaves the hero at 1 HP instead.
    if (skillMrg != nullptr && skillMrg->LastStand())
    {
        return;
    }
    Actor::Die(deathType, attacker);
    IsOutOfFight(false);
    ActorStateMachine* machine = fsm();
    if (machine == nullptr)
    {
        return;
    }
    std::shared_ptr<DeadState> dead = machine->GetState<DeadState>();
    // The cause and the killer are filled in before EnterState so that they are already set when
    // the state begins. The killer stays null if the attacker's id does not lead to a Player.
    dead->damageType = deathType;
    dead->attacker = dynamic_cast<Player*>(BattleUtil::GetPlayer(attacker));
    machine->EnterState<DeadState>();
}

void Player::GetExploded()
{
    Actor::GetExploded();
    if (IBattleEffects* fx = PlayerEffects::Current())
    {
        fx->PlayPFX(PFXType::Splatter, position(), {}, nullptr, 0.0f);
    }
    if (IPlayerAppear* view = appearance())
    {
        view->SetSquished(true);
    }
    PrintSplatDecalsOnFloor();
}

void Player::PrintSplatDecalsOnFloor()
{
    auto& random = BattleContext::Current().Random();
    auto* physics = PlayerWorld::Physics();
    IBattleEffects* fx = PlayerEffects::Current();
    for (int i = 0; i < kSplatAttempts; ++i)
    {
        // Both draws happen on every attempt, whether a decal is made or not.
        const Fixed a = random.Range(-kSplatSpread, kSplatSpread);
        const Fixed b = random.Range(-kSplatSpread, kSplatSpread);
        // Each offset lies within 1.5 of the hero on its axis: at (10, 4), draws of 1.5 and -0.5
        // give the point (11.5, 3.5). A point inside an obstacle gets no decal and is not
        // replaced, so fewer than three may appear.
        const FixedVector2 point = TS_Position() + FixedVector2{a, b};
        std::array<ColliderHandle, 1> hit{};
        if (physics != nullptr && physics->OverlapPoint(point, PlayerWorld::ObstacleMask(), hit) > 0)
        {
            continue;
        }
        if (fx != nullptr)
        {
            fx->SpawnSplatDecal({point.x.ToFloat(), point.y.ToFloat(), kSplatHeight.ToFloat()},
                                PlayerWorld::MovingFloorAt(*this, point));
        }
    }
}

void Player::DisableActor()
{
    Actor::DisableActor();
    PlayerWorld::SetEnabled(deathCollider, false);
}

void Player::DisableColliders()
{
    Actor::DisableColliders();
    PlayerWorld::SetEnabled(damageCollider, false);
    PlayerWorld::SetEnabled(pickupCollider, false);
}

void Player::OnCastStunBuff()
{
    Actor::OnCastStunBuff();
    // Freeze, an attack or a dash keeps the stun animation from starting, though the base has
    // already handled the buff. OnEndStunBuff clears the flag in every case.
    if (!HasBuff(BuffType::Freeze) && !(fsm() != nullptr && fsm()->InState<AttackState>()) && !IsDashing())
    {
        BattleExtension::SetAnimBool(*this, "IsStunned", true);
    }
}

void Player::OnEndStunBuff()
{
    Actor::OnEndStunBuff();
    BattleExtension::SetAnimBool(*this, "IsStunned", false);
}

void Player::OnCastPushbackBuff()
{
    Actor::OnCastPushbackBuff();
    if (IPlayerAppear* view = appearance())
    {
        view->EmitFootstep(3, 2.0f, true);
    }
}

void Player::SetIsInTussocky(bool v)
{
    status_.inTussocky = v;
    // While the Stealth buff lasts, walking in or out of the grass updates only the flag, so
    // leaving the grass does not reveal the hero.
    if (!HasBuff(BuffType::Stealth))
    {
        IsStealth(v);
    }
}

void Player::DiscoverInTussocky(float delay)
{
    if (!IsInTussocky() && !HasBuff(BuffType::Stealth))
    {
        return;
    }
    IsStealth(false);
    World::GameWorld* world = PlayerWorld::World();
    if (world == nullptr)
    {
        return;
    }
    const std::uint64_t life = life_;
    world->RegisterFrame(Fixed::FromFloat(delay),
                         [this, life]
                         {
                             // Grass and buff are checked again because either may have ended
                             // during the delay; hiding the hero without one of them would be
                             // wrong.
                             if (life == life_ && (IsInTussocky() || HasBuff(BuffType::Stealth)))
                             {
                                 IsStealth(true);
                             }
                         });
}

void Player::IsOutOfFight(bool v)
{
    status_.outOfFight = v;
    if (!v)
    {
        status_.outOfFightTimer = Fixed::Zero();
    }
    // The health restore timer restarts on either value, whereas the out-of-fight timer is cleared
    // only on false.
    if (restoreMgr)
    {
        restoreMgr->hp_return_timer = Fixed::Zero();
    }
}

void Player::IsShielded(bool v)
{
    if (IPlayerAppear* view = appearance())
    {
        view->SetShield(v);
    }
    Actor::IsShielded(v);
    // Read after the base call, so the HUD gets the absorb amount as it stands once the shield has
    // changed.
    SetShieldHUDActive(v, static_cast<float>(shieldAbsorbDamage().ToInt()));
}

void Player::shieldAbsorbDamage(Fixed v)
{
    Actor::shieldAbsorbDamage(v);
    const Fixed total = ShieldTotalAbsorbDamage;
    // With 30 left of 120 the progress is 0.25. A total of zero gives 0 and avoids the division.
    RefreshShieldHUD(total > Fixed::Zero() ? (v / total).ToFloat() : 0.0f, v.ToFloat());
    if (IBattleEffects* fx = PlayerEffects::Current())
    {
        fx->PlayPFX(PFXType::ShieldPop, position(), {}, nullptr, 0.0f);
    }
}

void Player::HasJustSwappedDiscs(bool v)
{
    // Setting the same value again returns here, so a repeated true does not register a second
    // reset or postpone the pending one.
    if (v == status_.justSwappedDiscs)
    {
        return;
    }
    status_.justSwappedDiscs = v;
    World::GameWorld* world = PlayerWorld::World();
    if (v && world != nullptr)
    {
        const std::uint64_t life = life_;
        world->RegisterFrame(kSwapReset,
                             [this, life]
                             {
                                 if (life == life_)
                                 {
                                     HasJustSwappedDiscs(false);
                                 }
                             });
    }
}

void Player::IsAccelerating(bool v)
{
    status_.accelerating = v;
    if (restoreMgr)
    {
        // Skill point return is paused for as long as the hero accelerates.
        restoreMgr->sp_return_pause = v;
    }
    BDebug::Log(std::string("设置加速状态: ") + (v ? "True" : "False"));
}

}  // namespace GamePlay
