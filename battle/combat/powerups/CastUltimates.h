#pragma once

#include "engine/fixmath/FloatVector2.h"

#include "battle/combat/powerups/Ultimate.h"

#include <cstdint>

namespace GamePlay::Powerup
{

/// The hero leaps to the target point: crouches facing it, flies there in an arc through the cast,
/// lands at the recover start stunning the enemies around, and strikes a sector before it
/// damageDelay later (within the same cast only).
class Ultimate_JumpSmash : public Ultimate
{
public:
    Fixed jumpHeight;
    Fixed stunDuration;
    Fixed radius;
    Fixed damage_rate;
    Fixed damageDelay;
    Fixed attack_angle;
    bool _isJumpDown = false;
    Fixed jump_height;
    Fixed jump_speed;
    dm::engine::fixmath::FixedVector2 jump_direction;
    const Fixed speedScaleA = Fixed::FromFloat(1.3f);
    const Fixed speedScaleB = Fixed::FromFloat(2.8f);
    Fixed speedScale = Fixed::One();
    const float _dropTiming = 0.375f;
    Fixed _start_height;
    Fixed _damageTimer;
    const dm::engine::fixmath::FloatVector2 _hitGround_PFX_Offset{0.0f, 4.0f};
    const dm::engine::fixmath::FloatVector2 _melee_PFX_Offset{0.0f, 2.0f};

    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
    void OnPreparationStart() override;
    void OnCasting(Fixed dt) override;
    void OnRecoverStart() override;
    void OnRecoverEnd() override;
    void OnSimulate(Fixed dt) override;
    void FoldState(StateHasher& hasher) const override
    {
        Ultimate::FoldState(hasher);
        hasher.Fold(_damageTimer);
    }
    void Dispose() override;
    float GetRadius() const override { return radius.ToFloat(); }

    /// The flight force of this step.
    dm::engine::fixmath::FixedVector2 CalculateJump();
    void OnMakeStun();
    void OnMakeDamage();

private:
    Fixed FallShare() const;
};

/// A volley of simple discs straight ahead during the cast, one at its start and one every interval,
/// while the hero may walk but not turn.
class Ultimate_Potshoot : public Ultimate
{
public:
    Fixed interval;
    Fixed frequency;
    Fixed disc_speed;
    Fixed disc_duration;
    Fixed disc_scale;
    Fixed disc_damage_rate;
    std::int32_t pfx_guan = 0;
    Fixed _interval;

    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
    void OnBreak() override;
    void OnPreparationStart() override;
    void OnCastStart() override;
    void OnCasting(Fixed dt) override;
    void OnRecoverEnd() override;
    void Dispose() override;
    void FoldState(StateHasher& hasher) const override
    {
        Ultimate::FoldState(hasher);
        hasher.Fold(_interval);
    }
    void OnIntervalCall();
    void OnEndCall();
};

}  // namespace GamePlay::Powerup
