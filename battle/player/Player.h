#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FixedQuaternion.h"
#include "engine/fixmath/FixedVector2.h"
#include "engine/fixmath/FloatVector3.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/PhysicsHandles.h"

#include "battle/entity/Actor.h"
#include "battle/entity/IHeroCombat.h"
#include "battle/entity/IHeroParts.h"
#include "battle/entity/IPropertyOwner.h"
#include "battle/entity/PlayerProperty.h"
#include "battle/entity/Timer.h"
#include "battle/player/PlayerRules.h"
#include "battle/player/PlayerViews.h"
#include "battle/player/PlayerWorld.h"
#include "battle/player/ThrowState.h"
#include "battle/world/PlayerStaticData.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PlayerDisc;

namespace GamePlay
{

class DamageCollider;
class DeadCollider;
class InputMgr;
class InsidesCollider;
class MatchRecordMgr;
class MeleeCollider;
class MovingFloor;
class PickupCollider;
class ResurgenceMgr;
class RestoreMgr;
class SaveFriendMgr;
class StaticDataMgr;

/// The controllable hero of a battle, human or bot: its components, the step that turns each frame's
/// input into action states and movement, its bot brain, stealth in tall grass, moving floors, hits and
/// death. Its body is one kinematic physics body carrying the hero's six colliders; the hero listens to
/// their contacts and hands each to the collider's behaviour. Made by the hero factory
/// (RegisterPlayerFactories). Main thread of its battle.
class Player : public Actor,
               public IHeroParts,
               public IHeroCombat,
               public dm::engine::physics::ContactListener
{
public:
    using Fixed = dm::engine::fixmath::Fixed;
    using Vec2 = dm::engine::fixmath::FixedVector2;
    using ColliderHandle = dm::engine::physics::ColliderHandle;
    using BodyHandle = dm::engine::physics::BodyHandle;

    /// The throw hold when the model's "Throw" clip has no length.
    static constexpr float kDefaultThrowHold = ThrowState::kDefaultHold;

    Player();
    ~Player() override;
    ActorKind Kind() const override { return ActorKind::Hero; }
    Player* AsPlayer() override { return this; }
    const Player* AsPlayer() const override { return this; }

    // The hero's components (null until Init, again after Dispose).
    std::shared_ptr<InputMgr> playerInput;
    std::shared_ptr<MatchRecordMgr> matchRecord;
    std::shared_ptr<StaticDataMgr> staticMgr;
    std::shared_ptr<RestoreMgr> restoreMgr;
    std::shared_ptr<ResurgenceMgr> resurgenceMgr;
    std::shared_ptr<SaveFriendMgr> saveFriendMgr;

    // The body and its colliders (null handles until the factory made them).
    BodyHandle body;
    ColliderHandle meleeCollider;
    ColliderHandle damageCollider;
    ColliderHandle insidesCollider;
    ColliderHandle pickupCollider;
    ColliderHandle deathCollider;
    /// The colliders' unscaled radii and the melee outline's number of points, from the hero template.
    struct ColliderSizes
    {
        float physicsRadius = 0.5f;
        float damageRadius = 0.5f;
        float pickupRadius = 0.5f;
        float insidesRadius = 0.3f;
        int meleeOutlinePoints = 0;
    };
    ColliderSizes colliderSizes;

    bool canUseTeleportal = true;
    /// The throw's hold, rotation lock, pending releases and last launch.
    ThrowState throwing;
    /// The collider behaviours, each knowing this hero.
    std::unique_ptr<DamageCollider> damageBehaviour;
    std::unique_ptr<MeleeCollider> meleeBehaviour;
    std::unique_ptr<PickupCollider> pickupBehaviour;
    std::unique_ptr<InsidesCollider> insidesBehaviour;
    std::unique_ptr<DeadCollider> deadBehaviour;

    // Accessors.
    IPlayerHud* hud();
    IPlayerAppear* appearance() const;
    IPlayerAI* m_playerAI() const { return m_playerAI_.get(); }
    void m_playerAI(std::shared_ptr<IPlayerAI> brain) { m_playerAI_ = std::move(brain); }
    PlayerProperty* mproperty() const { return dynamic_cast<PlayerProperty*>(property.get()); }
    using Actor::speedLimit;
    /// The property's speed limit, doubled while dashing.
    Fixed speedLimit() const override;
    bool canWalk() const override;
    void canWalk(bool v) override { Actor::canWalk(v); }
    bool canRotate() const override;
    void canRotate(bool v) override { Actor::canRotate(v); }
    bool throwCdOut() const;
    virtual bool IsOutOfFight() const { return status_.outOfFight; }
    /// Every set zeroes the heal tick's timer; false also zeroes `outOfFightTimer`.
    virtual void IsOutOfFight(bool v);
    bool IsInTussocky() const override { return status_.inTussocky; }
    void SetIsInTussocky(bool v) override;
    bool IsDisarmed() const { return status_.disarmed; }
    void IsDisarmed(bool v) { status_.disarmed = v; }
    using Actor::IsShielded;
    void IsShielded(bool v) override;
    using Actor::shieldAbsorbDamage;
    void shieldAbsorbDamage(Fixed v) override;
    bool HasJustSwappedDiscs() const { return status_.justSwappedDiscs; }
    /// Setting true resets it 0.5 s later; an unchanged value does nothing.
    void HasJustSwappedDiscs(bool v);
    bool IsAccelerating() const { return status_.accelerating; }
    /// Also pauses or resumes SP regeneration.
    void IsAccelerating(bool v);
    std::int32_t Level() const;
    void Level(std::int32_t v);
    Fixed EXP() const;
    void EXP(Fixed v);
    Fixed FinalExp() const;
    void FinalExp(Fixed v);
    Fixed MultiCount() const { return skill_MultiCount; }
    Fixed damageColliderRadius() const { return damageColliderRadius_; }
    void damageColliderRadius(Fixed v) { damageColliderRadius_ = v; }
    Fixed outOfFightTimer() const { return status_.outOfFightTimer; }
    void outOfFightTimer(Fixed v) { status_.outOfFightTimer = v; }
    MovingFloor* movingFloor() const { return ride_.floor; }
    void movingFloor(MovingFloor* floor) { ride_.Board(floor); }
    Vec2 visbleposition() const override { return visbleposition_; }
    void visbleposition(Vec2 v) { visbleposition_ = v; }
    /// The facing as a fixed-point unit vector (the scene object's up).
    Vec2 TS_Up() const;
    /// The hero's local scale (its model scale on every axis).
    Fixed localScale() const { return localScale_; }

    // Life cycle.
    /// The property record, the components in their order and the view's path, then the actor's set-up.
    void Init() override;
    /// Fills the hero from its match entry (identity, rows, statistics, powerups, view, colliders).
    void Setup(std::shared_ptr<PlayerStaticData> data);
    void SetupAppear();
    /// Rebuilds the melee fan: the centre and an arc of `angle` degrees and `radius` around the facing.
    /// An outline of fewer than three points is left as it is (two would divide by zero).
    void SetMeleeRadius(float angle, float radius);
    /// The scene object is enabled: the hero's own colliders ignore one another.
    void OnEnableScene();
    /// A respawn's reset: colliders, buffs, flags; the actor's reset leaves the hero in Spawn.
    void Reset() override;
    void Go(Fixed invlunerable, Fixed immovable) override;
    void Dispose() override;
    /// Move while there is move input and the hero may walk; idle when the input stops.
    void SwitchState();
    /// The body takes the hero's position and facing (queries and contacts see it from now).
    void SyncBody();

    // Hits and death.
    void Hit(Actor& behiter, DamegeSource source, const DamageData& damage) override;
    bool BeHit(DamegeSource source, const DamageData& damage, std::int64_t attackerId) override;
    void Die(DamegeSource deathType, std::int64_t attacker) override;
    void GetExploded() override;
    /// Three tries of a splat decal near the hero; two draws of the battle generator each.
    void PrintSplatDecalsOnFloor();
    void DisableActor() override;
    void DisableColliders() override;

    // Buff hooks.
    void OnCastStunBuff() override;
    void OnEndStunBuff() override;
    void OnCastPushbackBuff() override;
    bool OnCalculatePushback() override { return Actor::OnCalculatePushback(); }

    /// A hidden hero shows itself for `delay` seconds (nothing outside grass and without Stealth).
    void DiscoverInTussocky(float delay);

    // The hero's own trigger contacts (its body collider).
    void OnTriggerStay2D(ColliderHandle other) override;
    void OnTriggerExit2D(ColliderHandle other) override;

    // Actions.
    /// A strike, or a chip at the ice when frozen; false when refused.
    bool Attack();
    bool Dash() override;
    bool ThrowDisc();
    void CastUltimate();
    void BreakLunge(bool reduceVelocity) override;
    /// Breaks off state T (when current) and goes idle.
    template <typename T>
    void BreakState();
    /// With a through-walls powerup: whether an obstacle overlaps the hero's centre (radius 0.3).
    bool InWall() const;
    void RotateSnapTo(Vec2 direction) override;
    void PickUpDisc(::PlayerDisc* disc);
    void CollisionEnter2D(Vec2 normal, ColliderHandle other) override;
    void DashCollision(Player& other, Vec2 normal);
    void StopWithObstacles() override;
    void MoveActor() override;
    Vec2 CheckForCollisions(Vec2 amount) override;
    void CheckForSquishing(LayerMask layerMask, int recursionDepth) override;
    /// Where a throw's disc starts: 1.1 back from an obstacle within 1.5 ahead, else 0.75 ahead.
    dm::engine::fixmath::FloatVector3 DiscLaunchPoint() const;
    /// The disc thrown last, while it flies (none once it is disposed).
    ::PlayerDisc* lastDisc() const;

    // IHeroCombat.
    void BreakAttackState() override;
    /// Read and cleared by the damage collider; set by the invulnerability buff as it ends.
    bool justBecomeVulernable() const { return status_.justBecameVulnerable; }
    void justBecomeVulernable(bool v) override;
    std::int32_t ParallelCount() const override { return status_.parallelCount; }
    void ParallelCount(std::int32_t v) override { status_.parallelCount = v; }
    std::int32_t EquipmentID() const override;
    std::vector<std::int32_t>* StartingSkills() override;
    std::vector<std::int32_t>* EquipSkills() override;
    const std::vector<std::int32_t>* SkillSeries() const override;
    const CharacterCfg* Character() const override;
    Vec2 CurrentAim() const override;
    void AddUltimateCast() override;
    void AddUltimateDamage(float damage) override;

    // IHeroParts.
    void ResetThrownDiscs() override;
    bool HasBotBrain() const override { return m_playerAI_ != nullptr; }
    void ResetBotBrain() override;
    void DisableBotBrain() override;
    void Evaporate() override;
    void ForceTransform() override;
    void HudForceTransform() override;
    void StartAppear() override;
    void ShowHeadBar(bool show) override { SetHeadBarActive(show); }
    void ShowReviveBar(bool show) override { SetReviveBarActive(show); }
    void ShowLocalPlayerSign(float seconds) override { ShowLocalPlayerSignHUD(seconds); }

    // HUD hooks: nothing without a HUD.
    void SetBattleHudActive();
    void ShowAlertHUD(std::string_view text) override;
    void SetHeadBarActive(bool active);
    void RefreshHpHUD();
    void RefreshLevelHUD();
    void RefreshSpHUD();
    void PickupExpHUD(float value);
    void RefreshShieldHUD(float progress, float hitsLeft);
    void SetShieldHUDActive(bool active, float hitsLeft);
    void SyncSpHUDProgress(float progress);
    void SetReviveBarActive(bool active);
    void ShowLocalPlayerSignHUD(float seconds);

    // Contacts of the body's colliders, each handed to its behaviour.
    void OnTriggerEnter(const dm::engine::physics::ContactEvent& event) override;
    void OnTriggerStay(const dm::engine::physics::ContactEvent& event) override;
    void OnTriggerExit(const dm::engine::physics::ContactEvent& event) override;

    /// The actor's state, then the hero's flags, timers and input frame.
    void FoldState(StateHasher& hasher) const override;

    /// Where the downed zone lies (the revive position): 1 behind the hero's centre, turned with it.
    Vec2 DeathPosition() const;
    /// The facing about the forward axis in degrees: 0 along (0, 1), −90 along (1, 0).
    float FacingDegrees() const;
    /// The 3D sound at the hero's scene object.
    void PlaySound(int audioId) const;
    /// Analytics of the local player's actions; nothing for other heroes or without a sink.
    void TrackAction(std::string_view action) const;
    void TrackPosition(std::string_view action, std::string_view key) const;
    void TrackReviveAction(std::string_view action, const std::string& characterId) const;
    /// "jump_end": where the dash ended, whether it hit something, and for a hero the push and its id.
    void TrackDashEnd(bool isCollide, std::string_view collideType, const Vec2* displace,
                      const Player* other) const;
    // The arena's hazard questions.
    bool IsDashSafe(Vec2 direction) const;
    bool IsLungeSafe(Vec2 direction) const;
    bool WillMoveIntoHazard() const;

    /// The match entry the hero was made from (none before Setup).
    const PlayerStaticData* StaticData() const;
    /// Bumped by every Dispose: a delayed action of an earlier life of a pooled hero compares it.
    std::uint64_t Life() const { return life_; }
    /// The behaviour a contact on one of the hero's colliders goes to (none for the body and death zone).
    CollisionBehaviour* BehaviourOf(ColliderHandle collider) const;
    /// Tells the physics which trigger contacts each of the hero's colliders can act on (once they
    /// are made).
    void FilterContacts(dm::engine::physics::PhysicsWorld& physics) const;
    /// The damage zone hears stays only while the hero has just become hittable again.
    void FilterDamageStays(dm::engine::physics::PhysicsWorld& physics) const;
    /// The disc of a released throw at the point along the direction: a PlayerDisc from the battle's
    /// projectile pool with the hero's equipment and powerups.
    virtual void LaunchDisc(dm::engine::fixmath::FloatVector3 point, Vec2 direction);

protected:
    void OnSimulate(Fixed dt) override;

private:
    class PropertyOwner;
    bool PickUp(::PlayerDisc& disc);
    void ReleaseDisc(Vec2 direction);
    void RideMovingFloor(ColliderHandle floorCollider);
    void RideFloor();
    IPlayerRules* Rules() const;
    /// Whether the hero has the through-walls powerup (for the move, the answer MoveActor took).
    bool ThroughWall() const;

    std::shared_ptr<IPlayerAI> m_playerAI_;
    std::unique_ptr<PropertyOwner> propertyOwner_;
    IPlayerHud* _hud = nullptr;
    Fixed damageColliderRadius_;
    FloorRide ride_;
    Vec2 visbleposition_;
    Fixed localScale_ = Fixed::One();
    // The body's angle for the facing last synced: most steps keep the facing, and the angle costs a
    // rotation and an arc tangent.
    dm::engine::fixmath::FixedQuaternion syncedRotation_;
    Fixed syncedDegrees_;
    bool syncedFacing_ = false;
    // Set for the length of a move: its squish and its casts run no event and change no powerup.
    std::optional<bool> moveThroughWall_;
    // The hero's fight and stealth status: set through its accessors (PlayerLife), folded into the state
    // hash with the contacts.
    struct Status
    {
        Fixed outOfFightTimer;
        bool outOfFight = true;
        bool inTussocky = false;
        bool disarmed = false;
        bool justSwappedDiscs = false;
        bool accelerating = false;
        bool justBecameVulnerable = false;
        std::int32_t parallelCount = 0;
    };
    Status status_;
    // Bumped by Dispose, so delayed actions of an earlier life of a pooled hero do nothing.
    std::uint64_t life_ = 0;
};

}  // namespace GamePlay

#include "battle/entity/ActorStateMachine.h"
#include "battle/player/IdleState.h"

template <typename T>
void GamePlay::Player::BreakState()
{
    ActorStateMachine* machine = fsm();
    if (machine != nullptr && machine->InState<T>())
    {
        machine->BreakState<T>();
        machine->EnterState<IdleState>();
    }
}
