#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FixedVector2.h"

namespace GamePlay
{

/// What respawning and resetting a hero reach beyond its body: its discs, bot brain, view and head
/// bars. The hero implements it.
class IHeroParts
{
public:
    virtual ~IHeroParts() = default;
    virtual void ResetThrownDiscs() = 0;
    virtual bool HasBotBrain() const = 0;
    virtual void ResetBotBrain() = 0;
    virtual void DisableBotBrain() = 0;
    /// Invulnerable and immovable for these battle times.
    virtual void Go(dm::engine::fixmath::Fixed invulnerable, dm::engine::fixmath::Fixed immovable) = 0;
    /// The view fades out.
    virtual void Evaporate() = 0;
    /// The view and the head bar snap to the entity.
    virtual void ForceTransform() = 0;
    virtual void HudForceTransform() = 0;
    /// Starts the view's appear routine.
    virtual void StartAppear() = 0;
    virtual void ShowHeadBar(bool show) = 0;
    virtual void ShowReviveBar(bool show) = 0;
    /// In tall grass enemies see only where the hero was last visible.
    virtual bool IsInTussocky() const = 0;
    /// Set by the tall-grass control as the hero enters or leaves grass (the hero's stealth follows
    /// unless a Stealth buff holds it).
    virtual void SetIsInTussocky(bool) {}
    /// The local player's sign over the hero for that many seconds.
    virtual void ShowLocalPlayerSign(float) {}
    virtual dm::engine::fixmath::FixedVector2 visbleposition() const = 0;
};

}  // namespace GamePlay
