#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FixedVector2.h"

#include "battle/entity/Entity.h"
#include "battle/objects/EntityBody.h"
#include "battle/objects/ObjectTemplates.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace GamePlay
{

class Actor;

/// One ball of an amulet ring: a small trigger on the projectile layer that sorts what it touches into
/// obstacles, actors and projectiles and hands each to its creator's callback, once per collider per
/// battle step. It does nothing to them itself.
class AmuletBall : public Entity
{
public:
    static constexpr TemplateKind kKind = TemplateKind::AmuletBall;
    static constexpr std::size_t kContactsPerStep = 16;
    /// The contact vector (the other collider's position minus the ball's, not normalised) and the
    /// actor or projectile touched (none for a projectile without an entity).
    using Callback = std::function<void(dm::engine::fixmath::FixedVector2 contact, Entity* other)>;

    EntityBody ballCollider;
    Actor* owner = nullptr;
    Callback ontriggeraction;
    dm::engine::fixmath::FixedVector2 initposition;
    /// Where the ball sits on its ring, relative to the ring's centre before the ring turns.
    dm::engine::fixmath::FloatVector2 ringOffset;

    void Init() override;
    void ApplyTemplate(const ObjectTemplate& t);
    virtual void Setup(Actor* owner_, Callback callback);
    void Reset() override;
    void Dispose() override;
    void OnTriggerEnter2D(dm::engine::physics::ColliderHandle other) override;

    virtual void CollisionEnterThisFrame2D(dm::engine::physics::ColliderHandle other);
    virtual void OnCollision_Projectile(dm::engine::fixmath::FixedVector2 contact,
                                        dm::engine::physics::ColliderHandle other);
    virtual void OnCollision_Obstacle(dm::engine::fixmath::FixedVector2 contact,
                                      dm::engine::physics::ColliderHandle other);
    virtual void OnCollision_Damage(dm::engine::fixmath::FixedVector2 contact,
                                    dm::engine::physics::ColliderHandle other);
    virtual void OnCollision_Damage(dm::engine::fixmath::FixedVector2 contact, Actor& actor);

protected:
    void OnSimulate(Fixed dt) override;

private:
    std::array<dm::engine::physics::ColliderHandle, kContactsPerStep> collisionsThisFrame_{};
    std::size_t contactCount_ = 0;
};

/// A ring of amulet balls that follows an actor and turns at a fixed angular speed.
class AmuletBallGroup : public Entity
{
public:
    static constexpr TemplateKind kKind = TemplateKind::AmuletBallGroup;

    std::vector<AmuletBall*> balls;
    Actor* owner = nullptr;
    /// Degrees per second, counter-clockwise.
    float rotate_speed = 0.0f;
    Fixed radius;
    /// How far the ring has turned, in degrees.
    float turned = 0.0f;

    /// A ring of `count` balls of the entity template `ballPath` at `distance` around the owner; the
    /// first sits opposite the ring's up vector and the others evenly round the circle.
    static AmuletBallGroup* CreatBalls(Actor& owner, std::string_view ballPath,
                                       std::string_view ballModelPath, int count, Fixed distance, Fixed speed,
                                       AmuletBall::Callback callback);

    void Init() override;
    void ApplyTemplate(const ObjectTemplate&) {}
    void Setup(Actor* owner_, Fixed speed);
    void Dispose() override;

protected:
    void OnSimulate(Fixed dt) override;

private:
    void PlaceBalls();
};

}  // namespace GamePlay
