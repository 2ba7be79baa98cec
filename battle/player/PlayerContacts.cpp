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

void Player::FilterStays(dm::engine::physics::PhysicsWorld& physics) const
{
    // What the stay handlers below and in the colliders' behaviours act on; they return at once for
    // anything else, so those stays need not be raised at all: the body a death zone or a moving
    // floor, the pickup zone a disc or a collectable, the damage zone anything but a floor or a
    // projectile. The swing, the insides and the death zone take no stays.
    using dm::engine::physics::LayerMask;
    const HeroLayers& layers = PlayerWorld::Layers();
    const auto bit = [](int layer)
    { return layer >= 0 && layer < dm::engine::physics::kLayerCount ? LayerMask{1} << layer : LayerMask{0}; };
    physics.FilterStays(physicsCollider, 0, {"DeadCollider", "MovingFloor"});
    physics.FilterStays(pickupCollider, bit(layers.collectables), {"Disc"});
    physics.FilterStays(damageCollider,
                        dm::engine::physics::kAllLayers & ~bit(layers.floor) & ~bit(layers.projectile));
    physics.FilterStays(meleeCollider, 0);
    physics.FilterStays(insidesCollider, 0);
    physics.FilterStays(deathCollider, 0);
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
    if (PlayerWorld::CompareTag(other, "DeadCollider"))
    {
        if (saveFriendMgr)
        {
            saveFriendMgr->TriggerStaySaveFriend(other);
        }
    }
    else if (PlayerWorld::CompareTag(other, "MovingFloor") && ride_.floor == nullptr)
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
    if (PlayerWorld::CompareTag(other, "DeadCollider"))
    {
        if (saveFriendMgr)
        {
            saveFriendMgr->TriggerExitSaveFriend(other);
        }
    }
    else if (PlayerWorld::CompareTag(other, "MovingFloor"))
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
