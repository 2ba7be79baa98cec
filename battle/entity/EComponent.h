#pragma once

#include "battle/entity/Component.h"
#include "battle/entity/IEntity.h"

namespace GamePlay
{

class Entity;

/// A component owned by an entity; a component of the world has no entity and is never stepped.
class EComponent : public Component, public IEComponent
{
public:
    Entity* m_entity() const override { return m_entity_; }

    void Init(IGameobject* igo) override;
    void Update(dm::engine::fixmath::Fixed dt) override;
    void Simulate(dm::engine::fixmath::Fixed dt) override;
    void Dispose() override;

protected:
    Entity* m_entity_ = nullptr;

private:
    inline bool CanStep() const;
};

}  // namespace GamePlay
