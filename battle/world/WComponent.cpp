/*
 * Ties a component to its world from Init to Dispose; any other kind of owner casts to null.
 */
#include "battle/world/WComponent.h"

#include "battle/world/GameWorld.h"

namespace GamePlay::World
{

void WComponent::Init(IGameobject* igo)
{
    Component::Init(igo);
    m_world_ = dynamic_cast<GameWorld*>(igo);
}

void WComponent::Dispose()
{
    m_world_ = nullptr;
    Component::Dispose();
}

}  // namespace GamePlay::World
