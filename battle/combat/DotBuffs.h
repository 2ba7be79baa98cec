#pragma once

#include "battle/combat/Buff.h"

#include <cstdint>

namespace GamePlay
{

/// Burning: damage every tick (source fire), cut by the carrier's fire-reducing powerups; a refresh
/// keeps the tick rhythm; dash presses put it out; its end puts out the fire cells around the carrier.
class OnFireBuff : public Buff
{
public:
    Fixed damage;
    Fixed tick;
    Fixed tickTimer;
    Fixed chipTimer;

    void OnStart() override;
    void TryBreak() override;
    void OnExecute() override;
    void OnSimulate(Fixed dt) override;
    void OnEnd() override;
};

/// Poisoned: damage × the stack count every tick; a tick without a caster has attacker −1.
class ToxicBuff : public Buff
{
public:
    Fixed damage;
    Fixed toxicTick;
    Fixed toxicTickTimer;
    std::int32_t pfx = 0;

    void OnStart() override;
    void OnExecute() override;
    void OnSimulate(Fixed dt) override;
    void OnEnd() override;
};

/// The carrier's throw and melee damage lowered by rate of themselves; a refresh replaces it.
class WeakBuff : public Buff
{
public:
    Fixed rate;
    Fixed throw_weak_value;
    Fixed melee_weak_value;
    std::int32_t effect = 0;

    void OnStart() override;
    void OnEnd() override;
    void Reset();
};

/// The rage factors a hero's damage statistics read while it carries Rage.
class RageBuff : public Buff
{
public:
    Fixed rageSlopeFactor;
    Fixed rageInterceptFactor;

    void OnStart() override;
    void OnEnd() override;
    void Reset();
};

/// The revenge ratios: more damage dealt and more taken; a refresh replaces them.
class RevengeBuff : public Buff
{
public:
    Fixed damageup;
    Fixed behitdamageup;

    void OnStart() override;
    void OnEnd() override;
    void Reset();
};

/// Marks a target that takes more damage (its skill_damageDeepenRatio, cleared at the end).
class DamageDeepenBuff : public Buff
{
public:
    void OnEnd() override;
};

/// A hero whose damage is raised after a jump; keeps the weapon glow.
class JumpDamageUpBuff : public Buff
{
public:
    std::int32_t pfx1 = 0;

    void OnStart() override;
    void OnSimulate(Fixed dt) override;
    void OnEnd() override;
};

}  // namespace GamePlay
