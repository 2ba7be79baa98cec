#pragma once

#include <cstdint>

class PlayerDisc;

namespace GamePlay
{

class Actor;

/// The powerup effects a hero's disc and the chain set off: volley discs on a throw, the burst of mini
/// discs and the explosion on a hit, the next chain link. The powerups fill it at battle set-up
/// (DiscEffectsSlot); without them a throw adds no discs and a burst or an explosion only ends the
/// disc's flight.
class IDiscEffects
{
public:
    virtual ~IDiscEffects() = default;
    /// The extra discs of a hero's own throw, from the powerups the disc carries.
    virtual void MultiDisc(::PlayerDisc& disc) = 0;
    /// The mini discs a MultiDisc disc scatters on hitting the target; the disc vanishes.
    virtual void MultiDiscBurst(::PlayerDisc& disc, Actor& target) = 0;
    /// The explosion of an ExplosiveDisc disc; the disc vanishes.
    virtual void DiscExplosion(::PlayerDisc& disc) = 0;
    /// The next link of a chain from the actor just hit (link 0 is the disc's own hit), when the owner's
    /// powerups allow one more and a target is near.
    virtual void SpawnChain(Actor& owner, Actor& struck, std::int32_t link, std::int32_t equipmentID) = 0;
};

/// The battle's disc effects (a context slot).
struct DiscEffectsSlot
{
    IDiscEffects* effects = nullptr;

    /// The registered effects, or none.
    static IDiscEffects* Current();
};

}  // namespace GamePlay
