#include "battle/ai/MonsterDamageCollider.h"

#include "core/util/Chance.h"

#include "battle/ai/Monster.h"
#include "battle/ai/MonsterServices.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/DamageMaths.h"
#include "battle/player/MatchRecordMgr.h"
#include "battle/player/Player.h"
#include "battle/player/PlayerActionType.h"
#include "battle/player/PlayerViews.h"
#include "battle/player/PlayerWorld.h"

#include "generated/tables/ConstCfg.h"

#include <string_view>

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;

namespace
{

dm::engine::fixmath::FloatVector3 Scene(FixedVector2 p)
{
    return {p.x.ToFloat(), p.y.ToFloat(), 0.0f};
}

// The flinch of a small monster: a Stiff buff for the game's hit recovery time.
void Flinch(Monster& monster, Actor* caster)
{
    if (monster.monsterType() != MonsterType::Little)
    {
        return;
    }
    BattleExtension::AddBuff(monster, BuffType::Stiff, Fixed::FromFloat(ConstCfg::hitRecoverTime()), caster,
                             0, BuffParam{});
}

}  // namespace

Actor* MonsterDamageCollider::ColliderOwner() const
{
    return _monster;
}

FixedVector2 MonsterDamageCollider::ColliderPosition() const
{
    return _monster != nullptr ? _monster->TS_Position() : FixedVector2{};
}

void MonsterDamageCollider::OnTriggerEnter2D(ColliderHandle other)
{
    Monster* monster = _monster;
    if (monster == nullptr || !monster->canBeHit() || monster->deflectedColliders.contains(other))
    {
        return;
    }
    const FixedVector2 direction = PlayerWorld::PositionOf(other) - monster->TS_Position();
    hit.reset();
    if (auto* physics = PlayerWorld::Physics())
    {
        hit = physics->Raycast(monster->TS_Position(), direction.Normalized(), direction.Magnitude(),
                               PlayerWorld::ObstacleMask());
    }
    if (hit)
    {
        return;
    }
    if (PlayerWorld::LayerOf(other) == PlayerWorld::Layers().projectile)
    {
        OnProjectileTrigger(other, direction);
        return;
    }
    if (PlayerWorld::CompareTag(other, "MeleeCollider"))
    {
        OnMeleeTrigger(other, direction);
        return;
    }
    for (const std::string_view tag : {"Explosion", "ExplosionFire", "ExplosionFreeze", "ExplosionToxic"})
    {
        if (PlayerWorld::CompareTag(other, tag))
        {
            auto* explosion = dynamic_cast<IExplosion*>(PlayerWorld::BehaviourOf(other));
            if (Actor* owner = explosion != nullptr ? explosion->m_owner() : nullptr)
            {
                owner->Send(PlayerActionType::OnExplosionHit, static_cast<Entity*>(monster));
            }
            return;
        }
    }
}

void MonsterDamageCollider::OnProjectileTrigger(ColliderHandle collider, Vec2 direction)
{
    Monster* monster = _monster;
    const auto& discOf = MonsterServices::Current().discOf;
    IDiscContact* disc = discOf ? discOf(collider) : nullptr;
    Actor* owner = disc != nullptr ? disc->owner() : nullptr;
    if (monster == nullptr || owner == nullptr || owner == monster || !disc->colliderEnabled() ||
        !BattleExtension::AreOpponents(monster, owner))
    {
        return;
    }
    DamageType type = DamageType::DefaultDamage;
    const Fixed damage = CalculateThrowDamage(*disc, type);
    Flinch(*monster, owner);
    DamageMaths::TakeDamage(*monster, damage, type, DamegeSource::disc, owner->guid, false);
    Feedback(owner, direction, "THROW", damage);
}

Fixed MonsterDamageCollider::CalculateThrowDamage(IDiscContact& disc, DamageType& damageType)
{
    Monster* monster = _monster;
    Actor* owner = disc.owner();
    Fixed damage;
    damageType = DamageType::DefaultDamage;
    if (monster != nullptr && owner != nullptr && disc.kind() == IDiscContact::Kind::PlayerDisc)
    {
        damage = DamageMaths::CalculateThrowDamage(disc.HitOf(), *monster, damageType);
        const Fixed p = owner->skill_seckillProbability;
        if (p > Fixed::Zero() && monster->monsterType() == MonsterType::Little &&
            Chance::PercentageTrue(p, BattleContext::Current().Random()))
        {
            damage = monster->HP();
        }
        if (owner->property)
        {
            owner->ultimateSP(owner->ultimateSP() + owner->property->ultimateSpRecovery());
        }
    }
    else if (owner != nullptr && disc.kind() == IDiscContact::Kind::SimpleDisc)
    {
        damage = (owner->property ? owner->property->throwDamage() : Fixed::Zero()) * disc.damageRate();
        auto* hero = dynamic_cast<Player*>(owner);
        if (hero != nullptr && hero->matchRecord)
        {
            if (const auto record = hero->matchRecord->GetCurScore())
            {
                record->ultimate_damage(record->ultimate_damage() + damage.ToFloat());
            }
        }
    }
    disc.CountHit();
    return damage;
}

void MonsterDamageCollider::OnMeleeTrigger(ColliderHandle collider, Vec2 direction)
{
    Monster* monster = _monster;
    auto* attacker = dynamic_cast<Player*>(PlayerWorld::ActorOf(collider));
    if (monster == nullptr || attacker == nullptr || !attacker->isAlive())
    {
        return;
    }
    Flinch(*monster, attacker);
    entries_.clear();
    Fixed total;
    Fixed strikes;
    Fixed tick;
    if (attacker->skillMrg != nullptr && attacker->skillMrg->MultipleMelee(strikes, tick))
    {
        for (int i = 0; i < kMaxStrikes && Fixed::FromInt(i) < strikes; ++i)
        {
            DamageType type = DamageType::DefaultDamage;
            const Fixed damage = DamageMaths::CalculateMeleeDamage(*attacker, *monster, type);
            total += Fixed::FromInt(damage.ToInt());
            entries_.push_back({DamageType::MultipleMelee, damage, type == DamageType::FreezeDamage});
        }
        DamageMaths::TakeDamage(*monster, entries_, DamegeSource::melee, attacker->guid);
    }
    else
    {
        DamageType type = DamageType::DefaultDamage;
        const Fixed damage = DamageMaths::CalculateMeleeDamage(*attacker, *monster, type);
        entries_.push_back({type, damage, type == DamageType::FreezeDamage});
        DamageMaths::TakeDamage(*monster, entries_, DamegeSource::melee, attacker->guid);
        total = damage;
    }
    if (attacker->property)
    {
        attacker->ultimateSP(attacker->ultimateSP() + attacker->property->ultimateSpRecovery());
    }
    Feedback(attacker, direction, "MELEE", total);
}

void MonsterDamageCollider::Feedback(Actor* attacker, Vec2 direction, std::string_view hitType, Fixed damage)
{
    Monster* monster = _monster;
    if (monster == nullptr)
    {
        return;
    }
    BattleUtil::ActorBeHitEffect(monster, {-direction.x.ToFloat(), -direction.y.ToFloat()});
    IBattleEffects* fx = PlayerEffects::Current();
    if (fx != nullptr)
    {
        fx->Play3DSound(kHitSound, *monster);
    }
    BattleUtil::PlayVFXHit(direction, Scene(monster->TS_Position()), 100.0f);
    if (fx != nullptr)
    {
        fx->TrackDamage(*monster, attacker, hitType, damage);
    }
}

}  // namespace GamePlay
