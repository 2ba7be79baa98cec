#pragma once

#include "engine/fixmath/Fixed.h"

#include <cstdint>

namespace GamePlay
{

class IGameobject;

/// A component of an entity or of the world.
class IComponent
{
public:
    virtual ~IComponent() = default;

    virtual IGameobject* go() const = 0;
    virtual bool enabel() const = 0;
    virtual void enabel(bool value) = 0;
    virtual void Init(IGameobject* igo) = 0;
    virtual void Reset() = 0;
    virtual void Update(dm::engine::fixmath::Fixed dt) = 0;
    virtual void Simulate(dm::engine::fixmath::Fixed dt) = 0;
    virtual void Dispose() = 0;

    /// The owner's walks (Simulate, Update) whose call can do something for this component. A walk
    /// skips a component without its bit: its class keeps the base's empty callback there.
    static constexpr std::uint8_t kSimulateStep = 1;
    static constexpr std::uint8_t kUpdateStep = 2;
    static constexpr std::uint8_t kEverySteps = kSimulateStep | kUpdateStep;
    std::uint8_t walkSteps() const { return walkSteps_; }
    void walkSteps(std::uint8_t value) { walkSteps_ = value; }

private:
    std::uint8_t walkSteps_ = kEverySteps;
};

}  // namespace GamePlay
