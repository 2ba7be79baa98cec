#pragma once

#include "engine/fixmath/Fixed.h"

#include "battle/entity/Component.h"

namespace GamePlay::World
{

class GameWorld;

/// A control of the battle world rather than of an entity: the entity, monster, player, tall-grass,
/// frame-action and frame-tick controls and the match runner.
class WComponent : public Component
{
public:
    /// The owning world; none when the owner is not a world, and after Dispose.
    GameWorld* m_world() const { return m_world_; }

    /// The component's own Init, then the world when the owner is one.
    void Init(IGameobject* igo) override;
    /// The world forgotten, then the component's own disposal.
    void Dispose() override;

    virtual void Ready() {}
    virtual void Start() {}
    virtual void OnLateSimulate(dm::engine::fixmath::Fixed) {}

protected:
    GameWorld* m_world_ = nullptr;
};

}  // namespace GamePlay::World
