/*
 * Plays an authored effect: shows its delayed objects when their countdowns end, drives speed and
 * sorting order of its parts, and switches itself off after its duration. Play resets the
 * countdowns and activates the object, and Update then feeds Step with the frame's game time and
 * the real time. Step does nothing unless the effect is playing at a positive speed.
 */
#include "ui/effects/ParticlePlayData.h"

#include "engine/scene/World.h"

#include <limits>

namespace Quillmere::Tool
{

void ParticlePlayData::Awake()
{
    if (!delays.empty())
    {
        pdelay.assign(delays.size(), 0.0f);
    }
    ReSet();
}

void ParticlePlayData::ReSet()
{
    pdelay.resize(delays.size(), 0.0f);
    for (std::size_t i = delays.size(); i-- > 0;)
    {
        // Countdowns restart from the authored delays; only objects with a positive delay are
        // hidden, and an entry without an object is skipped.
        pdelay[i] = delays[i];
        if (delays[i] > 0.0f && i < gos.size())
        {
            if (auto* go = gos[i].Get())
            {
                go->SetActive(false);
            }
        }
    }
    if (ignoreTimeScale)
    {
        // Real time is measured from here, so the first step does not count the time before the
        // reset.
        ignoreLastTime = static_cast<float>(GetWorld().Time().realtimeSinceStartup);
    }
}

void ParticlePlayData::Play(bool forceReplay)
{
    ReSet();
    isplaying_ = true;
    played_ = 0.0f;
    auto& go = GetGameObject();
    if (forceReplay && go.ActiveSelf())
    {
        // Switching off first makes the activation below a real change even when the object is
        // already active.
        go.SetActive(false);
    }
    go.SetActive(true);
    for (auto it = trailRenders.rbegin(); it != trailRenders.rend(); ++it)
    {
        if (auto* trail = it->Get())
        {
            trail->Clear();
            trail->SetEnabled(true);
        }
    }
}

void ParticlePlayData::Stop()
{
    isplaying_ = false;
    GetGameObject().SetActive(false);
    for (auto it = trailRenders.rbegin(); it != trailRenders.rend(); ++it)
    {
        if (auto* trail = it->Get())
        {
            trail->Clear();
            trail->SetEnabled(false);
        }
    }
}

void ParticlePlayData::SetPlaySpeed(float speed)
{
    // An unchanged speed is not written again, so a part listed later keeps its own speed until a
    // different value is set.
    if (speed == speed_)
    {
        return;
    }
    speed_ = speed;
    for (std::size_t i = particleSystems.size(); i-- > 0;)
    {
        if (auto* system = particleSystems[i].Get())
        {
            system->main.simulationSpeed = speed;
        }
    }
    for (std::size_t i = animators.size(); i-- > 0;)
    {
        if (auto* animator = animators[i].Get())
        {
            animator->speed = speed;
        }
    }
    for (std::size_t i = animations.size(); i-- > 0;)
    {
        if (auto* animation = animations[i].Get())
        {
            animation->speed = speed;
        }
    }
}

void ParticlePlayData::AutoSimulate(float deltaTime)
{
    for (std::size_t i = particleSystems.size(); i-- > 0;)
    {
        if (auto* system = particleSystems[i].Get())
        {
            // The emitter and its children, each from its start.
            for (auto* part :
                 system->GetGameObject().GetComponentsInChildren<dm::engine::render::IParticleSimulation>(
                     true))
            {
                part->Simulate(deltaTime, true);
            }
        }
    }
}

void ParticlePlayData::SetSortingOrder(int baseOrder)
{
    for (std::size_t i = 0; i < renders.size(); ++i)
    {
        if (auto* r = renders[i].Get())
        {
            // Computed from the stored offset each time, so repeated calls do not add up: base 100
            // with offset 3 gives 103, and a part without an offset gets 100.
            r->sortingOrder = baseOrder + (i < renderOrders.size() ? renderOrders[i] : 0);
        }
    }
}

void ParticlePlayData::Step(float scaledDelta, float realNow)
{
    if (!isplaying_ || !(speed_ > 0.0f))
    {
        return;
    }
    float elapsed = scaledDelta;
    if (ignoreTimeScale)
    {
        elapsed = realNow - ignoreLastTime;
        ignoreLastTime = realNow;
    }
    for (std::size_t i = pdelay.size(); i-- > 0;)
    {
        if (pdelay[i] <= kShown)
        {
            continue;
        }
        // A countdown that has run out shows its object in the following step, then kShown marks
        // the entry as done.
        if (pdelay[i] <= 0.0f)
        {
            pdelay[i] = kShown;
            if (i < gos.size())
            {
                if (auto* go = gos[i].Get())
                {
                    go->SetActive(true);
                }
            }
        }
        else
        {
            pdelay[i] -= elapsed * speed_;
        }
    }
    // Game time is standing still here, so the particles are advanced by hand with the real time
    // passed.
    if (ignoreTimeScale && scaledDelta < std::numeric_limits<float>::min())
    {
        AutoSimulate(elapsed);
    }
    // Playing time scales with speed: at speed 2, steps of 0.25 s add 0.5 each, so a time_max of 1
    // is reached in two.
    played_ += elapsed * speed_;
    if (!loop && !timedByOwner && time_max > 0.0f && played_ >= time_max)
    {
        Stop();
    }
}

void ParticlePlayData::Update()
{
    const auto& t = GetWorld().Time();
    Step(t.deltaTime, static_cast<float>(t.realtimeSinceStartup));
}

}  // namespace Quillmere::Tool
