#pragma once

#include "battle/combat/DamageExt.h"
#include "battle/combat/powerups/Powerup.h"

namespace GamePlay::Powerup
{

/// A shock wave on the first melee strike after a cooldown.
class ChargeMeleeBump : public Powerup
{
public:
    Fixed cooldown;
    Fixed radius;
    Fixed damage;
    bool isCharge = false;
    Fixed cd;
    void Initialize(Actor& player, Skill& owner) override;
    void OnGain() override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
    void OnSimulate(Fixed dt) override;
    void StartCharge();
};

/// Faster for buffDuration after a dash; a dash during the speed-up extends it.
class DashMoveFaster : public Powerup
{
public:
    Fixed moveSpeedRate;
    Fixed buffDuration;
    Fixed _duration;
    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
    void OnSimulate(Fixed dt) override;
};

/// Armour for a while after a dash.
class DashSubtractDamage : public Powerup
{
public:
    Fixed duration;
    Fixed ratio;
    Fixed _duration;
    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
    void OnSimulate(Fixed dt) override;
    void Dispose() override;
};

/// Stealth a delay after a dash starts.
class DashStealth : public Powerup
{
public:
    Fixed stealthDelay;
    Fixed stealthDuration;
    Fixed delay;
    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
    void OnSimulate(Fixed dt) override;
};

class DashInvlunerable : public Powerup
{
public:
    Fixed buffDuration;
    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
};

/// Melee damage to the enemies around at the end of a dash (source fire: no armour).
class Bump : public Powerup
{
public:
    Fixed BumpRadius;
    Fixed BumpDamageMeleeRate;
    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
};

/// The enemies around frozen for 7 s at the end of a dash.
class QuickFreeze : public Powerup
{
public:
    Fixed FreezeRadius;
    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
};

/// The enemies around stunned at the end of a dash.
class JumpHitGround : public Powerup
{
public:
    Fixed hitGroundRadius;
    Fixed hitGroundStunDuration;
    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
};

/// Raised damage after a dash start (the JumpDamageUp buff), read through skill_jumpDamageUpRatio.
class JumpDamageUp : public Powerup, public IJumpDamageUpRatio
{
public:
    Fixed jumpDamageUpRatio_;
    Fixed jumpDamageUpDuration;
    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
    void RevemoPropertys() override;
    Fixed jumpDamageUpRatio() const override { return jumpDamageUpRatio_; }
};

/// The actor a dash runs into is stunned.
class DashStun : public Powerup
{
public:
    Fixed stunDuration;
    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
};

/// Listens on the dash start and does nothing.
class TriggerAction : public Powerup
{
public:
    void OnGain() override;
    void Trigger(EEventData* /*data*/) override {}
    void AddBuff(std::string_view /*buffName*/, Fixed /*duration*/) {}

private:
    bool listening_ = false;
};

/// The dash passes walls (the hero's dash reads the kind).
class DashThroughWalls : public Powerup
{
};

/// Extra melee strikes: meleeCount of them, meleeTick seconds apart.
class MultipleMelee : public Powerup
{
public:
    Fixed meleeCount;
    Fixed meleeTick;
    void RecordProperty() override;
};

}  // namespace GamePlay::Powerup
