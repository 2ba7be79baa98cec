/*
 * Keeps a ring of trigger balls turning round an actor and reports what they touch. CreatBalls
 * spawns the group and its balls, giving each ball the owner and a copy of the callback. From then
 * on the group's step follows the owner, advances the angle and places the balls with their
 * colliders. A contact passes one filter in the ball, then splits by layer and tag: actors and
 * projectiles end in the callback, interactive obstacles are handled in the ball. The group holds
 * plain pointers to its balls and disposes them with itself.
 */
#include "battle/objects/AmuletBall.h"

#include "engine/fixmath/FloatMath.h"
#include "engine/physics/FixedPhysics.h"
#include "engine/physics/PhysicsWorld.h"

#include "battle/entity/Actor.h"
#include "battle/entity/ActorContext.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/ContactParts.h"
#include "battle/level/LevelLayers.h"
#include "battle/objects/MapObjectLevel.h"
#include "battle/objects/MapObjectMath.h"

#include "generated/tables/ConstCfg.h"

#include <algorithm>
#include <cmath>

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using dm::engine::fixmath::FloatVector2;

namespace
{

// Our own float sine and cosine, so every build turns the ring to the same bits.
FloatVector2 Turn(FloatVector2 v, float degrees)
{
    // Degrees to radians. Positive angles turn counter-clockwise: (0, 1) turned by 90 gives (-1,
    // 0).
    const float r = degrees * 0.017453292f;
    const float c = dm::engine::fixmath::CosF(r);
    const float s = dm::engine::fixmath::SinF(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

int Layer(const dm::engine::physics::PhysicsWorld& physics, std::string_view name)
{
    return LayerNumber(physics, name);
}

}  // namespace

// A ball.

void AmuletBall::Init()
{
    // Only a default: CreatBalls overwrites it with the ball model path after the spawn.
    appearPath = "CommonAppear";
    Entity::Init();
}

void AmuletBall::ApplyTemplate(const ObjectTemplate& t)
{
    const ActorContext* actors = Actor::Context();
    // Without a physics world the ball gets no collider.
    if (actors == nullptr || actors->physics == nullptr)
    {
        return;
    }
    dm::engine::physics::ColliderDef def;
    def.shape = dm::engine::physics::ShapeKind::Circle;
    def.radius = t.colliderRadius;
    def.isTrigger = true;
    // A negative lookup result becomes layer 0, so the definition never carries a negative layer.
    def.layer = std::max(Layer(actors->physics->World(), "Projectile"), 0);
    def.tag = "AmuletBall";
    ballCollider.Create(*this, def, MapObjectMath::Plane(position()));
}

// Moves the collider to where the ball stands now, so the ball must be in place before Setup,
// which calls this first.
void AmuletBall::Reset()
{
    Entity::Reset();
    ballCollider.SetEnabled(true);
    ballCollider.MoveTo(TS_Position());
}

void AmuletBall::Setup(Actor* owner_, Callback callback)
{
    Reset();
    contactCount_ = 0;
    owner = owner_;
    ontriggeraction = std::move(callback);
    // The offset from the owner at set-up time; it is not updated as the ring turns.
    initposition = owner != nullptr ? TS_Position() - owner->TS_Position() : FixedVector2{};
    SetHight(Fixed::FromFloat(-2.75f));
}

void AmuletBall::Dispose()
{
    // Clearing the owner makes later contacts return early, and clearing the callback releases
    // whatever it captured.
    owner = nullptr;
    ontriggeraction = nullptr;
    ballCollider.Destroy();
    Entity::Dispose();
}

void AmuletBall::OnSimulate(Fixed dt)
{
    Entity::OnSimulate(dt);
    // Starts a new contact list for the step. The old handles stay in the array, but only the
    // first contactCount_ entries count.
    contactCount_ = 0;
}

void AmuletBall::OnTriggerEnter2D(dm::engine::physics::ColliderHandle other)
{
    CollisionEnterThisFrame2D(other);
}

void AmuletBall::CollisionEnterThisFrame2D(dm::engine::physics::ColliderHandle other)
{
    const ActorContext* actors = Actor::Context();
    // A fallen owner's ring still follows it, but strikes and shields nothing: its kills would be
    // credited to the dead.
    if (!enable || !active() || actors == nullptr || actors->physics == nullptr || owner == nullptr ||
        !owner->isAlive())
    {
        return;
    }
    dm::engine::physics::FixedPhysics& physics = *actors->physics;
    // The search ends at contactCount_, so a handle left from an earlier step is not taken for a
    // repeat.
    const auto seen = collisionsThisFrame_.begin() + static_cast<std::ptrdiff_t>(contactCount_);
    if (std::find(collisionsThisFrame_.begin(), seen, other) != seen)
    {
        return;
    }
    // A full list only stops the recording; the contact itself is still dispatched below.
    if (contactCount_ < kContactsPerStep)
    {
        collisionsThisFrame_[contactCount_++] = other;
    }
    const FixedVector2 contact = physics.Position(physics.World().BodyOf(other)) - TS_Position();
    const int layer = physics.World().LayerOf(other);
    // The order decides: the obstacle layer wins over the tag, and the DamageCollider tag wins
    // over the projectile layer.
    if (layer == Layer(physics.World(), "Obstacle"))
    {
        OnCollision_Obstacle(contact, other);
    }
    else if (physics.World().CompareTag(other, "DamageCollider"))
    {
        OnCollision_Damage(contact, other);
    }
    else if (layer == Layer(physics.World(), "Projectile"))
    {
        OnCollision_Projectile(contact, other);
    }
}

void AmuletBall::OnCollision_Obstacle(FixedVector2 contact, dm::engine::physics::ColliderHandle other)
{
    // The context and its physics are used unchecked here; CollisionEnterThisFrame2D has tested
    // both before the call.
    const ActorContext* actors = Actor::Context();
    if (!actors->physics->World().CompareTag(other, "InteractiveObstacle"))
    {
        return;
    }
    if (InteractiveObstacle* obstacle = MapObjectLevel::InteractiveObstacleOf(other))
    {
        // Normalising makes the push equally strong at any distance: a contact of (3, 4) becomes
        // (0.6, 0.8) and then (12, 16).
        obstacle->Interact(contact.Normalized() * Fixed::FromInt(20));
    }
}

void AmuletBall::OnCollision_Damage(FixedVector2 contact, dm::engine::physics::ColliderHandle other)
{
    const ActorContext* actors = Actor::Context();
    auto* part = dynamic_cast<IActorCollider*>(actors->behaviourOf ? actors->behaviourOf(other) : nullptr);
    Actor* actor = part != nullptr ? part->ColliderOwner() : nullptr;
    // The owner, the dead and dashing actors are left out, as is an actor that lists this ball's
    // collider among its deflected ones.
    if (actor == nullptr || !actor->isAlive() || actor == owner || actor->IsDashing() ||
        actor->deflectedColliders.count(ballCollider.collider()) != 0)
    {
        return;
    }
    // Actors that are not opponents count only while the teammateDiscCollider constant is on.
    if (!BattleExtension::AreOpponents(owner, actor) && !ConstCfg::teammateDiscCollider())
    {
        return;
    }
    OnCollision_Damage(contact, *actor);
}

void AmuletBall::OnCollision_Damage(FixedVector2 contact, Actor& actor)
{
    if (ontriggeraction)
    {
        ontriggeraction(contact, &actor);
    }
}

void AmuletBall::OnCollision_Projectile(FixedVector2 contact, dm::engine::physics::ColliderHandle other)
{
    if (!ontriggeraction)
    {
        return;
    }
    const ActorContext* actors = Actor::Context();
    // No owner or team test is made here, so the callback must sort out projectiles of its own
    // side.
    auto* projectile = dynamic_cast<Entity*>(actors->behaviourOf ? actors->behaviourOf(other) : nullptr);
    ontriggeraction(contact, projectile);
}

// The ring.

AmuletBallGroup* AmuletBallGroup::CreatBalls(Actor& owner, std::string_view ballPath,
                                             std::string_view ballModelPath, int count, Fixed distance,
                                             Fixed speed, AmuletBall::Callback callback)
{
    // The group is spawned first because its position is the centre the balls are laid round.
    auto* group = SpawnObject<AmuletBallGroup>("AmuletBallGroup", kKind, owner.position());
    if (group == nullptr)
    {
        return nullptr;
    }
    const FloatVector2 up{0.0f, 1.0f};
    const float d = distance.ToFloat();
    for (int i = 0; i < count; ++i)
    {
        // With four balls the angles are -180, -90, 0 and 90, which puts them below, right, above
        // and left of the centre. A count of zero skips the loop, so nothing is divided by it.
        const float angle = static_cast<float>(i) / static_cast<float>(count) * 360.0f - 180.0f;
        const FloatVector2 dir = Turn(up, angle);
        const dm::engine::fixmath::FloatVector3 centre = group->position();
        auto* ball = SpawnObject<AmuletBall>(ballPath, AmuletBall::kKind,
                                             {centre.x + dir.x * d, centre.y + dir.y * d, centre.z});
        // A ball that fails to spawn leaves a gap; the others keep the angles worked out from the
        // full count.
        if (ball == nullptr)
        {
            continue;
        }
        ball->appearPath = std::string(ballModelPath);
        // Kept unturned: PlaceBalls turns this same offset afresh each step.
        ball->ringOffset = {dir.x * d, dir.y * d};
        // The same angle as the offset, so the ball's own up points away from the centre.
        ball->TS_Rotation(dm::engine::fixmath::FixedQuaternion::AngleAxis(
            Fixed::FromFloat(angle), {Fixed::Zero(), Fixed::Zero(), Fixed::One()}));
        ball->Setup(&owner, callback);
        group->balls.push_back(ball);
    }
    group->Setup(&owner, speed);
    return group;
}

void AmuletBallGroup::Init()
{
    Entity::Init();
    // Room for a usual ring without reallocation, not a limit.
    balls.reserve(8);
}

void AmuletBallGroup::Setup(Actor* owner_, Fixed speed)
{
    owner = owner_;
    rotate_speed = speed.ToFloat();
    turned = 0.0f;
}

// Disposes each ball and then empties the list, so a second call does not reach the same balls
// again.
void AmuletBallGroup::Dispose()
{
    owner = nullptr;
    for (AmuletBall* ball : balls)
    {
        ball->Dispose();
    }
    balls.clear();
    Entity::Dispose();
}

// The centre and the angle are brought up to date before the balls are placed, otherwise they
// would trail by a step. Without an owner the ring turns where it stands. The angle wraps: 359
// plus a step of 3 gives 2.
void AmuletBallGroup::OnSimulate(Fixed dt)
{
    Entity::OnSimulate(dt);
    if (owner != nullptr)
    {
        TS_Position(owner->TS_Position());
    }
    // The turn is the engine transform's, in floats.
    turned = std::fmod(turned + rotate_speed * MapObjectMath::FixedTime().ToFloat(), 360.0f);
    PlaceBalls();
}

void AmuletBallGroup::PlaceBalls()
{
    const dm::engine::fixmath::FloatVector3 centre = position();
    for (AmuletBall* ball : balls)
    {
        // Turning the original offset by the total angle, not the last position by a small one,
        // keeps rounding from changing the ring's radius over time.
        const FloatVector2 offset = Turn(ball->ringOffset, turned);
        ball->position({centre.x + offset.x, centre.y + offset.y, ball->position().z});
        // The collider is moved along with the ball, so contacts are tested at the new place. The
        // ball keeps its own z.
        ball->ballCollider.MoveTo(ball->TS_Position());
    }
}

}  // namespace GamePlay
