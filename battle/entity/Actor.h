#pragma once

#include "engine/physics/FixedPhysics.h"

#include "battle/entity/ActorContext.h"
#include "battle/entity/ActorStateMachine.h"
#include "battle/entity/BuffParam.h"
#include "battle/entity/BuffType.h"
#include "battle/entity/ColliderSet.h"
#include "battle/entity/CooldownMgr.h"
#include "battle/entity/DamageDefine.h"
#include "battle/entity/Entity.h"
#include "battle/entity/IHeroParts.h"
#include "battle/entity/ISkillMgr.h"
#include "battle/entity/MatchDefinition.h"
#include "battle/entity/Property.h"
#include "battle/entity/TimerMgr.h"

#include <array>
#include <memory>
#include <set>
#include <vector>

namespace GamePlay
{

class Player;

struct DamageData
{
    DamageType type = DamageType::None;
    dm::engine::fixmath::Fixed value;
    bool isFreez = false;
};

enum class StateType : std::int32_t
{
    None = 0,
    Spawn = 1,
    Falling = 2,
};

/// An actor's buffs; the buff manager of the combat code answers.
class IBuffQuery
{
public:
    virtual ~IBuffQuery() = default;
    virtual bool HasBuff(BuffType type) const = 0;
    virtual void RemoveBuff(BuffType type) = 0;
    virtual IBuff* GetBuff(BuffType) const { return nullptr; }
    /// The buff it added or refreshed; null when it rejects the type. Overlay 0 gives an existing buff
    /// the new duration instead of extending it.
    virtual IBuff* AddBuff(BuffType, dm::engine::fixmath::Fixed /*duration*/, Actor* /*caster*/,
                           int /*overlay*/, BuffParam /*data*/)
    {
        return nullptr;
    }
    /// Ends and removes every buff (death, a hero's reset).
    virtual void ClearBuffs() {}
    /// Folds the buffs into the world hash.
    virtual void FoldState(StateHasher& /*hasher*/) const {}
};

/// What kind of fighter an actor is: heroes and monsters weigh by their statistics, others weigh 1.
enum class ActorKind : std::int32_t
{
    Other = 0,
    Hero = 1,
    Monster = 2,
};

// Skill modifiers: name, initial value in whole units.
// clang-format off
#define DM_ACTOR_SKILL_MODIFIERS(X)            \
    X(skill_dropHighestProbability, 0)         \
    X(skill_MoveSpeedRate, 1)                  \
    X(skill_jumpDamageUpRatio, 1)              \
    X(skill_ExtraDisc_ThrowDamage_Subtract, 0) \
    X(skill_ultimateNextDamageRatio, 0)        \
    X(skill_freezeDamageUpRatio, 0)            \
    X(skill_outOfFightCriticalRatio, 0)        \
    X(skill_damageDeepenRatio, 0)              \
    X(skill_discBounceDamageRatio, 0)          \
    X(skill_discMultiDamageRatio, 0)           \
    X(skill_discHitCountRatio, 0)              \
    X(skill_discBounceLimte, 0)                \
    X(skill_discThroughActorDamageRatio, 0)    \
    X(skill_discModelThrowDruationTime, 0)     \
    X(skill_discModelDamageUpRatio, 0)         \
    X(skill_RevengeDamageUpRatio, 0)           \
    X(skill_RevengeBeHitUpRatio, 0)            \
    X(skill_MaxSPDamageUpRatio, 1)             \
    X(skill_subtract_FireDamageRatio, 0)       \
    X(skill_subtract_FreezeTimeRatio, 0)       \
    X(skill_MultiCount, 0)                     \
    X(skill_forwardParallelMulti, 0)           \
    X(skill_forwardOrderMulti, 0)              \
    X(skill_backParallelMulti, 0)              \
    X(skill_crossParallelMulti, 0)             \
    X(skill_obliqueParallelMulti, 0)           \
    X(skill_HitMultiMarblesCountLimit, 0)      \
    X(skill_HitMultiMarblesRange, 0)           \
    X(skill_FireDamage, 0)                     \
    X(skill_FireBuffDuration, 0)               \
    X(skill_FireBuffInterval, 0)               \
    X(skill_FreezeDuration, 0)                 \
    X(skill_ControlledRadius, 0)               \
    X(skill_ToxicDamage, 0)                    \
    X(skill_ToxicBuffDuration, 0)              \
    X(skill_ToxicBuffInterval, 0)              \
    X(skill_ToxicOverlayTier, 0)               \
    X(skill_ToxicLimite, 0)                    \
    X(skill_ToxicPathDuration, 0)              \
    X(skill_ToxicPathDamage, 0)                \
    X(skill_ToxicPathInterval, 0)              \
    X(RageBuff_SlopeFactor, 0)                 \
    X(RageBuff_InterceptFactor, 0)             \
    X(skill_seckillProbability, 0)             \
    X(skill_AttackSkillUpgradeCount, 0)        \
    X(skill_SurvivalSkillUpgradeCount, 0)      \
    X(skill_TechniqueSkillUpgradeCount, 0)
// clang-format on

/// Every fighter: a round fixed-point body that turns, moves with drag, slides along obstacles and
/// pushes other actors; a life with hits, heals, shields and status flags.
class Actor : public Entity
{
public:
    using Fixed = dm::engine::fixmath::Fixed;
    using Vec2 = dm::engine::fixmath::FixedVector2;
    using ColliderHandle = dm::engine::physics::ColliderHandle;
    using LayerMask = dm::engine::physics::LayerMask;

    static constexpr int kScratchSize = 16;
    /// Nested slides stop here: each level casts with its own hits.
    static constexpr int kMaxSlideDepth = 8;
    static constexpr int kMaxSquishDepth = 6;

    Actor();

    /// The battle the actors of the calling thread's battle context run in; none outside a battle.
    static void SetContext(ActorContext* context);
    static ActorContext* Context();

    // Body.
    ColliderHandle physicsCollider;
    LayerMask collisionLayer = 0;
    StateType actorState = StateType::None;
    TeamType Team = TeamType::None;
    Fixed drag = Fixed::Half();
    ColliderSet deflectedColliders;
    /// The projectiles the actor threw that still fly, in the order thrown; they add and remove
    /// themselves (a vector, so walks over it are the same on every run).
    std::vector<Entity*> projectiles;
    std::unique_ptr<Property> property;
    IBuffQuery* buffComp = nullptr;
    /// A hero's powerups and its parts beyond the body; null for other actors.
    ISkillMgr* skillMrg = nullptr;
    IHeroParts* heroParts = nullptr;

    /// Heroes and monsters override it.
    virtual ActorKind Kind() const { return ActorKind::Other; }
    /// A monster of the monster target (its table row's statistics, abilities and tree), not merely a
    /// monster-kind actor such as the local match's stand-ins.
    virtual bool IsMonster() const { return false; }
    Actor* AsActor() override { return this; }
    const Actor* AsActor() const override { return this; }
    /// This actor as a hero, or none: what dynamic_cast<Player*> answers, more cheaply.
    virtual Player* AsPlayer() { return nullptr; }
    virtual const Player* AsPlayer() const { return nullptr; }
    virtual Fixed physicsColliderRadius() const { return physicsColliderRadius_; }
    virtual void physicsColliderRadius(Fixed v) { physicsColliderRadius_ = v; }
    virtual bool canWalk() const { return canWalk_; }
    virtual void canWalk(bool v) { canWalk_ = v; }
    virtual bool canRotate() const { return canRotate_; }
    virtual void canRotate(bool v) { canRotate_ = v; }
    virtual Fixed speedLimit() const { return speedLimit_; }
    virtual void speedLimit(Fixed v) { speedLimit_ = v; }

    ActorStateMachine* fsm() const { return fsm_.get(); }
    CooldownMgr* cooldownComp() const { return cooldownComp_.get(); }
    TimerMgr* timer() const { return timer_.get(); }

    Vec2 inputMove;
    Vec2 velocity;
    Vec2 moveAmount;
    Vec2 last_inputMove;
    Vec2 last_rotation;
    Vec2 last_velocity;
    Vec2 last_position;

    void Init() override;
    void Reset() override;
    void Dispose() override;
    /// The entity's state, then velocity, HP, SP, actor state, team, dash and stealth flags and the
    /// current action state's name.
    void FoldState(StateHasher& hasher) const override;

    virtual void RotateSnapTo(Vec2 direction);
    virtual void BreakBehavior() { IsDashing(false); }
    virtual bool Dash() { return !IsDashing(); }
    virtual void ApplyForces();
    virtual void MoveActor();
    virtual void CalculateVelocityDrag();
    virtual void CheckForSquishing(LayerMask layerMask, int recursionDepth);
    virtual Vec2 CheckForCollisions(Vec2 amount);
    virtual void StopWithObstacles() {}
    virtual void PenetrateActors();

    void AddDeflectCollider(ColliderHandle col) { deflectedColliders.insert(col); }
    void RemoveDeflectCollider(ColliderHandle col) { deflectedColliders.erase(col); }
    /// Delays below 2 are taken as 2, so the removal never comes before the addition.
    virtual void DeflectColliderImmediately(ColliderHandle col, int physicsFrameDelay);
    virtual void DeflectCollider(ColliderHandle col, int physicsFrameDelay);
    virtual void DisableActor();
    virtual void DisableColliders();

    // Life.
    bool canBeDamageHit = false;
    Fixed ShieldTotalAbsorbDamage;
#define DM_ACTOR_SKILL_FIELD(name, initial) Fixed name = Fixed::FromInt(initial);
    DM_ACTOR_SKILL_MODIFIERS(DM_ACTOR_SKILL_FIELD)
#undef DM_ACTOR_SKILL_FIELD

    virtual bool isAlive() const
    {
        return HP() > Fixed::Zero();
    }
    virtual bool canBeHit() const;
    virtual bool IsDashing() const
    {
        return isDashing_;
    }
    virtual void IsDashing(bool v)
    {
        isDashing_ = v;
    }
    virtual bool IsJumping() const
    {
        return isJumping_;
    }
    virtual void IsJumping(bool v)
    {
        isJumping_ = v;
    }
    virtual bool IsVisble() const
    {
        return isVisble_;
    }
    virtual void IsVisble(bool v);
    virtual bool IsStealth() const
    {
        return isStealth_;
    }
    virtual void IsStealth(bool v);
    virtual bool IsGhost() const
    {
        return isGhost_;
    }
    virtual void IsGhost(bool v);
    virtual Fixed shieldAbsorbDamage() const
    {
        return shieldAbsorbDamage_;
    }
    virtual void shieldAbsorbDamage(Fixed v);
    virtual bool IsShielded() const
    {
        return isShielded_;
    }
    virtual void IsShielded(bool v)
    {
        isShielded_ = v;
    }
    virtual void OnCastStunBuff() {}
    virtual void OnEndStunBuff() {}
    virtual void OnCastPushbackBuff() {}
    virtual bool OnCalculatePushback()
    {
        return true;
    }

    // Inline: asked many times in every step.
    Fixed HP() const
    {
        return property ? property->HP() : Fixed::Zero();
    }
    virtual void HP(Fixed v);
    virtual Fixed SP() const;
    virtual void SP(Fixed v);
    Fixed ultimateSP() const;
    /// Clamped to [0, ultimateSpLimit].
    void ultimateSP(Fixed v);
    Fixed HpLimit() const
    {
        return Stat(&Property::HpLimit);
    }
    Fixed SpLimit() const
    {
        return Stat(&Property::SpLimit);
    }
    Fixed ultimateSpLimit() const
    {
        return Stat(&Property::ultimateSpLimit);
    }
    Fixed eyesightRadius() const
    {
        return Stat(&Property::eyesightRadius);
    }
    Fixed discEyesightRadius() const
    {
        return Stat(&Property::discEyesightRadius);
    }
    Fixed meleeLeech() const
    {
        return Stat(&Property::meleeLeech);
    }
    Fixed throwLeech() const
    {
        return Stat(&Property::throwLeech);
    }

    bool HasBuff(BuffType type) const
    {
        return buffComp != nullptr && buffComp->HasBuff(type);
    }

    virtual void Hit(Actor& behiter, DamegeSource source, const DamageData& damage);
    /// True exactly when the entry damaged the actor and it survived.
    virtual bool BeHit(DamegeSource source, const DamageData& damage, std::int64_t attackerId);
    virtual void Die(DamegeSource deathType, std::int64_t attacker);
    virtual void OnDeath() {}
    virtual void GetExploded()
    {
        RotateSnapTo({Fixed::Zero(), -Fixed::One()});
    }

protected:
    void OnSimulate(Fixed dt) override;
    void OnLateSimulate(Fixed dt) override;

    /// A trigger contact of one of this actor's colliders: on its body to this actor's own `handler`,
    /// on another of its colliders to that collider's behaviour `part` (none: the contact is dropped).
    void DispatchContact(const dm::engine::physics::ContactEvent& event, CollisionBehaviour* part,
                         void (CollisionBehaviour::*handler)(ColliderHandle));

    std::array<dm::engine::physics::FixedCastHit, kScratchSize> touchingTriggers{};
    std::array<ColliderHandle, kScratchSize> touchingObstacles{};

private:
    Fixed Stat(Fixed (Property::*get)() const) const
    {
        return property ? (property.get()->*get)() : Fixed::Zero();
    }
    /// length is inAmount.Magnitude(), which the caller has measured already; the cast's hits go to hits.
    Vec2 CollideWithObstacles(Vec2 inAmount, int depth, Fixed length,
                              std::span<dm::engine::physics::FixedCastHit> hits);
    LayerMask ActorLayers() const
    {
        const ActorContext* context = Context();
        return context ? context->actorLayer : 0;
    }
    LayerMask ObstacleLayers() const
    {
        const ActorContext* context = Context();
        return context ? context->obstacleLayer : 0;
    }

    Fixed physicsColliderRadius_;
    bool canWalk_ = false;
    bool canRotate_ = false;
    Fixed speedLimit_;
    std::shared_ptr<ActorStateMachine> fsm_;
    std::shared_ptr<CooldownMgr> cooldownComp_;
    std::shared_ptr<TimerMgr> timer_;
    bool isDashing_ = false;
    bool isJumping_ = false;
    bool isVisble_ = false;
    bool isStealth_ = false;
    bool isGhost_ = false;
    Fixed shieldAbsorbDamage_;
    bool isShielded_ = false;
    bool colliderEnabled_ = false;
};

/// The entity as an actor, the actor as a hero: none for none or for another kind, as dynamic_cast says.
inline Actor* ToActor(Entity* entity)
{
    return entity != nullptr ? entity->AsActor() : nullptr;
}
inline Player* ToPlayer(Actor* actor)
{
    return actor != nullptr ? actor->AsPlayer() : nullptr;
}
inline Player* ToPlayer(Entity* entity)
{
    return ToPlayer(ToActor(entity));
}

}  // namespace GamePlay
