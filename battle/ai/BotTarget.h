#pragma once

#include "engine/physics/PhysicsHandles.h"
#include "engine/scene/Vector3.h"

namespace GamePlay
{

class Actor;
class Entity;
class Player;

/// What a bot or a monster pursues or flees: a battle entity (a hero, a disc, a pickup, an explosion,
/// a burning cell's object) or an arena collider (a plant, a switch). It never dangles: an entity
/// counts as gone once it left the world's entity control (so the pointer is never read after its
/// entity was freed), a collider once its handle went stale or was disabled.
class BotTarget
{
public:
    using Vec3 = dm::engine::scene::Vector3;

    BotTarget() = default;
    static BotTarget Of(Entity* entity);
    static BotTarget Of(dm::engine::physics::ColliderHandle collider);

    /// Nothing set (an unset target is also not there).
    bool IsNone() const { return entity_ == nullptr && !collider_; }
    explicit operator bool() const { return !IsNone(); }
    /// IsObjectStillThere: set, present and active.
    bool IsThere() const;
    /// The entity while it is registered in the life the target was set in, else null.
    Entity* GetEntity() const;
    /// The hero it is, while registered.
    Player* Hero() const;
    dm::engine::physics::ColliderHandle Collider() const { return collider_; }
    /// Last known values when gone.
    Vec3 Position() const;
    /// The unit facing of the entity or the collider's body.
    Vec3 Facing() const;
    /// A hero's disc ("Disc"), a plant collider ("Plant").
    bool IsDisc() const;
    bool IsPlant() const;

    friend bool operator==(const BotTarget& a, const BotTarget& b)
    {
        return a.entity_ == b.entity_ && a.generation_ == b.generation_ && a.collider_ == b.collider_;
    }

private:
    Entity* entity_ = nullptr;
    // The entity's life it was set in (a pooled pickup made again is another target).
    std::uint32_t generation_ = 0;
    dm::engine::physics::ColliderHandle collider_;
};

/// Whether the entity is still one of the world's entities (no read through the pointer).
bool IsRegisteredEntity(const Entity* entity);

}  // namespace GamePlay
