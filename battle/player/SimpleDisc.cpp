/*
 * A plain disc that comes back to its thrower. MoveProjectile opens the pickup once the disc has
 * flown far enough from its owner, and OnColision_Pickup then recycles it on the owner's touch.
 */
#include "battle/player/SimpleDisc.h"

#include "assets/lookup/ResPathConst.h"

#include "battle/player/PlayerWorld.h"

namespace GamePlay
{

namespace
{

// Measured in collider radii: a disc of radius 0.5 must be more than 2.25 away from its owner
// before the owner can pick it up.
const dm::engine::fixmath::Fixed kTouchRadii = dm::engine::fixmath::Fixed::FromFloat(4.5f);

}  // namespace

void SimpleDisc::Init()
{
    // A pooled projectile keeps its path from the first time.
    if (appearPath.empty())
    {
        appearPath = PlayerWorld::ViewPath("DiscAppear", &ResPathConst::SIMPLE_DISC_APPEARANCE_PREFAB);
    }
    ProjectileBase::Init();
}

void SimpleDisc::Reset()
{
    Disc::Reset();
    // Done after the base reset, so these radii are the ones that stand.
    colliderRadius = ColliderRadius();
    obstacleColliderRadius = colliderRadius;
}

void SimpleDisc::StartThrow()
{
    ResetStartPosition();
    Disc::StartThrow();
}

void SimpleDisc::MoveProjectile()
{
    Disc::MoveProjectile();
    // Checked after the move, on the new position. The flag is not lowered again here, so the disc
    // can still be picked up as it comes close on its way back.
    if (!canCollideWithOwner && owner() != nullptr &&
        SceneDistance(*this, *owner()) > kTouchRadii * colliderRadius)
    {
        canCollideWithOwner = true;
    }
}

void SimpleDisc::equipmentID(std::int32_t value)
{
    Disc::equipmentID(value);
    if (IDiscAppear* view = appearance())
    {
        view->Setup(value);
    }
}

void SimpleDisc::OnColision_Pickup(ColliderHandle collider)
{
    if (canCollideWithOwner && owner() != nullptr && PlayerWorld::ActorOf(collider) == owner())
    {
        GameObjectRecycle(true);
    }
}

}  // namespace GamePlay
