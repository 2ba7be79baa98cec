#pragma once

#include "battle/combat/powerups/Powerup.h"

namespace GamePlay::Powerup
{

/// A last stand instead of death, once: the hero lives at 1 HP, invulnerable for a while, and its disc
/// and melee hits heal it during a leech window.
class DorderDeath : public Powerup
{
public:
    Fixed leech_duration;
    Fixed leech_ratio;
    Fixed invincible_duration;
    Fixed _leech_duration;
    Fixed _invincible_duration;
    bool isUesed = false;

    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
    void OnSimulate(Fixed dt) override;
    /// The last stand: nothing once spent.
    void Enable();
};

/// Invulnerable for a while after a hit taken, then a cooldown.
class BeHitInvlunerable : public Powerup
{
public:
    Fixed duration;
    Fixed cooldown;
    Fixed _cd;
    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
    void OnSimulate(Fixed dt) override;
};

/// Every hit taken answers with damage to the enemies around; counter damage itself is not answered.
class CounterDamage : public Powerup
{
public:
    Fixed counterDamageRadius;
    Fixed counterDamageRatio;
    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
};

/// A chance on every hit taken of a Revenge buff: more damage dealt and more taken.
class Revenge : public Powerup
{
public:
    Fixed probability;
    Fixed duration;
    Fixed damageupratio;
    Fixed behitupratio;
    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
};

/// Extra critical chance after duration seconds without a hit taken.
class OutOfFightCritical : public Powerup
{
public:
    Fixed duration;
    Fixed ratio;
    Fixed cd;
    bool inCritical = false;
    void Initialize(Actor& player, Skill& owner) override;
    void OnGain() override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
    void OnSimulate(Fixed dt) override;
    void Dispose() override;

private:
    void TakeBonusBack();
};

/// A shield of damageRatio × HpLimit when health falls to hpRatio, with a cooldown from the raise.
class Shield : public Powerup
{
public:
    Fixed hpRatio;
    Fixed damageRatio;
    Fixed cooldown;
    Fixed cd;
    Fixed absorbDamage;
    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
    void OnSimulate(Fixed dt) override;
};

/// A Rage buff while health is at or below rageEffectiveHP; it goes with the powerup.
class Rage : public Powerup
{
public:
    Fixed rageEffectiveHP;
    Fixed rageSlopeFactor;
    Fixed rageInterceptFactor;
    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
    void Dispose() override;

private:
    bool added_ = false;
};

}  // namespace GamePlay::Powerup
