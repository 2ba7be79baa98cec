/*
 * Builds a participant's hero from a template of collider sizes and the participant's static data,
 * and hooks hero creation and hero queries into the battle context's slots. Make validates first,
 * then creates a kinematic body with its colliders, ties each collider to the object that answers
 * for it, and runs Init and Setup before the hero is enabled in the scene. RegisterPlayerFactories
 * lets the world reach Make through the HeroFactory slot, so the template held there decides the
 * sizes. A separate table supplies default statistics.
 */
#include "battle/player/HeroFactory.h"

#include "engine/fixmath/FloatMath.h"

#include "core/log/BDebug.h"

#include "battle/entity/PropertyType.h"
#include "battle/level/LevelServices.h"
#include "battle/player/InputMgr.h"
#include "battle/player/MeleeCollider.h"
#include "battle/player/Player.h"
#include "battle/player/PlayerColliders.h"
#include "battle/player/PlayerWorld.h"
#include "battle/player/StaticDataMgr.h"
#include "battle/world/BattleFactories.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"

#include <cmath>
#include <vector>

namespace GamePlay
{

using dm::engine::physics::BodyType;
using dm::engine::physics::ColliderDef;
using dm::engine::physics::ColliderHandle;
using dm::engine::physics::ShapeKind;

namespace
{

// Infinity would pass a plain greater-than-zero test, so finiteness is required too.
bool Positive(float v)
{
    return std::isfinite(v) && v > 0.0f;
}

// A first fan until the hero's statistics give the real one: a quarter circle of radius 1.
std::vector<dm::engine::fixmath::FloatVector2> FirstFan(int points)
{
    std::vector<dm::engine::fixmath::FloatVector2> outline{{0.0f, 0.0f}};
    for (int i = 1; i < points; ++i)
    {
        // Spreads the arc points evenly from -45 to +45 degrees: 8 points give the centre and 7
        // arc points, 15 degrees apart. The divisor needs at least 3 points, which
        // HeroTemplate::Check ensures before Make gets here.
        const float t = -0.785398f + 1.570796f * static_cast<float>(i - 1) / static_cast<float>(points - 2);
        // The angle is measured counter-clockwise from +y, so the fan opens upward: -45 degrees
        // gives about (0.71, 0.71) and +45 degrees about (-0.71, 0.71).
        outline.push_back({-dm::engine::fixmath::SinF(t), dm::engine::fixmath::CosF(t)});
    }
    return outline;
}

}  // namespace

std::optional<std::string> HeroTemplate::Check() const
{
    if (!Positive(physicsRadius) || !Positive(damageRadius) || !Positive(pickupRadius) ||
        !Positive(insidesRadius) || !Positive(deathRadius))
    {
        return std::string("the hero template has a collider radius of zero or less");
    }
    // With 2 points FirstFan would divide by zero, so this lower bound must hold before an outline
    // is built.
    if (meleeOutlinePoints < 3 || meleeOutlinePoints > 8)
    {
        return "the hero template's melee outline has " + std::to_string(meleeOutlinePoints) +
               " points (3 to 8 make a fan)";
    }
    return std::nullopt;
}

// Bad templates and bad rows are refused before any physics object exists, so those returns have
// nothing to undo. Once the body is made, a failure has to destroy it.
std::shared_ptr<Player> HeroFactory::Make(World::GameWorld& world, const PlayerStaticData& data,
                                          dm::engine::fixmath::FloatVector3 parking) const
{
    const std::string who = "participant " + std::to_string(data.PlayerID);
    if (const auto error = hero.Check())
    {
        BDebug::LogError("HeroFactory: " + who + " has no hero: " + *error);
        return nullptr;
    }
    if (const auto error = StaticDataMgr::CheckRows(data))
    {
        BDebug::LogError("HeroFactory: no hero for " + *error);
        return nullptr;
    }
    // The entry found under this PlayerID is used as it stands, even where it differs from data; a
    // copy of data serves only when none is found.
    std::shared_ptr<PlayerStaticData> entry = BattleManager::memberBattleInfos().Find(data.PlayerID);
    if (!entry)
    {
        entry = std::make_shared<PlayerStaticData>(data);
    }

    auto made = std::make_shared<Player>();
    Player& p = *made;
    auto& physics = world.Physics();
    const HeroLayers& layers = PlayerWorld::Layers();
    // The body keeps a raw pointer to the hero as its listener, so the body must not outlive the
    // hero.
    p.body =
        physics.CreateBody({.type = BodyType::Kinematic, .position = {parking.x, parking.y}, .listener = &p});
    const auto add = [&](ColliderDef def) { return physics.AddCollider(p.body, def); };
    p.physicsCollider = add({.radius = hero.physicsRadius, .layer = layers.actor, .tag = "Player"});
    p.damageCollider = add({.radius = hero.damageRadius,
                            .layer = layers.actorCollider,
                            .tag = "DamageCollider",
                            .isTrigger = true});
    // The melee, insides and death colliders start disabled and take no part in contacts until
    // something enables them; the other three leave that flag at its default.
    p.meleeCollider = add({.shape = ShapeKind::Polygon,
                           .points = FirstFan(hero.meleeOutlinePoints),
                           .layer = layers.actorCollider,
                           .tag = "MeleeCollider",
                           .isTrigger = true,
                           .enabled = false});
    p.pickupCollider = add({.radius = hero.pickupRadius,
                            .layer = layers.actorCollider,
                            .tag = "PickupCollider",
                            .isTrigger = true});
    p.insidesCollider = add({.radius = hero.insidesRadius,
                             .layer = layers.actorCollider,
                             .tag = "InsidesCollider",
                             .isTrigger = true,
                             .enabled = false});
    p.deathCollider = add({.radius = hero.deathRadius,
                           .offset = {0.0f, -1.0f},
                           .layer = layers.actorCollider,
                           .tag = "DeadCollider",
                           .isTrigger = true,
                           .enabled = false});
    // One missing collider is enough to give up. The body is destroyed before the return releases
    // the hero it points to.
    if (!p.physicsCollider || !p.damageCollider || !p.meleeCollider || !p.pickupCollider ||
        !p.insidesCollider || !p.deathCollider)
    {
        BDebug::LogError("HeroFactory: " + who + " has no hero: its colliders could not be made");
        physics.DestroyBody(p.body);
        return nullptr;
    }
    p.FilterContacts(physics);
    // These sizes are passed on without the model scale. The death radius is not among them,
    // because Make scales that collider itself further down.
    p.colliderSizes = {.physicsRadius = hero.physicsRadius,
                       .damageRadius = hero.damageRadius,
                       .pickupRadius = hero.pickupRadius,
                       .insidesRadius = hero.insidesRadius,
                       .meleeOutlinePoints = hero.meleeOutlinePoints};
    // Each link runs both ways: the behaviour learns its collider's handle, and the world maps the
    // handle back to the behaviour. Whoever replaces a collider must renew both. The physics
    // collider is bound to the hero itself.
    p.damageBehaviour->collider = p.damageCollider;
    p.meleeBehaviour->collider = p.meleeCollider;
    p.pickupBehaviour->collider = p.pickupCollider;
    p.insidesBehaviour->collider = p.insidesCollider;
    p.deadBehaviour->collider = p.deathCollider;
    world.BindBehaviour(p.physicsCollider, &p);
    world.BindBehaviour(p.damageCollider, p.damageBehaviour.get());
    world.BindBehaviour(p.meleeCollider, p.meleeBehaviour.get());
    world.BindBehaviour(p.pickupCollider, p.pickupBehaviour.get());
    world.BindBehaviour(p.insidesCollider, p.insidesBehaviour.get());
    world.BindBehaviour(p.deathCollider, p.deadBehaviour.get());

    // The hero is parked before Init and Setup, so neither runs with it at a default position.
    p.position(parking);
    p.Init();
    p.Setup(std::move(entry));
    // The scale is read only now, after Setup has received the hero's data. At scale 1.5 the
    // default radius 1.2 becomes 1.8 and the offset (0, -1.5); at exactly 1 the collider made
    // above already fits.
    if (const float scale = p.localScale().ToFloat(); scale != 1.0f)
    {
        // The death collider is a child of the hero: its offset and radius grow with the hero, so a
        // rescuer reaches it where the revive puts the hero (Player::DeathPosition).
        physics.RemoveCollider(p.deathCollider);
        p.deathCollider = add({.radius = hero.deathRadius * scale,
                               .offset = {0.0f, -scale},
                               .layer = layers.actorCollider,
                               .tag = "DeadCollider",
                               .isTrigger = true,
                               .enabled = false});
        // The rebuilt collider has a new handle, so the behaviour and the world's binding must
        // both be pointed at it.
        p.deadBehaviour->collider = p.deathCollider;
        world.BindBehaviour(p.deathCollider, p.deadBehaviour.get());
    }
    p.OnEnableScene();
    // The body takes the hero's position first, so that the transform refresh after it works from
    // the final place.
    p.SyncBody();
    physics.SyncTransforms();
    return made;
}

void RegisterPlayerFactories(BattleContext& context)
{
    // An actor that is not a hero fails the cast and yields null, the same answer as a hero riding
    // no floor.
    context.Slot<LevelServices>().ridingFloor = [](const Actor& actor) -> MovingFloor*
    {
        const auto* hero = dynamic_cast<const Player*>(&actor);
        return hero != nullptr ? hero->movingFloor() : nullptr;
    };
    auto& factories = context.Slot<World::BattleFactories>();
    // The HeroFactory slot is looked up on each call, so a template changed after registration
    // applies to the next hero made. The context is captured by reference and must stay alive as
    // long as this function can be called.
    factories.player = [&context](World::GameWorld& world, const PlayerStaticData& data,
                                  dm::engine::fixmath::FloatVector3 parking) -> std::shared_ptr<Actor>
    { return context.Slot<HeroFactory>().Make(world, data, parking); };
    // Answers from the map that InputMgr::Confirm fills in server play for forecast heroes and
    // that Trim cuts to recent frames. A frame that was not confirmed gives nullopt, never a zero
    // position, so the caller can tell the two apart.
    factories.confirmedPosition = [](Actor& actor,
                                     std::int32_t frame) -> std::optional<dm::engine::fixmath::FixedVector2>
    {
        auto* hero = dynamic_cast<Player*>(&actor);
        if (hero == nullptr || !hero->playerInput)
        {
            return std::nullopt;
        }
        const auto& confirmed = hero->playerInput->confirm_position;
        const auto it = confirmed.find(frame);
        if (it == confirmed.end())
        {
            return std::nullopt;
        }
        return it->second;
    };
}

// Keys are the PropertyType values cast to integers, so the table follows the enum if its numbers
// change. A type listed twice would keep its first value, because the map's initialiser ignores
// later duplicates.
std::map<std::int32_t, float> StandardHeroPropertys()
{
    const auto n = [](PropertyType t) { return static_cast<std::int32_t>(t); };
    return {{n(PropertyType::roleMass), 1.0f},
            {n(PropertyType::hp), 100.0f},
            {n(PropertyType::hpRecovery), 0.1f},
            {n(PropertyType::sp), 3.0f},
            {n(PropertyType::spRecoveryValue), 1.0f},
            {n(PropertyType::spRecoveryDuration), 2.0f},
            {n(PropertyType::dashSpeed), 20.0f},
            {n(PropertyType::dashDuration), 0.3f},
            {n(PropertyType::dashCooldown), 1.0f},
            {n(PropertyType::attackDistance), 2.0f},
            {n(PropertyType::attackDuration), 0.2f},
            {n(PropertyType::speedLimit), 10.0f},
            {n(PropertyType::walkSpeed), 2.5f},
            {n(PropertyType::wadeFactor), 0.5f},
            {n(PropertyType::slimedFactor), 0.5f},
            {n(PropertyType::eyesightRadius), 8.0f},
            {n(PropertyType::discMass), 1.0f},
            {n(PropertyType::discImpactMass), 1.0f},
            {n(PropertyType::discThrowDuration), 0.45f},
            {n(PropertyType::discThrowSpeed), 30.0f},
            {n(PropertyType::discSpeedLimit), 40.0f},
            {n(PropertyType::discScaleFactor), 1.0f},
            {n(PropertyType::discObstacleRadiusFactor), 0.8f},
            {n(PropertyType::throwDamage), 30.0f},
            {n(PropertyType::meleeDamage), 20.0f},
            {n(PropertyType::discEyesightRadius), 4.0f},
            {n(PropertyType::outOfFightSpeed), 3.0f},
            {n(PropertyType::ultimateSpLimit), 100.0f},
            {n(PropertyType::meleeCastPoint), 0.1f},
            {n(PropertyType::meleeBackswing), 0.2f},
            {n(PropertyType::throwCastPoint), 0.1f},
            {n(PropertyType::discColliderRadius), 0.5f},
            {n(PropertyType::modelScale), 1.0f},
            {n(PropertyType::ultimateSpRecovery), 10.0f},
            {n(PropertyType::meleeRadius), 1.5f},
            {n(PropertyType::meleeAngle), 120.0f},
            {n(PropertyType::throwCD), 0.5f}};
}

}  // namespace GamePlay
