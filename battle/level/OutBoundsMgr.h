#pragma once

#include "engine/fixmath/Fixed.h"

#include "battle/entity/EComponent.h"

namespace GamePlay
{

class Actor;

/// A hero's out-of-bounds penalty: while it stands outside the bounds it is warned, and at every
/// interval of the current shrink stage it loses that stage's share of its maximum HP.
class OutBoundsMgr : public EComponent
{
public:
    bool isOutOfBounds = false;
    /// Seconds since the last penalty, or since leaving the bounds.
    dm::engine::fixmath::Fixed outOfBoundsTimer;

    void CheckIfPlayerIsInBounds(dm::engine::fixmath::Fixed step);
    void StartOutOfBoundsEffect();
    void StopOutOfBoundsEffect();

protected:
    void OnSimulate(dm::engine::fixmath::Fixed dt) override;

private:
    Actor* Hero() const;
    // The step's work on the hero it found once: a component keeps its entity through its step.
    void CheckInBounds(Actor& hero, dm::engine::fixmath::Fixed step);
    static void StopEffect(Actor& hero);
};

}  // namespace GamePlay
