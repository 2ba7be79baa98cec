#pragma once

#include "engine/fixmath/Fixed.h"

#include "battle/level/LevelObjects.h"

#include <cstdint>

namespace GamePlay
{

/// One half of a linked teleporter pair: a hero within `radius` of an idle portal starts both halves;
/// after `prepare` every hero within `tradius` of a half goes to the other half, and both cool down for
/// `cd`. Only the world's heroes (bots included, alive or not) start and pass portals. A carried hero
/// cannot be carried again for three battle steps. Stepped once per battle step by the map objects'
/// stepper; fixed point.
class TeleportalLogic : public Teleportal
{
public:
    using Fixed = dm::engine::fixmath::Fixed;

    enum class State : std::int32_t
    {
        None = 0,
        Preparing = 1,
        Cooldowning = 2,
    };

    State _state = State::None;
    Fixed timer;

    /// All three effects hidden.
    void Setup();
    void Step(std::uint64_t stepNumber);
    /// Nothing unless idle; else both halves start preparing.
    void Activate();
    void Scan();
    void DoTeleportal();

private:
    static Fixed Setting(int tenThousandths);
    // The stepper's step in which this portal last stepped: a partner started after its own step this
    // step makes up for the decrement it missed, so both halves fire in the same step.
    std::uint64_t steppedAt_ = 0;
    std::uint64_t now_ = 0;
};

/// A machine that drops the reward item of drop row 12 near itself at set-up and every `cd` after.
class EnergyFurnaceLogic : public EnergyFurnace
{
public:
    using Fixed = dm::engine::fixmath::Fixed;
    static constexpr std::int32_t kDropRow = 12;

    Fixed _timer;

    /// Measures nothing more (the level measured its footprint) and drops at once.
    void Setup() override;
    void Spit();
    void Step();
};

}  // namespace GamePlay
