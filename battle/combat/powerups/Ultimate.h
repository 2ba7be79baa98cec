#pragma once

#include "engine/fixmath/FixedVector2.h"

#include "battle/combat/powerups/Powerup.h"
#include "battle/entity/ISkillMgr.h"

#include <cstdint>

namespace GamePlay
{

/// The shape of the ultimate's aim indicator.
enum class PowerupAimShape : std::int32_t
{
    Circle = 0,
    Sector = 1,
    Rectangle = 2,
};

}  // namespace GamePlay

namespace GamePlay::Powerup
{

/// The base of the ultimates: a cast started by the ultimate button runs a preparation, a cast and a
/// recover phase of the row's lengths, counted in battle steps; the ultimate may lock its hero's
/// actions meanwhile. A cast always empties the hero's ultimate energy. The concrete class takes its
/// target point and sets its locks before the cast phase can begin, also when the preparation is 0.
class Ultimate : public Powerup, public IUltimate
{
public:
    PowerupAimShape shape = PowerupAimShape::Circle;
    /// The row's range (bots aim within it).
    Fixed range_;
    Fixed preparation;
    Fixed _preparationTimer;
    Fixed recover;
    Fixed _recoverTimer;
    Fixed cast;
    Fixed _castTimer;
    Fixed _cd;
    bool NoMove_ = false;
    bool NoRotate_ = false;
    bool NoDash_ = false;
    bool NoThrow_ = false;
    bool NoAttack_ = false;
    dm::engine::fixmath::FixedVector2 ultimate_vector;

    bool IsCasting() const override { return isCasting_; }
    bool NoMove() const override { return NoMove_; }
    bool NoRotate() const override { return NoRotate_; }
    bool NoDash() const override { return NoDash_; }
    bool NoThrow() const override { return NoThrow_; }
    bool NoAttack() const override { return NoAttack_; }
    Fixed range() const override { return range_; }

    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    /// Keeps the event's ultimate vector; the concrete classes start their cast from here.
    void Trigger(EEventData* data) override;
    void OnSimulate(Fixed dt) override;
    void FoldState(StateHasher& hasher) const override;
    /// The locks go with the ultimate.
    void Dispose() override;

    virtual float GetRadius() const { return 0.0f; }
    /// The cast's start: the stage record, the energy emptied, the phase timers, the analytics.
    virtual void OnPreparationStart();
    virtual void OnPreparationing(Fixed /*dt*/) {}
    virtual void OnCastStart();
    virtual void OnCasting(Fixed /*dt*/) {}
    virtual void OnRecoverStart();
    virtual void OnRecovering(Fixed /*dt*/) {}
    virtual void OnRecoverEnd();
    /// position + the ultimate vector × range; with no vector the input's aim point itself, else range
    /// ahead along the last movement or the facing.
    virtual dm::engine::fixmath::FixedVector2 TargetPoint();

    void Stopon(bool value);

protected:
    /// OnPreparationStart, then (when the preparation is 0 or less) the cast phase at once: after the
    /// concrete class has taken its target and set its locks.
    void StartCast();
    /// The hero's ultimate was pressed, it is not casting: the base Trigger and StartCast.
    void TriggerCast(EEventData* data);

private:
    bool isCasting_ = false;
};

/// Melee and throw damage up and attacks shorter for a while after each cast.
class UltimateAttackSpeedDamage : public Powerup
{
public:
    Fixed ratio;
    Fixed duration;
    Fixed _duration;
    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
    void OnSimulate(Fixed dt) override;
    void Dispose() override;
};

/// The next disc or melee hit after a cast adds ratio of the target's HpLimit (one pending bonus at
/// most).
class UltimateNextDamage : public Powerup
{
public:
    Fixed ratio;
    bool isUesed = true;
    void Initialize(Actor& player, Skill& owner) override;
    void OnGain() override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
    void OnHit(EEventData* data);
    void RevemoPropertys() override;
};

/// Every cast heals ratio of the hero's HpLimit.
class UltimateReturnHP : public Powerup
{
public:
    Fixed ratio;
    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
};

}  // namespace GamePlay::Powerup
