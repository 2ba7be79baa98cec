#include "ui/effects/ParticlePlayData.h"

#include "engine/scene/World.h"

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
        ignoreLastTime = static_cast<float>(GetWorld().Time().realtimeSinceStartup);
    }
}

void ParticlePlayData::Play(bool forceReplay)
{
    ReSet();
    isplaying_ = true;
    auto& go = GetGameObject();
    if (forceReplay && go.ActiveSelf())
    {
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
    speed_ = speed;
}

void ParticlePlayData::SetSortingOrder(int baseOrder)
{
    for (std::size_t i = 0; i < renders.size(); ++i)
    {
        if (auto* r = renders[i].Get())
        {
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
}

void ParticlePlayData::Update()
{
    const auto& t = GetWorld().Time();
    Step(t.deltaTime, static_cast<float>(t.realtimeSinceStartup));
}

}  // namespace Quillmere::Tool
