/*
 * Gates a component's callbacks by its enabled flag: Update and Simulate reach OnUpdate and
 * OnSimulate only while it is set, and OnEnable or OnDisable run only when enabel changes it.
 */
#include "battle/entity/Component.h"

namespace GamePlay
{

void Component::enabel(bool value)
{
    if (value == _enable)
    {
        return;
    }
    _enable = value;
    if (value)
    {
        OnEnable();
    }
    else
    {
        OnDisable();
    }
}

void Component::Init(IGameobject* igo)
{
    _go = igo;
    _enable = true;
}

void Component::Update(dm::engine::fixmath::Fixed dt)
{
    if (_enable)
    {
        OnUpdate(dt);
    }
}

void Component::Simulate(dm::engine::fixmath::Fixed dt)
{
    if (_enable)
    {
        OnSimulate(dt);
    }
}

void Component::Dispose()
{
    // Disabling comes before the owner is cleared, so OnDisable can still read go().
    enabel(false);
    _go = nullptr;
}

}  // namespace GamePlay
