#pragma once

#include "engine/fixmath/Fixed.h"

namespace GamePlay
{

class Actor;

/// What the hero asks of the match runner. The runner of the match target implements it beside its
/// world component; without one the defaults below hold (discs may be thrown, no friendly fire, no team
/// revives, deaths go unreported).
class IPlayerRules
{
public:
    virtual ~IPlayerRules() = default;
    virtual bool canThrowDiscs() const { return true; }
    /// Discs and swings of team-mates hurt.
    virtual bool friendlyFire() const { return false; }
    /// Team-mates revive a downed hero.
    virtual bool teamRevives() const { return false; }
    virtual void OnPlayerDeath(Actor& /*player*/) {}
    virtual void AddPlayerKill(Actor& /*dead*/, Actor& /*attacker*/) {}
    virtual void AddPlayerSuicide(Actor& /*player*/) {}
};

/// A bot's brain as its hero steps it; the bot target implements it and the hero factory's initPlayer
/// hands it to the hero.
class IPlayerAI
{
public:
    virtual ~IPlayerAI() = default;
    /// One logic step of the brain, after the hero's actor step.
    virtual void Simulate(dm::engine::fixmath::Fixed dt) = 0;
    virtual bool enabled() const = 0;
    virtual void enabled(bool value) = 0;
    /// On a respawn.
    virtual void Reset() = 0;
};

/// The battle cheat switches of development builds (compiled with the operator console only); a context
/// slot. Release builds never read them.
struct HeroCheats
{
    /// The local hero takes no damage (heals still count).
    bool Invincible = false;
};

}  // namespace GamePlay
