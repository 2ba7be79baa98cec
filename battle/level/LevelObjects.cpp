/*
 * Ties an arena collider's physics body to the life of its component, and gives moving floors
 * their frame mapping and rider list. Once Bind has handed the body over, enabling, disabling and
 * destruction are passed on through one stored physics pointer, and null there means nothing to
 * do. The floor's two mappings share its starting position and angle, so both must be set before
 * points are mapped.
 */
#include "battle/level/LevelObjects.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Quaternion.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace GamePlay
{

void LevelCollider::Bind(dm::engine::physics::PhysicsWorld* physics, dm::engine::physics::BodyHandle body_,
                         dm::engine::physics::ColliderHandle collider)
{
    physics_ = physics;
    body = body_;
    handle = collider;
    if (physics_ != nullptr)
    {
        // The component may have been enabled before it had a body, when OnEnable found no
        // physics, so the present state is copied here.
        physics_->SetEnabled(handle, IsActiveAndEnabled());
    }
}

LevelCollider::~LevelCollider()
{
    // Null after Release, so a body already destroyed there is not destroyed again.
    if (physics_ != nullptr)
    {
        physics_->DestroyBody(body);
    }
}

void LevelCollider::OnEnable()
{
    if (physics_ != nullptr)
    {
        physics_->SetEnabled(handle, true);
    }
}

void LevelCollider::OnDisable()
{
    if (physics_ != nullptr)
    {
        physics_->SetEnabled(handle, false);
    }
}

void LevelCollider::OnDestroy()
{
    Release();
}

void LevelCollider::Release()
{
    if (physics_ != nullptr)
    {
        physics_->DestroyBody(body);
        // Forgetting the pointer turns later callbacks and the destructor into no-ops, so Release
        // must run while the physics world still exists.
        physics_ = nullptr;
        handle = {};
        body = {};
    }
}

namespace
{

dm::engine::scene::Vector3 Rotate(dm::engine::scene::Vector3 v, float degrees)
{
    const double r = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
    const auto c = static_cast<float>(std::cos(r));
    const auto s = static_cast<float>(std::sin(r));
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

}  // namespace

dm::engine::scene::Vector3 MovingFloor::GetTransformPoint(dm::engine::scene::Vector3 point) const
{
    // Start frame -> floor-local through the starting pose, then local -> world through the pose now.
    const dm::engine::scene::Vector3 scale = GetTransform().LossyScale();
    // With a start at (10, 0), no turn and scale 2, point (14, 0) becomes local (2, 0); once the
    // floor is at (10, 5) it maps to (14, 5).
    dm::engine::scene::Vector3 local =
        Rotate({point.x - originalPosition.x, point.y - originalPosition.y, point.z - originalPosition.z},
               -originalAngle);
    // An axis scaled to zero gives 0 instead of a division by zero.
    local = {scale.x != 0.0f ? local.x / scale.x : 0.0f, scale.y != 0.0f ? local.y / scale.y : 0.0f,
             scale.z != 0.0f ? local.z / scale.z : 0.0f};
    return GetTransform().TransformPoint(local);
}

dm::engine::scene::Vector3 MovingFloor::GetInverseTransformPoint(dm::engine::scene::Vector3 point) const
{
    const dm::engine::scene::Vector3 scale = GetTransform().LossyScale();
    const dm::engine::scene::Vector3 local = GetTransform().InverseTransformPoint(point);
    const dm::engine::scene::Vector3 turned =
        Rotate({local.x * scale.x, local.y * scale.y, local.z * scale.z}, originalAngle);
    return {turned.x + originalPosition.x, turned.y + originalPosition.y, turned.z + originalPosition.z};
}

void MovingFloor::AddRider(Entity& rider)
{
    if (!IsRiding(rider))
    {
        riders_.push_back(&rider);
    }
}

void MovingFloor::RemoveRider(const Entity& rider)
{
    const auto it = std::find(riders_.begin(), riders_.end(), &rider);
    if (it != riders_.end())
    {
        // Later riders shift down and keep their order, so a loop over riders() must not call this
        // midway.
        riders_.erase(it);
    }
}

bool MovingFloor::IsRiding(const Entity& rider) const
{
    return std::find(riders_.begin(), riders_.end(), &rider) != riders_.end();
}

dm::engine::fixmath::FixedVector2 Teleportal::TS_Position() const
{
    const dm::engine::scene::Vector3 p = GetTransform().Position();
    return dm::engine::fixmath::FixedVector2::FromFloat({p.x, p.y});
}

}  // namespace GamePlay
