/*
 * Narrows the component's steps to those whose owner is an Entity with a scene object; with any
 * other owner the cast in Init gives null and CanStep refuses.
 */
#include "battle/entity/EComponent.h"

#include "battle/entity/Entity.h"

namespace GamePlay
{

void EComponent::Init(IGameobject* igo)
{
    Component::Init(igo);
    m_entity_ = dynamic_cast<Entity*>(igo);
}

inline bool EComponent::CanStep() const
{
    return _enable && m_entity_ != nullptr && m_entity_->sceneObjectExists();
}

void EComponent::Update(dm::engine::fixmath::Fixed dt)
{
    if (CanStep())
    {
        OnUpdate(dt);
    }
}

void EComponent::Simulate(dm::engine::fixmath::Fixed dt)
{
    if (CanStep())
    {
        OnSimulate(dt);
    }
}

void EComponent::Dispose()
{
    // Cleared first, so an OnDisable run by the base finds m_entity() null while go() is still
    // set.
    m_entity_ = nullptr;
    Component::Dispose();
}

}  // namespace GamePlay
