#pragma once

#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"

namespace dm::engine::render
{

/// What draws a particle system's particles and can be stepped by hand (an effect on real time while the
/// game stands still).
class IParticleSimulation
{
public:
    virtual ~IParticleSimulation() = default;
    /// Moves the particles on by `seconds`; `restart` starts them from their birth first.
    virtual void Simulate(float seconds, bool restart) = 0;
};

/// A particle emitter's settings as data: how long it runs and what its particles start as. The effect
/// code reads and sets these; drawing particles is the particle renderer's.
class ParticleSystem : public scene::Component
{
public:
    struct MainModule
    {
        float duration = 5.0f;  ///< seconds of one cycle
        bool loop = true;
        float startDelayMultiplier = 0.0f;     ///< seconds before the first particle
        float startLifetimeMultiplier = 5.0f;  ///< seconds a particle lives
        float startSizeMultiplier = 1.0f;      ///< scales the size particles are born with
        float startSpeedMultiplier = 1.0f;     ///< scales the speed particles are born with
        Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
        float simulationSpeed = 1.0f;
    };
    struct EmissionModule
    {
        bool enabled = true;
    };

    MainModule main;
    EmissionModule emission;
};

}  // namespace dm::engine::render
