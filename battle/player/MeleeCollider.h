#pragma once

#include "engine/fixmath/FloatVector3.h"

#include "battle/player/PlayerColliders.h"

namespace GamePlay
{

/// The swinging hero's own side of a melee contact: a clash with an opposing swing (impact line,
/// shake, recoil by mass), a push on an interactive obstacle with a bounce, or the lunge stopped at an
/// actor. It deals no damage: the struck hero's damage collider does.
class MeleeCollider : public PlayerCollider
{
public:
    void OnTriggerEnter2D(ColliderHandle other) override;
    void OnMeleeTrigger(ColliderHandle other, Vec2 direction);
    void OnInteractiveObstacleTrigger(ColliderHandle other, Vec2 direction);
    void OnDamageColliderTrigger(ColliderHandle other, Vec2 direction);
    /// Ignores the other swing for nine frames and is thrown back 24 × 1.5 × the mass ratio for 0.4 s.
    void Confront(ColliderHandle other);
    void CreateImpactLine(dm::engine::fixmath::FloatVector3 location);
};

}  // namespace GamePlay
