/*
 * Moves loose pieces in two halves: a physics body owns the position on the plane, while the
 * height is integrated here and written to the transform. ApplyForce launches a piece, making its
 * body on first use, and Update then runs Tick each frame until the piece has landed, waited and
 * shrunk. Between frames the contact hooks squash it, kick it or put it on a moving floor.
 * Squashing, falling into a gap and vanishing all end in Reset, which switches the object and its
 * collider off but keeps the body for the next launch.
 */
#include "battle/objects/DebrisPhysical.h"

#include "engine/physics/FixedPhysics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include "core/util/Easing.h"

#include "battle/entity/Actor.h"
#include "battle/entity/ActorContext.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/ContactParts.h"
#include "battle/entity/PFXType.h"
#include "battle/level/LevelLayers.h"
#include "battle/level/LevelManager.h"
#include "battle/objects/MapObjectLevel.h"
#include "battle/objects/MapObjectMath.h"
#include "battle/objects/MapObjectServices.h"
#include "battle/world/TimeKeeper.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using dm::engine::fixmath::FloatVector2;
using dm::engine::scene::Vector3;

namespace
{

float Length(FloatVector2 v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// A planar direction turned by −90 degrees about the height axis, normalised.
Vector3 SpinAxisOf(FloatVector2 v)
{
    const float l = Length(v);
    // A piece without planar speed has no axis, and the early return avoids dividing by zero.
    // Otherwise (3, 4) has length 5 and gives the axis (0.8, -0.6, 0).
    if (l <= 0.0f)
    {
        return {};
    }
    return {v.y / l, -v.x / l, 0.0f};
}

// Null until the actor context and its physics exist, so each caller checks it. A non-null result
// also proves that Actor::Context() is set.
dm::engine::physics::PhysicsWorld* Physics()
{
    const ActorContext* actors = Actor::Context();
    return actors != nullptr && actors->physics != nullptr ? &actors->physics->World() : nullptr;
}

}  // namespace

bool DebrisPhysical::CreateBody(float radius)
{
    dm::engine::physics::PhysicsWorld* physics = Physics();
    if (physics == nullptr)
    {
        return false;
    }
    // A body made earlier is kept as it is, with its collider and radius; the argument then has no
    // effect.
    if (body_)
    {
        return true;
    }
    // This value serves the gap probe and the made-up contact point of obstacles. The physics
    // circle below takes the plain radius instead.
    colliderRadius = radius * GetTransform().LocalScale().x * 0.66f;
    const Vector3 p = GetTransform().Position();
    body_ = physics->CreateBody(
        {.type = dm::engine::physics::BodyType::Dynamic, .position = {p.x, p.y}, .listener = this});
    dm::engine::physics::ColliderDef def;
    def.shape = dm::engine::physics::ShapeKind::Circle;
    // The lower bound keeps a zero or negative radius from making a degenerate circle.
    def.radius = std::max(radius, 0.01f);
    def.layer = std::max(LayerNumber(*physics, "Particle3D"), 0);
    def.tag = kTag;
    // A sensor: the arena's solid floors and walls would otherwise push a piece about. Pieces only
    // need their contacts (strikes, floors, obstacles), never a collision response.
    def.isTrigger = true;
    collider_ = physics->AddCollider(body_, def);
    return static_cast<bool>(collider_);
}

void DebrisPhysical::OnDestroy()
{
    // The body holds this component as its listener, so it has to go before the component does.
    if (dm::engine::physics::PhysicsWorld* physics = Physics(); physics != nullptr && body_)
    {
        physics->DestroyBody(body_);
    }
    body_ = {};
    collider_ = {};
}

FloatVector2 DebrisPhysical::PlanarVelocity() const
{
    const dm::engine::physics::PhysicsWorld* physics = Physics();
    return physics != nullptr && body_ ? physics->LinearVelocity(body_) : FloatVector2{};
}

void DebrisPhysical::SetPlanarVelocity(FloatVector2 v)
{
    if (dm::engine::physics::PhysicsWorld* physics = Physics(); physics != nullptr && body_)
    {
        physics->SetLinearVelocity(body_, v);
    }
}

FloatVector2 DebrisPhysical::PlanarPosition() const
{
    const Vector3 p = GetTransform().Position();
    return {p.x, p.y};
}

void DebrisPhysical::InitDebris()
{
    // Remembers the resting place in local space, which Reset restores. Until this has run, Reset
    // leaves position and scale alone.
    initPos = GetTransform().LocalPosition();
    debrisInitZ = initPos.z;
    initialised = true;
}

void DebrisPhysical::ApplyForce(dm::engine::fixmath::FixedVector3 direction)
{
    GetGameObject().SetActive(true);
    // CreateBody multiplies by 0.66 again, so the division cancels it: the default 0.2 goes in as
    // about 0.303 and, at local scale 1, comes out as 0.2.
    CreateBody(colliderRadius / 0.66f);
    dm::engine::physics::PhysicsWorld* physics = Physics();
    if (physics != nullptr && body_)
    {
        // StopBody switched the collider off at the last reset. The body also still stands where
        // the previous flight ended, and Tick copies its position to the transform, so without the
        // move below the piece would jump back there.
        physics->SetEnabled(collider_, true);
        const Vector3 p = GetTransform().Position();
        physics->SetTransform(body_, {p.x, p.y}, 0.0f);
    }
    const FloatVector2 d{direction.x.ToFloat(), direction.y.ToFloat()};
    SetPlanarVelocity({d.x * speed, d.y * speed});
    isLanded = false;
    // Height points down, so a negative speed throws the piece up.
    velocityZ = -speedZ;
    spinAxis = SpinAxisOf(d);
    hasJustBounced = false;
    readyToBounce = false;
    numBounces = 0;
    spinSpeed = spinSpeedStart;
}

void DebrisPhysical::StopBody()
{
    SetPlanarVelocity({});
    if (dm::engine::physics::PhysicsWorld* physics = Physics(); physics != nullptr && collider_)
    {
        physics->SetEnabled(collider_, false);
    }
}

void DebrisPhysical::Reset()
{
    // Velocity and collider are stopped first, so a piece waiting for reuse neither drifts nor
    // reports contacts. The body itself stays.
    StopBody();
    riding = nullptr;
    isVanishing = false;
    scale = 1.0f;
    if (initialised)
    {
        GetTransform().SetLocalPosition({initPos.x, initPos.y, debrisInitZ});
        GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    GetGameObject().SetActive(false);
}

void DebrisPhysical::GetSquished()
{
    // The call is virtual: a hat or a slice resets in its own way.
    Reset();
}

void DebrisPhysical::OnBounce()
{
    ++numBounces;
    // Turns the fall into a smaller rise. With the default bounciness of 0.6, a fall at 10 becomes
    // a rise at 6 (velocityZ -6), and the next bounce is weaker again.
    velocityZ = -velocityZ * bounciness;
}

void DebrisPhysical::CheckForHazards()
{
    dm::engine::physics::PhysicsWorld* physics = Physics();
    const LevelManager* manager = LevelManager::Instance();
    // With an empty floor mask every spot would look like a gap, so the test is skipped.
    if (physics == nullptr || manager == nullptr || manager->floorLayers == 0)
    {
        return;
    }
    std::array<dm::engine::physics::ColliderHandle, 4> found{};
    // No floor collider under the piece means it is over a gap. Just the zero count matters, so
    // the four result slots are never read. The probe is a quarter smaller than colliderRadius.
    if (physics->OverlapCircle(PlanarPosition(), 0.75f * colliderRadius, manager->floorLayers, found) == 0)
    {
        const Vector3 p = GetTransform().Position();
        // The splash is played before Reset, which may move the transform back to its resting
        // place.
        MapObjectServices::Current().View().PlayPFX(static_cast<std::int32_t>(PFXType::SplashMini),
                                                    {p.x, p.y, p.z}, false);
        Reset();
    }
}

void DebrisPhysical::Vanish()
{
    if (!GetGameObject().ActiveInHierarchy())
    {
        return;
    }
    isVanishing = true;
    vanishTime = 0.0f;
}

void DebrisPhysical::Update()
{
    Tick(GetWorld().Time().deltaTime);
}

void DebrisPhysical::Tick(float frameTime)
{
    dm::engine::physics::PhysicsWorld* physics = Physics();
    dm::engine::scene::Transform& t = GetTransform();
    if (physics != nullptr && body_)
    {
        // The plane comes from the body; the height is the piece's own.
        FloatVector2 p = physics->Position(body_);
        if (riding != nullptr)
        {
            // The floor's motion goes into the position and not into the velocity, so the drag and
            // speed limit below act on the piece's own slide alone. A floor moving at 2 units a
            // second carries it 0.1 in a 0.05 s frame.
            p = {p.x + riding->velocity.x.ToFloat() * frameTime,
                 p.y + riding->velocity.y.ToFloat() * frameTime};
            physics->SetTransform(body_, p, 0.0f);
        }
        const Vector3 w = t.Position();
        t.SetPosition({p.x, p.y, w.z});
    }
    // The height in sub-steps of at most 1/60 s: at a coarse frame the bounces never settle.
    const int substeps = std::max(1, static_cast<int>(std::ceil(frameTime * 60.0f - 1e-4f)));
    // A 0.05 s frame gives 3 sub-steps of 1/60 s. The small 1e-4 keeps rounding from adding a
    // fourth, and a zero frame still makes one step with h = 0.
    const float h = frameTime / static_cast<float>(substeps);
    // The root spreads one fixed step's damping over the sub-steps: multiplied together they give
    // the same factor however many there are.
    const float damping = std::pow(std::clamp(1.0f - drag * MapObjectMath::FixedTime().ToFloat(), 0.0f, 1.0f),
                                   1.0f / static_cast<float>(substeps));
    for (int sub = 0; sub < substeps && !isLanded; ++sub)
    {
        float z = t.Position().z;
        // Being beyond floorThreshold means the piece has reached the floor, because z grows
        // downwards.
        if (!readyToBounce && z > floorThreshold)
        {
            readyToBounce = true;
        }
        if (z <= floorThreshold)
        {
            // Gravity is negative, so subtracting it adds downward speed: 9.82 * 9 / 60, about
            // 1.47 for each 1/60 s sub-step with the defaults.
            velocityZ -= gravity * gravityMod * h;
            hasJustBounced = false;
        }
        else
        {
            CheckForHazards();
            // CheckForHazards may have reset the piece. Going on would write a height over the
            // restored position.
            if (!GetGameObject().ActiveInHierarchy())
            {
                return;
            }
            // Allows one bounce per touch. The flag clears once the piece is back above the
            // threshold; without it, each sub-step still below would flip the velocity again.
            if (readyToBounce && !hasJustBounced)
            {
                hasJustBounced = true;
                OnBounce();
            }
        }
        velocityZ *= damping;
        z += velocityZ * h;
        const Vector3 w = t.Position();
        t.SetPosition({w.x, w.y, z});
        // Landing needs a vertical speed under 1, and either a height within 0.2 of the threshold
        // or almost no planar speed. It ends the sub-step loop, and the height stays put until the
        // next ApplyForce.
        if ((std::fabs(z - floorThreshold) < 0.2f || Length(PlanarVelocity()) < 0.1f) &&
            std::fabs(velocityZ) < 1.0f)
        {
            isLanded = true;
            velocityZ = 0.0f;
            // The random offset of up to half a second makes pieces that land together vanish at
            // different moments.
            landedTime = ::TimeKeeper::instance()->CurrentTime() + MapObjectLooks::Random().Range(0.0f, 0.5f);
            OnLanded();
        }
    }
    if (numBounces > 0)
    {
        const FloatVector2 v = PlanarVelocity();
        // After the first bounce the spin follows the full speed, height included. With the
        // default factor of 50, the turning stops once that speed is 0.3 or less.
        spinSpeed = spinSpeedBounce * std::sqrt(v.x * v.x + v.y * v.y + velocityZ * velocityZ);
        if (std::fabs(spinSpeed) > 15.0f)
        {
            spun += spinSpeed * frameTime;
        }
    }
    // The body's drag, then its speed limit.
    FloatVector2 v = PlanarVelocity();
    // Clamped at zero so that a very long frame stops the piece instead of reversing it. With drag
    // 2, a 0.05 s frame keeps 0.9 of the velocity.
    const float planarDamping = std::clamp(1.0f - drag * frameTime, 0.0f, 1.0f);
    v = {v.x * planarDamping, v.y * planarDamping};
    if (const float l = Length(v); l > speedLimit)
    {
        v = {v.x / l * speedLimit, v.y / l * speedLimit};
    }
    SetPlanarVelocity(v);
    if (isLanded)
    {
        const MapObjectLevel* level = MapObjectLevel::Current();
        // A landed piece at rest can't reach a gap by itself, so it is tested just while sliding
        // or while the level is falling apart under it.
        if (Length(PlanarVelocity()) > 0.1f || (level != nullptr && level->isFallingApart))
        {
            CheckForHazards();
            if (!GetGameObject().ActiveInHierarchy())
            {
                return;
            }
        }
    }
    // A lifetime of zero or less keeps a landed piece for good. landedTime may lie up to 0.5 s
    // ahead, so the default lifetime of 0.5 starts the vanishing 0.5 to 1 s after landing.
    if (lifetimeDuration > 0.0f && isLanded && !isVanishing &&
        ::TimeKeeper::instance()->TimeSince(Fixed::FromFloat(landedTime)) >=
            Fixed::FromFloat(lifetimeDuration))
    {
        Vanish();
    }
    else if (isVanishing)
    {
        vanishTime += frameTime;
        if (vanishTime >= vanishDuration)
        {
            Reset();
            // Reset has put the scale back to its resting value, and the shrinking below would
            // overwrite it.
            return;
        }
        scale = Easing::CubicOut(std::clamp(vanishDuration - vanishTime / vanishDuration, 0.0f, 1.0f));
        t.SetLocalScale({scale, scale, scale});
    }
}

void DebrisPhysical::SpinAxisFromVelocity()
{
    spinAxis = SpinAxisOf(PlanarVelocity());
}

void DebrisPhysical::OnCollisionEnter(const dm::engine::physics::ContactEvent& e)
{
    CollisionEnter2D({Fixed::FromFloat(e.point.x), Fixed::FromFloat(e.point.y)}, e.other);
}

void DebrisPhysical::CollisionEnter2D(FixedVector2 point, dm::engine::physics::ColliderHandle other)
{
    dm::engine::physics::PhysicsWorld* physics = Physics();
    if (physics == nullptr || physics->LayerOf(other) == LayerNumber(*physics, "Floor"))
    {
        return;
    }
    if (physics->CompareTag(other, "MovingObstacle"))
    {
        if (const MovingObstacle* obstacle = MapObjectLevel::MovingObstacleOf(other);
            obstacle != nullptr && obstacle->movementState == MovingObstacle::MovementState::Moving)
        {
            // Compares the obstacle's motion with the direction from the piece to the contact. An
            // obstacle on the right moving left gives -1 and squashes; one moving right gives 1
            // and spares the piece, unless its collider already covers the piece's centre.
            const FixedVector2 here = FixedVector2::FromFloat(PlanarPosition());
            // A zero velocity (a turning obstacle) normalises to zero: it always comes at the piece.
            if (FixedVector2::Dot(obstacle->velocity.Normalized(), (point - here).Normalized()) <=
                    Fixed::Zero() ||
                physics->ContainsPoint(other, PlanarPosition()))
            {
                GetSquished();
                return;
            }
        }
    }
    SpinAxisFromVelocity();
}

void DebrisPhysical::OnTriggerEnter2D(dm::engine::physics::ColliderHandle other)
{
    dm::engine::physics::PhysicsWorld* physics = Physics();
    if (physics == nullptr)
    {
        return;
    }
    if (physics->CompareTag(other, "MovingObstacle"))
    {
        // The contact point of a sensor is the piece itself; the obstacle's side decides.
        const dm::engine::physics::BodyHandle body = physics->BodyOf(other);
        // Builds a contact point on the piece's rim facing the obstacle: with the obstacle at (3,
        // 4) from the piece and a radius of 0.2, the point is (0.12, 0.16) away. If both centres
        // coincide, the point is the piece itself, the dot product is zero and a moving obstacle
        // squashes it.
        const FloatVector2 o = physics->Position(body);
        const FloatVector2 here = PlanarPosition();
        const float dx = o.x - here.x;
        const float dy = o.y - here.y;
        const float l = std::sqrt(dx * dx + dy * dy);
        CollisionEnter2D(FixedVector2::FromFloat({here.x + (l > 0.0f ? dx / l : 0.0f) * colliderRadius,
                                                  here.y + (l > 0.0f ? dy / l : 0.0f) * colliderRadius}),
                         other);
        return;
    }
    // Strikes move landed pieces only; one in flight keeps its course.
    if (!isLanded)
    {
        return;
    }
    if (physics->CompareTag(other, "MeleeCollider") || physics->CompareTag(other, "DisarmCollider"))
    {
        const ActorContext* actors = Actor::Context();
        auto* striker =
            dynamic_cast<IActorCollider*>(actors->behaviourOf ? actors->behaviourOf(other) : nullptr);
        // The push starts from the striker's own collider position when the behaviour gives one,
        // otherwise from the centre of the touching body.
        const FloatVector2 from = striker != nullptr ? MapObjectMath::ToFloat2(striker->ColliderPosition())
                                                     : physics->Position(physics->BodyOf(other));
        const FloatVector2 here = PlanarPosition();
        const FloatVector2 away{here.x - from.x, here.y - from.y};
        const float l = Length(away);
        if (l > 0.0f)
        {
            // With the defaults the kick is 18 * 1.75 = 31.5, under the speed limit of 40.
            // isLanded stays true, so the piece slides without a new arc.
            SetPlanarVelocity({away.x / l * speed * 1.75f, away.y / l * speed * 1.75f});
        }
    }
    SpinAxisFromVelocity();
}

void DebrisPhysical::OnTriggerStay2D(dm::engine::physics::ColliderHandle other)
{
    dm::engine::physics::PhysicsWorld* physics = Physics();
    if (physics == nullptr || !isLanded || !physics->CompareTag(other, "MovingFloor"))
    {
        return;
    }
    MovingFloor* floor = MapObjectLevel::FloorOf(other);
    // Touching the edge isn't enough: the piece's centre must be over the floor. Where floors
    // overlap, the latest one reported takes over.
    if (floor != nullptr && riding != floor && physics->ContainsPoint(other, PlanarPosition()))
    {
        riding = floor;
    }
}

void DebrisPhysical::OnTriggerExit2D(dm::engine::physics::ColliderHandle other)
{
    dm::engine::physics::PhysicsWorld* physics = Physics();
    if (physics != nullptr && GetGameObject().ActiveInHierarchy() &&
        physics->CompareTag(other, "MovingFloor"))
    {
        riding = nullptr;
    }
}

void HatDebris::Reset()
{
    // Unlike the base, this restores the scale even if InitDebris never ran.
    StopBody();
    riding = nullptr;
    isVanishing = false;
    scale = 1.0f;
    GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    GetGameObject().SetActive(false);
}

void DeathBroken::InitBroken(std::int32_t color)
{
    sliceColor = color;
    initPos = GetTransform().LocalPosition();
    initialised = true;
}

void DeathBroken::Break(FixedVector2 sliceDirection)
{
    // The slice leaves its parent so that it no longer follows it. The parent field stays set,
    // since Reset needs it to put the slice back.
    GetTransform().SetParent(nullptr, true);
    if (parent != nullptr)
    {
        GetTransform().SetRotation(parent->Rotation());
    }
    GetGameObject().SetActive(true);
    // ApplyForce expects a unit direction, as it multiplies it by speed.
    const FixedVector2 d = sliceDirection.Normalized();
    ApplyForce({d.x, d.y, Fixed::Zero()});
}

void DeathBroken::Reset()
{
    // The slice rejoins its parent before the base reset, because that writes a local position and
    // scale, which count relative to the parent.
    if (parent != nullptr)
    {
        GetTransform().SetRotation(parent->Rotation());
        GetTransform().SetParent(parent, true);
    }
    DebrisPhysical::Reset();
}

void DeathBroken::GetSquished()
{
    DebrisPhysical::GetSquished();
    const Vector3 p = GetTransform().Position();
    MapObjectServices::Current().View().PlayPFX(static_cast<std::int32_t>(PFXType::Splatter), {p.x, p.y, p.z},
                                                false);
}

}  // namespace GamePlay
