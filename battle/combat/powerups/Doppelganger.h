#pragma once

#include "engine/fixmath/Fixed.h"

#include "battle/combat/powerups/Powerup.h"
#include "battle/entity/Actor.h"

#include <cstdint>
#include <map>
#include <vector>

namespace GamePlay
{

enum class DoppelgangerType : std::int32_t
{
    Shooter = 0,
    Warrior = 1,
};

/// A clone of a hero: stands where it was placed, turns to the nearest enemy in range and attacks it
/// on a cooldown until its lifetime runs out or a newer clone replaces it. Its statistics are a new,
/// empty record, so it is never alive to the battle's tests of life.
class Doppelganger : public Actor
{
public:
    Actor* onwer = nullptr;
    Fixed durantion;
    Fixed attackcd;
    bool timeout = false;
    DoppelgangerType dtype = DoppelgangerType::Shooter;
    bool isPenetrate = false;

    void Init() override;
    void Dispose() override;
    void Setup(Actor& owner, DoppelgangerType kind, Fixed lifetime, Fixed cooldown, Fixed damage);
    void SetProperty(Fixed damage);
    /// Moves away from every actor it was placed on: to the mirror point of each through it, in turn.
    void SpawnPenetrateActors();
    void TimeOut() { timeout = true; }
    void CheckThrow();
    void Attack(Actor& target);
    void DoAction();
    void Throw();
    void Melee();

    /// The live clones of an owner, oldest first.
    static std::vector<Doppelganger*>& ClonesOf(const Actor& owner);

protected:
    void OnSimulate(Fixed dt) override;

private:
    // The list to leave is found by this, not through `onwer`: at the battle's end the hero may go first.
    std::int64_t ownerGuid_ = 0;
};

}  // namespace GamePlay

namespace GamePlay::Powerup
{

/// A chance on every hit the hero lands to summon a shooting clone beside it.
class Doppelganger : public Powerup
{
public:
    Fixed probability;
    Fixed radius;
    Fixed duration;
    Fixed countLimit;
    Fixed throwDamageRatio;
    Fixed throwCD;
    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
};

}  // namespace GamePlay::Powerup
