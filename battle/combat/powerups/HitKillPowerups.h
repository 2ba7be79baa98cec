#pragma once

#include "battle/combat/powerups/Powerup.h"

namespace GamePlay::Powerup
{

/// A chance on every hit of the hero to weaken a victim hit by disc or melee, stacking to overlay.
class Weak : public Powerup
{
public:
    Fixed probability;
    Fixed overlay;
    Fixed duration;
    Fixed weakdegree;
    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
};

class Stun : public Powerup
{
public:
    Fixed stunProbability;
    Fixed stunDuration;
    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
};

class SlowDown : public Powerup
{
public:
    Fixed slowDownProbability;
    Fixed slowDownDuration;
    Fixed slowDownRate;
    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
};

/// Disc and melee hits drain the victim's energy.
class LossSP : public Powerup
{
public:
    Fixed spLoss;
    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
};

/// A critical hit heals the hero by ratio of its HpLimit.
class CriticalReturnHP : public Powerup
{
public:
    Fixed ratio;
    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
};

/// Melee hits refill ultimate energy.
class MeleeRuturnUlimateSP : public Powerup
{
public:
    Fixed returnSP;
    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
};

/// Disc and melee hits heal the hero's side around it.
class RecoverAOE : public Powerup
{
public:
    Fixed AOERadius;
    Fixed RecoverValue;
    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
};

/// A chance on every kill of an explosion at the victim.
class KillBomb : public Powerup
{
public:
    Fixed probability;
    Fixed radius;
    Fixed ratio;
    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
};

/// A chance on every kill of slowing the enemies around the victim.
class KillSlowDown : public Powerup
{
public:
    Fixed probability;
    Fixed radius;
    Fixed sd_duration;
    Fixed sd_ratio;
    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
};

/// Faster for a while after a kill.
class KillMoveFaster : public Powerup
{
public:
    Fixed buffDuration;
    Fixed moveSpeedRate;
    Fixed tierLimit;
    Fixed cd;
    Fixed addWalkSpeed;
    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
    void OnSimulate(Fixed dt) override;
};

class KillReturnHP : public Powerup
{
public:
    Fixed ratio;
    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
};

class KillReturnUSP : public Powerup
{
public:
    Fixed ratio;
    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
};

/// Picking up the disc heals; the disc heals teammates it touches too.
class OverExcited : public Powerup
{
public:
    Fixed healHitRatio;
    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
    void RecoveryForFriend(Actor& teammate);
};

/// A cleared breakthrough stage heals.
class BreakthroughReturnHP : public Powerup
{
public:
    Fixed ratio;
    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
};

}  // namespace GamePlay::Powerup
