#include "battle/entity/BattleUtil.h"
#include "battle/level/LevelObjects.h"
#include "battle/player/InputMgr.h"
#include "battle/player/MeleeCollider.h"
#include "battle/player/Player.h"
#include "battle/player/PlayerColliders.h"
#include "battle/player/PlayerWorld.h"
#include "battle/player/ResurgenceMgr.h"

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedQuaternion;
using dm::engine::fixmath::FixedVector2;
using dm::engine::fixmath::FixedVector3;

// Contacts.

namespace
{

dm::engine::physics::LayerMask LayerBit(int layer)
{
    using dm::engine::physics::LayerMask;
    return layer >= 0 && layer < dm::engine::physics::kLayerCount ? LayerMask{1} << layer : LayerMask{0};
}

// The damage zone's stays, while the hero has just become hittable again: anything but a floor or a
// projectile.
dm::engine::physics::LayerMask DamageStaysAtMost(const HeroLayers& layers)
{
    return dm::engine::physics::kAllLayers & ~LayerBit(layers.floor) & ~LayerBit(layers.projectile);
}

}  // namespace

CollisionBehaviour* Player::BehaviourOf(ColliderHandle collider) const
{
    if (collider == damageCollider)
    {
        return damageBehaviour.get();
    }
    if (collider == meleeCollider)
    {
        return meleeBehaviour.get();
    }
    if (collider == pickupCollider)
    {
        return pickupBehaviour.get();
    }
    if (collider == insidesCollider)
    {
        return insidesBehaviour.get();
    }
    return nullptr;
}

void Player::FilterContacts(dm::engine::physics::PhysicsWorld& physics) const
{
    // What the trigger handlers below and in the colliders' behaviours act on; they return at once
    // for anything else (a collider gone too), so those events need not be raised at all. The body
    // takes no enters, and stays and exits of a death zone or a moving floor only; the damage zone
    // enters of a projectile, a swing or an explosion, stays as FilterDamageStays says, and no exits;
    // the pickup zone stays of a disc or a collectable, and no exits (its enters mark the step). The
    // swing takes enters only; the death zone has no behaviour.
    using dm::engine::physics::TriggerPhase;
    const HeroLayers& layers = PlayerWorld::Layers();
    physics.FilterTriggers(physicsCollider, TriggerPhase::Enter, 0);
    for (const TriggerPhase phase : {TriggerPhase::Stay, TriggerPhase::Exit})
    {
        physics.FilterTriggers(physicsCollider, phase, 0, {"DeadCollider", "MovingFloor"});
    }
    physics.FilterTriggers(
        damageCollider, TriggerPhase::Enter, LayerBit(layers.projectile),
        {"MeleeCollider", "Explosion", "ExplosionFire", "ExplosionFreeze", "ExplosionToxic"});
    physics.FilterTriggers(damageCollider, TriggerPhase::Stay, DamageStaysAtMost(layers));
    physics.FilterTriggers(damageCollider, TriggerPhase::Exit, 0);
    physics.FilterTriggers(pickupCollider, TriggerPhase::Stay, LayerBit(layers.collectables), {"Disc"});
    physics.FilterTriggers(pickupCollider, TriggerPhase::Exit, 0);
    for (const TriggerPhase phase : {TriggerPhase::Stay, TriggerPhase::Exit})
    {
        physics.FilterTriggers(meleeCollider, phase, 0);
    }
    physics.FilterTriggers(insidesCollider, TriggerPhase::Stay, 0);
    for (const TriggerPhase phase : {TriggerPhase::Enter, TriggerPhase::Stay, TriggerPhase::Exit})
    {
        physics.FilterTriggers(deathCollider, phase, 0);
    }
    // These filters and the colliders' tags never hear more than now: sealed, the pairs of two
    // colliders that refuse each other for good (the body or the death zone and an orb) are not made
    // contacts. The damage zone's stays are sealed at the most they hear and then narrowed.
    for (const ColliderHandle c :
         {physicsCollider, damageCollider, pickupCollider, meleeCollider, insidesCollider, deathCollider})
    {
        physics.SealTriggers(c);
    }
    FilterDamageStays(physics);
}

void Player::FilterDamageStays(dm::engine::physics::PhysicsWorld& physics) const
{
    // The damage zone's stay acts only while the hero has just become hittable again, and then on
    // anything but a floor or a projectile: most steps it would be raised for nothing.
    const dm::engine::physics::LayerMask heard = status_.justBecameVulnerable
                                                     ? DamageStaysAtMost(PlayerWorld::Layers())
                                                     : dm::engine::physics::LayerMask{0};
    physics.FilterTriggers(damageCollider, dm::engine::physics::TriggerPhase::Stay, heard);
}

void Player::justBecomeVulernable(bool v)
{
    if (v == status_.justBecameVulnerable)
    {
        return;
    }
    status_.justBecameVulnerable = v;
    if (dm::engine::physics::FixedPhysics* physics = PlayerWorld::Physics())
    {
        FilterDamageStays(physics->World());
    }
}

void Player::OnTriggerEnter(const dm::engine::physics::ContactEvent& event)
{
    DispatchContact(event, BehaviourOf(event.self), &CollisionBehaviour::OnTriggerEnter2D);
}

void Player::OnTriggerStay(const dm::engine::physics::ContactEvent& event)
{
    DispatchContact(event, BehaviourOf(event.self), &CollisionBehaviour::OnTriggerStay2D);
}

void Player::OnTriggerExit(const dm::engine::physics::ContactEvent& event)
{
    DispatchContact(event, BehaviourOf(event.self), &CollisionBehaviour::OnTriggerExit2D);
}

void Player::OnTriggerStay2D(ColliderHandle other)
{
    Actor::OnTriggerStay2D(other);
    if (PlayerWorld::CompareTag(other, TagNumber<"DeadCollider">()))
    {
        if (saveFriendMgr)
        {
            saveFriendMgr->TriggerStaySaveFriend(other);
        }
    }
    else if (PlayerWorld::CompareTag(other, TagNumber<"MovingFloor">()) && ride_.floor == nullptr)
    {
        RideMovingFloor(other);
    }
}

void Player::OnTriggerExit2D(ColliderHandle other)
{
    Actor::OnTriggerExit2D(other);
    if (!active())
    {
        return;
    }
    if (PlayerWorld::CompareTag(other, TagNumber<"DeadCollider">()))
    {
        if (saveFriendMgr)
        {
            saveFriendMgr->TriggerExitSaveFriend(other);
        }
    }
    else if (PlayerWorld::CompareTag(other, TagNumber<"MovingFloor">()))
    {
        ride_.Leave();
    }
}

void Player::RideMovingFloor(ColliderHandle floorCollider)
{
    MovingFloor* floor = PlayerWorld::MovingFloorOf(floorCollider);
    if (floor == nullptr)
    {
        return;
    }
    constexpr int kOffFloor = 4;
    const Fixed probe = physicsColliderRadius() * Fixed::FromFloat(0.95f);
    auto* physics = PlayerWorld::Physics();
    if (BattleUtil::HazardContactPoints(TS_Position(), probe, true) > kOffFloor ||
        (physics != nullptr && physics->ContainsPoint(floorCollider, TS_Position())))
    {
        ride_.Board(floor);
    }
}

void Player::RideFloor()
{
    // Riding is being carried by the floor: its move since the last step moves the hero too.
    if (ride_.floor != nullptr)
    {
        TS_Position(TS_Position() + ride_.Carry());
    }
}

void Player::FoldState(StateHasher& hasher) const
{
    Actor::FoldState(hasher);
    hasher.Fold(status_.outOfFight);
    hasher.Fold(status_.inTussocky);
    hasher.Fold(status_.accelerating);
    hasher.Fold(status_.outOfFightTimer);
    hasher.Fold(last_rotation);
    hasher.Fold(ultimateSP());
    if (playerInput)
    {
        hasher.Fold(playerInput->curInput.move_x);
        hasher.Fold(playerInput->curInput.move_y);
    }
}

}  // namespace GamePlay
