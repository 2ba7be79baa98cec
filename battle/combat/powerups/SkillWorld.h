#pragma once

#include "engine/fixmath/FixedQuaternion.h"
#include "engine/fixmath/FixedVector2.h"
#include "engine/fixmath/FloatVector3.h"
#include "engine/physics/PhysicsHandles.h"

#include "battle/combat/CombatTypes.h"
#include "battle/entity/Actor.h"
#include "battle/entity/PowerupType.h"

#include <cstdint>
#include <set>

namespace GamePlay
{

/// A hero's disc (or a chain) as the skill effects see it.
class ISkillDisc
{
public:
    virtual ~ISkillDisc() = default;
    virtual Actor* owner() const = 0;
    virtual dm::engine::fixmath::FloatVector3 position() const = 0;
    virtual dm::engine::fixmath::FixedVector2 TS_Position() const = 0;
    virtual dm::engine::fixmath::FixedQuaternion rotation() const = 0;
    /// Its facing in the plane, and that turned by −90 degrees.
    virtual dm::engine::fixmath::FixedVector2 up() const = 0;
    virtual dm::engine::fixmath::FixedVector2 right() const = 0;
    virtual dm::engine::fixmath::FixedVector2 velocity() const = 0;
    virtual std::int32_t equipmentID() const = 0;
    virtual const std::set<std::int32_t>& powerups() const = 0;
    virtual DiscType discType() const = 0;
    virtual dm::engine::physics::ColliderHandle collider() const = 0;
    /// It must not hit this actor.
    virtual void AddDeflected(Actor& actor) = 0;
    /// Back to its pool; its flight ends.
    virtual void Recycle() = 0;
};

/// A volley disc to make: created at the position with the rotation, then set up with the direction,
/// its owner's equipment and the kinds it carries; the set-up starts its throw.
struct DiscSpawn
{
    dm::engine::fixmath::FloatVector3 position;
    dm::engine::fixmath::FixedQuaternion rotation;
    dm::engine::fixmath::FixedVector2 direction;
    Actor* owner = nullptr;
    std::int32_t equipmentID = 0;
    std::set<std::int32_t> powerups;
    DiscType kind = DiscType::Multi;
};

/// What the skill effects make in the world: discs, chains, explosions. The targets that own those
/// entities register the real one at battle set-up (SkillWorldSlot); without one nothing is made, and
/// tests record what would have been.
class ISkillWorld
{
public:
    virtual ~ISkillWorld() = default;
    /// The new disc, or null when none could be made.
    virtual ISkillDisc* SpawnDisc(const DiscSpawn& /*spawn*/) { return nullptr; }
    /// A chain projectile at a point, set up with its owner, its jump count, its direction and the
    /// equipment; its throw has not started (StartChain does that).
    virtual ISkillDisc* SpawnChain(Actor& /*owner*/, std::int32_t /*jumps*/,
                                   dm::engine::fixmath::FixedVector2 /*direction*/,
                                   std::int32_t /*equipmentID*/, dm::engine::fixmath::FloatVector3 /*at*/)
    {
        return nullptr;
    }
    virtual void StartChain(ISkillDisc& /*chain*/) {}
    /// An explosion entity of the kind (0 normal, 1 fire, 2 ice, 3 toxic) at the point, initialised for
    /// its owner and entered in the battle's active explosives.
    virtual void SpawnExplosion(Actor& /*owner*/, std::int32_t /*kind*/, bool /*mini*/,
                                dm::engine::fixmath::FloatVector3 /*at*/)
    {
    }
    /// The analytics of a powerup cast by the local hero.
    virtual void TrackCastSkill(Actor& /*hero*/, PowerupType /*kind*/) {}
};

/// The battle's skill world (a context slot).
struct SkillWorldSlot
{
    ISkillWorld* world = nullptr;

    /// The registered world, or one that makes nothing.
    static ISkillWorld& Current();

private:
    ISkillWorld none_;
};

}  // namespace GamePlay
