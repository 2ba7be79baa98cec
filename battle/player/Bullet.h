#pragma once

#include "battle/player/ProjectileBase.h"

#include <string_view>

namespace GamePlay
{

/// The shot of a doppelganger: straight, one hit of the damage fixed at its set-up, ended by the first
/// actor, obstacle or wall. Main thread of the battle.
class Bullet : public ProjectileBase
{
public:
    static constexpr std::string_view kTemplate = "Bullet";

    Fixed throwDamage;

    void Init() override;
    /// The projectile's set-up; the damage is the owner's throwDamage now.
    void Setup(Actor* owner, Vec2 direction, Fixed strength, Fixed duration) override;
    void OnCollision_Obstacle(Vec2 normal, ColliderHandle collider) override;
    void OnCollision_Damage(Vec2 normal, ColliderHandle collider) override;
    void OnCollision_Damage(Actor* target) override;
};

}  // namespace GamePlay
