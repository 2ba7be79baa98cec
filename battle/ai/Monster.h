#pragma once

#include "engine/bt/BehaviorTree.h"
#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FixedVector2.h"
#include "engine/fixmath/FloatVector3.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/PhysicsHandles.h"

#include "battle/ai/AbilityMgr.h"
#include "battle/ai/ModifierMgr.h"
#include "battle/ai/MonsterAbilityRunner.h"
#include "battle/ai/PathFollower.h"
#include "battle/ai/SeekerBase.h"
#include "battle/entity/Actor.h"
#include "battle/entity/CFEase.h"
#include "battle/entity/Property.h"
#include "battle/world/WorldParts.h"

#include "generated/tables/CoreRecords.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace GamePlay
{

class IMonsterAppear;
class IMonsterHud;
class Monster;
class MonsterDamageCollider;

/// What a higher target hangs on a monster (the ability system's adapters over it); lives as long as
/// the monster.
class MonsterExtension
{
public:
    virtual ~MonsterExtension() = default;
};

enum class MonsterType : std::int32_t
{
    Little = 1,
    Boss = 2,
};

/// A monster's statistics: the head bar follows every change of HP.
class MonsterProperty : public Property
{
public:
    using Property::HP;
    using Property::Init;
    void HP(Fixed v) override;

    Monster* m_monster() const { return m_monster_; }
    void m_monster(Monster* monster) { m_monster_ = monster; }

    /// The monster row's statistics, each multiplied by the first coefficient of its type in the
    /// placement row (a multiplier of exactly 1 changes nothing), then HP and SP to their limits.
    void Init(Monster& monster);

private:
    Monster* m_monster_ = nullptr;
};

/// The battle actor of the PvE modes: set up from its placement and monster rows, it appears, starts
/// acting, walks where its behaviour tree and path seeker lead it, dashes, jumps and moves as its
/// abilities tell it, takes hits through its damage collider, dies and is removed once nothing of it
/// flies any more. Always on team Red; its body is one kinematic physics body with the physics collider
/// (a trigger on the actor layer, tagged "Monster") and the damage collider. Main thread of the battle.
class Monster : public Actor, public World::IMonsterParts, public dm::engine::physics::ContactListener
{
public:
    using Fixed = dm::engine::fixmath::Fixed;
    using Vec2 = dm::engine::fixmath::FixedVector2;
    using Vec3 = dm::engine::fixmath::FloatVector3;
    using ColliderHandle = dm::engine::physics::ColliderHandle;
    using BodyHandle = dm::engine::physics::BodyHandle;

    // Monster movement's constants.
    static const Fixed kGravity;
    static constexpr std::int32_t kPushApartSpeed = 8;
    /// Movement inputs beyond these are taken at the limit, so no product of the movement overflows.
    static constexpr std::int32_t kMaxMovementSeconds = 60;
    static constexpr std::int32_t kMaxMovementMagnitude = 1000;

    // The appearance and start routine's waits, in seconds.
    static constexpr float kUndergroundSeconds = 0.5f;
    static constexpr float kSpawnSeconds = 0.2f;
    static constexpr float kGoWalkSeconds = 1.0f;
    static constexpr float kGoTreeSeconds = 0.3f;
    /// From the "Die" trigger to the burst, and from the burst to the removal.
    static constexpr float kDeathBurstSeconds = 2.0f;

    Monster();
    ~Monster() override;
    ActorKind Kind() const override { return ActorKind::Monster; }
    bool IsMonster() const override { return true; }

    std::set<ColliderHandle> dash_colliders;
    std::set<ColliderHandle> collisionsStay;
    const MonsterCfg* m_tableMonster = nullptr;
    const MonsterMapCfg* m_tableMonsterMap = nullptr;
    std::int32_t brush_group = 0;
    std::int32_t brush_group_index = 0;
    ColliderHandle damageCollider;
    BodyHandle body;
    std::unique_ptr<MonsterDamageCollider> damageBehaviour;
    std::unique_ptr<SeekerBase> seeker;
    std::unique_ptr<dm::engine::bt::BehaviorTree> behaviorTree;
    /// The monsters it summoned, with their guids (the summon action fills it).
    std::vector<std::pair<Actor*, std::int64_t>> children;
    std::unique_ptr<MonsterExtension> extension;

    CFEase movement_ease = CFEase::None;
    Vec2 movement_direction;
    Fixed movement_timer;
    Fixed movement_duration;
    Fixed movement_speed;
    Fixed movement_height;
    Fixed jump_start_height;
    Fixed jump_rate;

    /// The physics collider's radius before scaling, and the damage collider's over it (from the template).
    float physicsRadius = 0.5f;
    float damageRadiusRate = 1.2f;

    AbilityMgr* abilityMgr() const { return abilityMgr_.get(); }
    ModifierMgr* modifierMgr() const { return modifierMgr_.get(); }
    /// The runner being cast, or none.
    std::shared_ptr<IAbilityRunner> currentAB() const;
    IMonsterAppear* _appear() const;
    IMonsterHud* hud();
    bool recalculatingPath() const { return seeker && seeker->recalculatingPath; }
    bool reachedEndOfPath() const { return seeker && seeker->reachedEndOfPath; }
    Actor* target() const { return target_; }
    void target(Actor* value) { target_ = value; }
    Vec3 target_position() const { return target_position_; }
    void target_position(Vec3 value) { target_position_ = value; }
    MonsterType monsterType() const;
    /// The uniform scale of the body (the placement row's scale rate after Setup).
    float scale() const { return scale_; }
    void scale(float value);

    // Life cycle.
    void Init() override;
    void Setup(std::int32_t mapID, std::int32_t group, std::int32_t index, bool go);
    void Go() override;
    void StartBehaviorTree();
    void SetupAbility();
    void Pause(bool pause) override;
    /// After its death routine: removes the monster once none of its projectiles flies; until then the
    /// removal waits and completes, once, when the last one has landed. Nothing before the routine ran.
    void OnEvaporation();
    /// Asked for while projectiles of the dead monster still fly.
    bool evaporationPending() const { return evaporationPending_; }
    /// Removed from the monster control and disposed.
    bool evaporated() const { return evaporated_; }
    /// Completes a waiting removal when no projectile of the monster flies any more; true when it did.
    bool CompletePendingEvaporation();
    void Dispose() override;

    // Overrides of the actor.
    bool canWalk() const override;
    void canWalk(bool v) override { Actor::canWalk(v); }
    using Actor::speedLimit;
    Fixed speedLimit() const override;
    bool isAlive() const override;
    using Actor::IsVisble;
    void IsVisble(bool v) override;
    void OnCastStunBuff() override;
    void OnEndStunBuff() override;
    void BreakBehavior() override;
    void ApplyForces() override;
    void PenetrateActors() override;
    bool BeHit(DamegeSource source, const DamageData& damage, std::int64_t attackerId) override;
    void Die(DamegeSource deathType, std::int64_t attacker) override;
    void OnDeath() override;
    void DisableColliders() override;
    void FoldState(StateHasher& hasher) const override;

    // The monster's own operations.
    virtual bool IsMovementing() const { return _isMovementing; }
    virtual void IsMovementing(bool v) { _isMovementing = v; }
    virtual bool CanCast(const IAbilityRunner& ab) const;
    virtual std::shared_ptr<IAbilityRunner> GetAbility(std::string_view ab_name) const;
    virtual bool Cast(const std::shared_ptr<IAbilityRunner>& ab, const AbilityTarget& targetWrapper);
    virtual void SetTraget(Actor& trans);
    virtual void SetTraget(Vec3 pos);
    virtual void CreatePath();
    virtual void MoveOnPath(PathEndDelegate onEndReached = {});
    virtual void StopMove();

    // Movement.
    using Actor::Dash;
    void Jump(Vec2 targetPoint, Fixed duration, Fixed targetHeight, Fixed speed, Fixed rate, CFEase ease);
    void Dash(Fixed duration, Fixed speed, CFEase ease);
    void Movement(Fixed duration, Fixed speed, CFEase ease);
    void EndDash();
    void EndMovement();
    void ForbidWalk();
    void CheckCanWalk();
    Vec2 CalculateWalk();
    Vec2 CalculateDash();
    Vec2 CalculateJump();
    Vec2 CalculateMovement();

    // Contacts of the physics collider and of the body.
    void OnTriggerEnter2D(ColliderHandle other) override;
    void OnTriggerStay2D(ColliderHandle other) override;
    void OnTriggerExit2D(ColliderHandle other) override;
    void OnTriggerEnter(const dm::engine::physics::ContactEvent& event) override;
    void OnTriggerStay(const dm::engine::physics::ContactEvent& event) override;
    void OnTriggerExit(const dm::engine::physics::ContactEvent& event) override;

    /// The body takes the monster's position at once.
    void SyncBody();
    /// Stops every routine the monster runs (appearance, start, death).
    void StopAllRoutines();

protected:
    void OnSimulate(Fixed dt) override;

private:
    /// Runs `action` after `seconds` of battle time unless the monster's routines were stopped first.
    void After(float seconds, std::function<void()> action);
    void IE_Appear(bool go);
    void IE_Go();
    void IE_Die();
    Vec2 MovementForce(bool running, bool dash);
    Actor* ActorOfCollider(ColliderHandle collider) const;
    bool OnActorLayer(ColliderHandle collider) const;

    std::shared_ptr<AbilityMgr> abilityMgr_;
    std::shared_ptr<ModifierMgr> modifierMgr_;
    bool _isMovementing = false;
    Actor* target_ = nullptr;
    Vec3 target_position_;
    float scale_ = 1.0f;
    std::shared_ptr<int> routines_;
    bool evaporationPending_ = false;
    bool evaporated_ = false;
    bool deathRoutineRan_ = false;
};

/// The monster an actor is, or none.
Monster* MonsterOf(Actor* actor);

}  // namespace GamePlay
