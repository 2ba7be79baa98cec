#pragma once

#include "engine/fixmath/Fixed.h"

#include "battle/entity/EComponent.h"
#include "battle/level/LevelLayers.h"

namespace GamePlay
{

class Actor;

/// What the floor under an actor does to it each battle step: a wet floor makes it slide, an enemy's
/// fire sets it burning, an enemy's ice slimes and then freezes it, an enemy's toxic cells hurt it.
/// Cells without an owner affect nobody.
class EnvironmentMgr : public EComponent
{
public:
    static constexpr float kSlimeRunSeconds = 2.5f;

    dm::engine::fixmath::Fixed slimeTimer;
    bool isSlimeTiming = false;
    dm::engine::fixmath::Fixed toxicTimer;

    /// Gives the actor its floor effects (once), stepped between its cooldowns and its timers as every
    /// actor's are.
    static void AddTo(Actor& actor);

    void CheckOnSliderFloor();

protected:
    void OnSimulate(dm::engine::fixmath::Fixed dt) override;

private:
    /// The hazard cells, looked up at most once a step and only by a check that asks for them.
    class StepCells;

    Actor* m_actor() const;
    // The step's checks take the actor it found once: a component keeps its entity through its step.
    void CheckOnSliderFloor(Actor& actor);
    void CheckOnFire(Actor& actor, StepCells& cells);
    void CheckFreeze(Actor& actor, dm::engine::fixmath::Fixed dt, StepCells& cells);
    void CheckToxic(Actor& actor, dm::engine::fixmath::Fixed dt, StepCells& cells);

    KeptLayer wetFloor_{"WetFloor"};
};

}  // namespace GamePlay
