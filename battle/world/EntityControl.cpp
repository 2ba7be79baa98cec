#include "battle/world/EntityControl.h"

#include <algorithm>

namespace GamePlay::World
{

using dm::engine::fixmath::Fixed;

EntityControl::EntityControl()
{
    entitys.reserve(128);
    owned_.reserve(64);
}

void EntityControl::AddEntity(Entity* et)
{
    if (et != nullptr && std::find(entitys.begin(), entitys.end(), et) == entitys.end())
    {
        entitys.push_back(et);
    }
}

void EntityControl::RemoveEntity(Entity* et)
{
    const auto it = std::find(entitys.begin(), entitys.end(), et);
    if (it == entitys.end() || et == nullptr)
    {
        return;
    }
    if (walking_ > 0)
    {
        *it = nullptr;
        holes_ = true;
        return;
    }
    entitys.erase(it);
}

Entity* EntityControl::FindEntity(std::int64_t guid) const
{
    for (Entity* e : entitys)
    {
        if (e != nullptr && e->guid == guid)
        {
            return e;
        }
    }
    return nullptr;
}

template <typename Step>
void EntityControl::WalkBackwards(Step&& step)
{
    ++walking_;
    for (std::size_t i = entitys.size(); i > 0; --i)
    {
        if (Entity* e = entitys[i - 1])
        {
            step(*e);
        }
    }
    if (--walking_ == 0 && holes_)
    {
        std::erase(entitys, nullptr);
        holes_ = false;
    }
}

void EntityControl::OnSimulate(Fixed dt)
{
    WalkBackwards([dt](Entity& e) { e.Simulate(dt); });
}

void EntityControl::OnLateSimulate(Fixed dt)
{
    WalkBackwards([dt](Entity& e) { e.LateSimulate(dt); });
    ReleaseDisposed();
}

void EntityControl::OnUpdate(Fixed dt)
{
    WalkBackwards([dt](Entity& e) { e.DoUpdate(dt); });
}

void EntityControl::Keep(std::shared_ptr<Entity> entity)
{
    owned_.push_back(std::move(entity));
}

void EntityControl::ReleaseDisposed()
{
    if (owned_.empty())
    {
        return;
    }
    std::erase_if(owned_, [](const std::shared_ptr<Entity>& e) { return !e->enable; });
}

void EntityControl::Dispose()
{
    WalkBackwards([](Entity& e) { e.Dispose(); });
    entitys.clear();
    owned_.clear();
    WComponent::Dispose();
}

}  // namespace GamePlay::World
