#pragma once

#include "engine/fixmath/FixedQuaternion.h"
#include "engine/fixmath/FixedVector2.h"
#include "engine/fixmath/FloatVector3.h"
#include "engine/physics/PhysicsHandles.h"

#include "battle/combat/CombatTypes.h"
#include "battle/entity/Actor.h"
#include "battle/entity/PowerupType.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace GamePlay
{

class Doppelganger;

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

/// A simple disc of the pot shot: made at the position with the rotation, sized, set up and thrown.
struct SimpleDiscSpawn
{
    Actor* owner = nullptr;
    dm::engine::fixmath::FloatVector3 position;
    dm::engine::fixmath::FixedQuaternion rotation;
    dm::engine::fixmath::Fixed radius;
    dm::engine::fixmath::Fixed scale;
    std::int32_t equipmentID = 0;
    dm::engine::fixmath::FixedVector2 direction;
    dm::engine::fixmath::Fixed speed;
    dm::engine::fixmath::Fixed duration;
    dm::engine::fixmath::Fixed speedLimit;
    dm::engine::fixmath::Fixed damageRate;
};

/// A clone's bullet: made at the launch point with the clone's rotation, set up and thrown; its damage is
/// its owner's throwDamage.
struct BulletSpawn
{
    Actor* owner = nullptr;
    dm::engine::fixmath::FloatVector3 position;
    dm::engine::fixmath::FixedQuaternion rotation;
    dm::engine::fixmath::FixedVector2 direction;
    dm::engine::fixmath::Fixed strength;
    dm::engine::fixmath::Fixed duration;
    /// The disc view of the summoning hero's equipment, drawn as a clone's.
    std::int32_t equipmentID = 0;
};

/// One buff an area gives each target it acts on.
struct AreaBuff
{
    BuffType type = BuffType::None;
    dm::engine::fixmath::Fixed duration;
    BuffParam param;
};

/// An area to place (the record an area kind is installed with): its kind by the short name of its
/// template ("Area", "Snowstorm", "Totem", "Trap"), where, who placed it, its circle and timing, the
/// statistic an attack changes (a positive hp value is damage, a negative one a heal), which actors it
/// takes (1 enemies, 2 friends) and the buffs it gives; the kinds' own fields after.
struct AreaPlacement
{
    std::string kind;
    dm::engine::fixmath::FixedVector2 at;
    Actor* caster = nullptr;
    dm::engine::fixmath::Fixed radius;
    dm::engine::fixmath::Fixed duration;
    dm::engine::fixmath::Fixed interval;
    dm::engine::fixmath::Fixed propertyValue;
    PropertyType propertyType = PropertyType::hp;
    std::int32_t calculationType = 0;
    std::string modelPath;
    dm::engine::fixmath::Fixed placeDuration;
    dm::engine::fixmath::Fixed attackCount;
    dm::engine::fixmath::Fixed attackDelay;
    dm::engine::fixmath::Fixed targetCount;
    bool afterPlaceExecute = false;
    std::int32_t teamType = 1;
    std::vector<AreaBuff> buffs;
    // Totem.
    dm::engine::fixmath::Fixed hp;
    dm::engine::fixmath::Fixed atk;
    // Trap.
    dm::engine::fixmath::Fixed discoverRadius;
    dm::engine::fixmath::Fixed triggerRadius;
    // Snowstorm.
    dm::engine::fixmath::Fixed standingTimer;
    std::optional<AreaBuff> standingBuff;
};

/// A ring of amulet balls orbiting its owner; the callback gets the contact vector and what a ball
/// touched (the ring passes living enemies that are not dashing, and projectiles).
struct AmuletRing
{
    Actor* owner = nullptr;
    std::int32_t count = 0;
    dm::engine::fixmath::Fixed distance;
    /// Degrees per second.
    dm::engine::fixmath::Fixed angleSpeed;
    std::string ballAsset;
    std::string model;
    std::function<void(dm::engine::fixmath::FixedVector2 contact, Entity* touched)> onTrigger;
};

/// A projectile an amulet ball touched.
class ISkillProjectile
{
public:
    virtual ~ISkillProjectile() = default;
    virtual Actor* owner() const = 0;
    virtual dm::engine::fixmath::FloatVector3 position() const = 0;
    /// Recycled with its vanishing effect.
    virtual void Vanish() = 0;
};

/// What the skill effects make in the world: discs, chains, explosions. The targets that own those
/// entities register the real one at battle set-up (SkillWorldSlot); without one nothing is made, and
/// tests record what would have been.
class ISkillWorld
{
public:
    virtual ~ISkillWorld() = default;
    /// The new disc, or null when none could be made.
    virtual ISkillDisc* SpawnDisc(const DiscSpawn& spawn) = 0;
    /// A chain projectile at a point, set up with its owner, its jump count, its direction and the
    /// equipment; its throw has not started (StartChain does that).
    virtual ISkillDisc* SpawnChain(Actor& owner, std::int32_t jumps,
                                   dm::engine::fixmath::FixedVector2 direction, std::int32_t equipmentID,
                                   dm::engine::fixmath::FloatVector3 at) = 0;
    virtual void StartChain(ISkillDisc& chain) = 0;
    /// An explosion entity of the kind (0 normal, 1 fire, 2 ice, 3 toxic) at the point, initialised for
    /// its owner and entered in the battle's active explosives.
    virtual void SpawnExplosion(Actor& owner, std::int32_t kind, bool mini,
                                dm::engine::fixmath::FloatVector3 at) = 0;
    /// The analytics of a powerup cast by the local hero.
    virtual void TrackCastSkill(Actor& hero, PowerupType kind) = 0;
    virtual void SpawnSimpleDisc(const SimpleDiscSpawn& spawn) = 0;
    virtual void SpawnBullet(const BulletSpawn& spawn) = 0;
    /// Creates the area entity of the kind at the point and installs the record on it; the area lives
    /// by its own rules from then on.
    virtual void PlaceArea(const AreaPlacement& placement) = 0;
    /// A new ring; its handle (0 when none was made) recycles it.
    virtual std::int32_t CreateRing(const AmuletRing& ring) = 0;
    virtual void RecycleRing(std::int32_t handle) = 0;
    /// The projectile behind an entity a ball touched, or null.
    virtual ISkillProjectile* AsProjectile(Entity* entity) = 0;
    /// A clone entity made from its template at the point with the rotation, its collider on the actor
    /// layer, initialised (not yet set up); null when none could be made.
    virtual Doppelganger* SpawnDoppelganger(Actor& owner, dm::engine::fixmath::FloatVector3 at,
                                            dm::engine::fixmath::FixedQuaternion rotation) = 0;
};

/// The battle's skill world (a context slot).
struct SkillWorldSlot
{
    ISkillWorld* world = nullptr;

    /// The registered world, or null: a battle without one makes nothing of the skills' effects.
    static ISkillWorld* Current();
};

}  // namespace GamePlay
