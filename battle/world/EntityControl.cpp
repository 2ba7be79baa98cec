/*
 * Holds the world's registered entities in two forms: the list entitys, which fixes the stepping
 * order, and the hash table index_, which answers membership quickly. AddEntity and RemoveEntity
 * change both together. The steps and Dispose share WalkBackwards, whose walking_ count tells
 * RemoveEntity to leave a hole instead of shifting the list. Entities made by CreatEntity are also
 * held in owned_ until the late step finds them disabled.
 */
#include "battle/world/EntityControl.h"

#include "battle/entity/BattleContext.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace GamePlay::World
{

using dm::engine::fixmath::Fixed;

EntityControl::EntityControl()
{
    entitys.reserve(128);
    owned_.reserve(64);
    // 256 slots take 128 entities at half load, matching the room reserved in the list.
    Reindex(256);
}

void EntityControl::AddEntity(Entity* et)
{
    if (et != nullptr && !Contains(et))
    {
        entitys.push_back(et);
        Index(et);
    }
}

void EntityControl::RemoveEntity(Entity* et)
{
    const auto it = std::find(entitys.begin(), entitys.end(), et);
    // During a walk the list may contain nulls, so a search for null can succeed. The null test
    // keeps that from reaching Unindex, which would lower the count for no entry.
    if (it == entitys.end() || et == nullptr)
    {
        return;
    }
    Unindex(et);
    if (walking_ > 0)
    {
        *it = nullptr;
        holes_ = true;
        return;
    }
    entitys.erase(it);
}

bool EntityControl::Contains(const Entity* et) const
{
    if (et == nullptr)
    {
        return false;
    }
    const std::size_t mask = index_.size() - 1;
    // Ends because the table is at most half full, so a probe meets an empty slot sooner or later.
    for (std::size_t i = Home(et);; i = (i + 1) & mask)
    {
        if (index_[i] == et)
        {
            return true;
        }
        if (index_[i] == nullptr)
        {
            return false;
        }
    }
}

bool EntityControl::IsRegistered(const Entity* et)
{
    if (et == nullptr)
    {
        return false;
    }
    const auto* control = dynamic_cast<const EntityControl*>(BattleContext::Current().entityWorld);
    return control == nullptr || control->Contains(et);
}

bool EntityControl::IsLive(const Entity* et, std::int64_t guid)
{
    // The guid is read only once the address is known to be a registered entity.
    return IsRegistered(et) && et->guid == guid;
}

std::size_t EntityControl::Home(const Entity* et) const
{
    // Fibonacci hashing: the product's top bits mix every bit of the address.
    const auto key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(et));
    // For 256 slots the shift is 64 - 8 = 56, leaving the top 8 bits: a slot from 0 to 255.
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> indexShift_);
}

void EntityControl::Index(const Entity* et)
{
    // With 256 slots the 128th entity still fits (256 > 256 is false); the 129th gives 258 and
    // doubles the table first.
    if ((indexed_ + 1) * 2 > index_.size())
    {
        Reindex(index_.size() * 2);
    }
    const std::size_t mask = index_.size() - 1;
    std::size_t i = Home(et);
    while (index_[i] != nullptr)
    {
        i = (i + 1) & mask;
    }
    index_[i] = et;
    ++indexed_;
}

void EntityControl::Unindex(const Entity* et)
{
    const std::size_t mask = index_.size() - 1;
    std::size_t hole = Home(et);
    // The entity must be in the table, or this loop finds no match to stop at; RemoveEntity makes
    // sure by finding it in the list first.
    while (index_[hole] != et)
    {
        hole = (hole + 1) & mask;
    }
    // Later entries of the run move back into the hole unless their home lies after it, so that every
    // entry stays reachable from its home without a gap.
    for (std::size_t i = (hole + 1) & mask; index_[i] != nullptr; i = (i + 1) & mask)
    {
        // Compares how far the entry sits from its home with how far it sits from the hole. With
        // the hole at 10 and an entry at 12, home 9 gives 3 >= 2 and it moves; home 11 gives 1 >=
        // 2 and it stays.
        if (((i - Home(index_[i])) & mask) >= ((i - hole) & mask))
        {
            index_[hole] = index_[i];
            hole = i;
        }
    }
    index_[hole] = nullptr;
    --indexed_;
}

void EntityControl::Reindex(std::size_t size)
{
    std::vector<const Entity*> old(size, nullptr);
    old.swap(index_);
    indexShift_ = 64 - std::countr_zero(size);
    indexed_ = 0;
    for (const Entity* et : old)
    {
        if (et != nullptr)
        {
            Index(et);
        }
    }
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
    // Indices rather than iterators, since a registration during the step may reallocate the list.
    for (std::size_t i = entitys.size(); i > 0; --i)
    {
        if (Entity* e = entitys[i - 1])
        {
            step(*e);
        }
    }
    // Walks can nest, so only the outermost one closes the holes; an inner one doing so would
    // shift entries under the outer index.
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
    // Runs after the walk, so an entity that disables itself in its own late step is not destroyed
    // while that step is still running.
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
    std::fill(index_.begin(), index_.end(), nullptr);
    indexed_ = 0;
    // Released only after the walk, so owned entities stay alive through their own Dispose.
    owned_.clear();
    WComponent::Dispose();
}

}  // namespace GamePlay::World
