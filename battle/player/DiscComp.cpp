/*
 * Passes Update and Simulate on to the base component only while a disc is held; Dispose lets go
 * of it without deleting it.
 */
#include "battle/player/DiscComp.h"

namespace GamePlay
{

void DiscComp::Update(dm::engine::fixmath::Fixed dt)
{
    if (m_projectile_ != nullptr)
    {
        EComponent::Update(dt);
    }
}

void DiscComp::Simulate(dm::engine::fixmath::Fixed dt)
{
    if (m_projectile_ != nullptr)
    {
        EComponent::Simulate(dt);
    }
}

void DiscComp::Dispose()
{
    m_projectile_ = nullptr;
    EComponent::Dispose();
}

}  // namespace GamePlay
