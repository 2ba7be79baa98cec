#pragma once

#include "engine/fixmath/FixedQuaternion.h"
#include "engine/fixmath/FloatVector3.h"

#include "battle/entity/Entity.h"
#include "battle/entity/IEntityWorld.h"
#include "battle/world/WComponent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace GamePlay::World
{

/// Every stepped entity of the world, in the order they registered. Steps walk the list from the last
/// entry present when the walk begins to the first. An entity removed during a walk only leaves a
/// hole (null) that the walk skips and that is closed when the walk ends, so removing itself or any
/// number of other entities never makes the walk skip, repeat or overrun one still registered; one
/// registered during a walk is appended and first stepped by the next walk.
class EntityControl : public WComponent, public IEntityWorld
{
public:
    std::vector<Entity*> entitys;

    EntityControl();

    /// Appends unless present (every entity's Init).
    void AddEntity(Entity* et) override;
    /// Removes when present (every entity's Dispose).
    void RemoveEntity(Entity* et) override;
    /// Whether the entity is registered now: in the list and not a hole left by a removal.
    bool Contains(const Entity* et) const;
    /// Whether the address is a registered entity of the calling thread's battle (true without a
    /// registry, a bare test arena): only then may it be read.
    static bool IsRegistered(const Entity* et);
    /// Whether the entity is registered and that incarnation (`guid`): a pooled actor handed out again
    /// at the same address is another one.
    static bool IsLive(const Entity* et, std::int64_t guid);
    /// The first entity with that guid, or none.
    Entity* FindEntity(std::int64_t guid) const;
    template <typename T>
    T* FindEntity(std::int64_t guid) const
    {
        return dynamic_cast<T*>(FindEntity(guid));
    }

    /// A new T with that appearance path, placed at `pos` with `rot` and initialised (which registers
    /// it). The control keeps it alive until the end of the step in which it is disposed; targets that
    /// reuse their entities keep pools of their own instead.
    template <typename T>
    T* CreatEntity(const std::string& path, dm::engine::fixmath::FloatVector3 pos,
                   dm::engine::fixmath::FixedQuaternion rot, bool fullPath);

    /// The entities this control keeps alive (made by CreatEntity), for the world state hash.
    std::size_t OwnedCount() const { return owned_.size(); }

    void Ready() override {}
    void OnLateSimulate(dm::engine::fixmath::Fixed dt) override;
    /// Disposes every entity, last to first, then the control.
    void Dispose() override;

protected:
    void OnUpdate(dm::engine::fixmath::Fixed dt) override;
    void OnSimulate(dm::engine::fixmath::Fixed dt) override;

private:
    template <typename Step>
    void WalkBackwards(Step&& step);
    void Keep(std::shared_ptr<Entity> entity);
    void ReleaseDisposed();
    // The registered entities again, as an open-addressed set (linear probing, a power-of-two table at
    // most half full): the bots ask whether their targets are still registered many times a step.
    // Membership only, so the list alone keeps the order.
    std::size_t Home(const Entity* et) const;
    void Index(const Entity* et);
    void Unindex(const Entity* et);
    void Reindex(std::size_t size);

    std::vector<std::shared_ptr<Entity>> owned_;
    std::vector<const Entity*> index_;
    std::size_t indexed_ = 0;
    int indexShift_ = 0;
    int walking_ = 0;
    bool holes_ = false;
};

template <typename T>
T* EntityControl::CreatEntity(const std::string& path, dm::engine::fixmath::FloatVector3 pos,
                              dm::engine::fixmath::FixedQuaternion rot, bool /*fullPath*/)
{
    auto made = std::make_shared<T>();
    made->appearPath = path;
    made->position(pos);
    made->TS_Rotation(rot);
    T* raw = made.get();
    Keep(std::move(made));
    raw->Init();
    return raw;
}

}  // namespace GamePlay::World
