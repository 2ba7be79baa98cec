#pragma once

#include "battle/entity/EComponent.h"

class PlayerDisc;

namespace GamePlay
{

/// An entity component holding a hero's disc; it steps only while it holds one.
class DiscComp : public EComponent
{
public:
    ::PlayerDisc* m_projectile() const { return m_projectile_; }
    void m_projectile(::PlayerDisc* disc) { m_projectile_ = disc; }

    void Update(dm::engine::fixmath::Fixed dt) override;
    void Simulate(dm::engine::fixmath::Fixed dt) override;
    void Dispose() override;

private:
    ::PlayerDisc* m_projectile_ = nullptr;
};

}  // namespace GamePlay
