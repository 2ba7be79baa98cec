#pragma once

#include "battle/ability/Ability.h"
#include "battle/ability/AbilityRunner.h"
#include "battle/ability/ModifierRunner.h"
#include "battle/ability/Serializer.h"
#include "battle/actions/AbilityActionHander.h"
#include "battle/actions/ActionServices.h"
#include "battle/actions/ProjectileKinds.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/Property.h"
#include "battle/player/Player.h"
#include "battle/player/PlayerWorld.h"
#include "battle/player/ProjectilePool.h"
#include "battle/world/BattleManager.h"
#include "battle/world/EntityControl.h"
#include "battle/world/GameWorld.h"

#include "tests/battle/player/scenario/HeroArena.h"

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace flight_test
{

using AbilitySystem::Ability;
using AbilitySystem::AbilityActionHander;
using AbilitySystem::AbilityActionServices;
using AbilitySystem::AbilityEventType;
using AbilitySystem::AbilityRunner;
using AbilitySystem::DrawAttackArea;
using AbilitySystem::IAbilityEffect;
using AbilitySystem::IAbilityMonster;
using AbilitySystem::IAbilityPresentation;
using AbilitySystem::IAreaIndicatorView;
using AbilitySystem::IUnit;
using AbilitySystem::NamedValueList;
using AbilitySystem::Serializer;
using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;

/// The battle step as the projectiles count it.
inline const Fixed kStep = Fixed::FromRaw(286331168);

/// A monster as far as its abilities need one: a live Red actor with a body of no size.
class ArenaMonster : public GamePlay::Actor
{
public:
    GamePlay::ActorKind Kind() const override { return GamePlay::ActorKind::Monster; }
};

/// The monster parts the projectiles ask for: removal requests, with how many projectiles were still
/// listed at each.
class MonsterParts : public IAbilityMonster
{
public:
    GamePlay::Actor* self = nullptr;
    std::vector<std::size_t> evaporations;
    Summons sons;
    void Dash(Fixed, Fixed, GamePlay::CFEase) override {}
    void Movement(Fixed, Fixed, GamePlay::CFEase) override {}
    void Jump(FixedVector2, Fixed, Fixed, Fixed, Fixed, GamePlay::CFEase) override {}
    Summons& children() override { return sons; }
    std::int32_t brush_group() const override { return 0; }
    std::int32_t brush_group_index() const override { return 0; }
    std::int32_t summonMonsterId() const override { return 0; }
    float physicsRadius() const override { return 0.5f; }
    float scaleRate() const override { return 1.0f; }
    float scale() const override { return 1.0f; }
    void scale(float) override {}
    void OnEvaporation() override { evaporations.push_back(self->projectiles.size()); }
};

/// One cell of a trail.
struct Cell
{
    std::int32_t type = 0;
    float x = 0.0f;
    float y = 0.0f;
    float duration = 0.0f;
};

/// Records the effects the hit handlers fire at the point of the hit: "hit (x,y)" for a unit, "land
/// (x,y)" where the projectile stopped.
class EffectLog : public IAbilityPresentation
{
public:
    struct Spawned : IAbilityEffect
    {
        float particleDuration() const override { return 0.0f; }
        bool particleLoops() const override { return false; }
        void Recycle() override {}
    };
    std::vector<std::string> lines;
    std::shared_ptr<IAbilityEffect> SpawnEffect(const std::string& path, GamePlay::Entity*,
                                                dm::engine::fixmath::FloatVector3 at,
                                                dm::engine::fixmath::FloatVector3, float, float,
                                                dm::engine::fixmath::FloatVector3) override
    {
        std::ostringstream s;
        s.precision(3);
        s << path << " (" << at.x << "," << at.y << ")";
        lines.push_back(s.str());
        return std::make_shared<Spawned>();
    }
    void CameraShake(float, float) override {}
    std::shared_ptr<IAreaIndicatorView> SpawnIndicator(const std::string&, const DrawAttackArea&, IUnit*,
                                                       dm::engine::fixmath::FloatVector3) override
    {
        return nullptr;
    }
    void ForceTransform(GamePlay::Entity&) override {}
};

/// A battle of heroes on the open arena with one monster that shoots, the real action handler, a cell
/// recorder and an effect log.
class FlightArena
{
public:
    /// Without `recordCells` the trails go to the battle's hazard grid.
    explicit FlightArena(int heroes = 1, std::uint32_t seed = 1, bool recordCells = true)
        : arena(hero_scenario::HeroArenaDef{.seed = seed, .heroes = heroes, .combat = true})
    {
        auto& ctx = arena.Context();
        AbilityActionHander::Install(ctx);
        auto& services = ctx.Slot<AbilityActionServices>();
        services.presentation = &effects;
        services.monster = [this](IUnit& u) -> IAbilityMonster* { return &u == monster ? &parts : nullptr; };
        if (recordCells)
        {
            services.registerCell = [this](std::int32_t type, dm::engine::fixmath::FloatVector2 at, float d,
                                           GamePlay::Actor*) {
                cells.push_back({type, at.x, at.y, d});
            };
        }
        monster =
            arena.World().entityControl->CreatEntity<ArenaMonster>("Monster", {0.0f, 0.0f, 0.0f}, {}, false);
        monster->property = std::make_unique<GamePlay::Property>();
        monster->property->Set(PropertyType::hp, Fixed::FromInt(100));
        monster->HP(Fixed::FromInt(100));
        monster->Team = GamePlay::TeamType::Red;
        monster->actorState = GamePlay::StateType::None;
        parts.self = monster;
        Face({Fixed::One(), Fixed::Zero()});
        // The heroes wait out of the way unless a test places them.
        for (int i = 0; i < arena.HeroCount(); ++i)
        {
            arena.Place(i, {Fixed::FromInt(-9), Fixed::FromInt(-9 + 2 * i)});
        }
    }

    void Face(FixedVector2 direction) { monster->RotateSnapTo(direction); }

    /// A floor over the whole arena, for hazard cells to lie on.
    void AddFloor()
    {
        auto& physics = arena.World().Physics();
        const int floor = GamePlay::PlayerWorld::Layers().floor;
        physics.AddCollider(physics.CreateBody({}), {.shape = dm::engine::physics::ShapeKind::Box,
                                                     .size = {24.0f, 24.0f},
                                                     .layer = floor,
                                                     .isTrigger = true});
        physics.SyncTransforms();
        GamePlay::BattleUtil::levelLayers().floorLayers = 1u << floor;
    }

    /// The monster's ability from the document, with the hit effects on its projectile events.
    std::shared_ptr<AbilityRunner> Spell(const std::string& spellActions)
    {
        const std::string json = R"({"name": "Shot", "events": [
            {"name": "OnSpellStart", "actions": [)" +
                                 spellActions + R"(]},
            {"name": "OnProjectileHit", "actions": [{"$type": "FireEffect", "effectName": "hit", "duration": "1",
                "targetSelector": {"$type": "TargetSelectorSingle", "target": "POINT"}}]},
            {"name": "OnProjectileHitPoint", "actions": [{"$type": "FireEffect", "effectName": "land", "duration": "1",
                "targetSelector": {"$type": "TargetSelectorSingle", "target": "POINT"}}]}]})";
        auto runner = std::make_shared<AbilityRunner>();
        runner->Init(monster, Serializer::Read<Ability>(json));
        runners.push_back(runner);
        return runner;
    }

    /// Casts the spell at the target (none: at the monster itself) and answers the newest projectile.
    template <typename Kind = GamePlay::AbilityProjectile>
    Kind* Shoot(const std::string& spellActions, IUnit* target = nullptr)
    {
        auto runner = Spell(spellActions);
        runner->TriggerEvent(AbilityEventType::OnSpellStart, target, NamedValueList());
        return Newest<Kind>();
    }

    template <typename Kind = GamePlay::AbilityProjectile>
    Kind* Newest() const
    {
        const auto& list = BattleManager::instance()->activeProjectiles;
        return list.empty() ? nullptr : dynamic_cast<Kind*>(list.back());
    }

    hero_scenario::HeroArena arena;
    ArenaMonster* monster = nullptr;
    MonsterParts parts;
    EffectLog effects;
    std::vector<Cell> cells;
    std::vector<std::shared_ptr<AbilityRunner>> runners;
};

}  // namespace flight_test
