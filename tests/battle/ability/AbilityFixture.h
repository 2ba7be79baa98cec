#pragma once

#include "engine/physics/FixedPhysics.h"
#include "engine/physics/PhysicsWorld.h"

#include "battle/ability/Ability.h"
#include "battle/ability/AbilityBattle.h"
#include "battle/ability/AbilityEvent.h"
#include "battle/ability/AbilityRunner.h"
#include "battle/ability/ActionOnTargets.h"
#include "battle/ability/ActionWrapper.h"
#include "battle/ability/ControlActions.h"
#include "battle/ability/Modifier.h"
#include "battle/ability/ModifierRunner.h"
#include "battle/ability/RunScript.h"
#include "battle/ability/RunScripts.h"
#include "battle/ability/Serializer.h"
#include "battle/entity/Actor.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleDefine.h"

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace ability_test
{

using AbilitySystem::Ability;
using AbilitySystem::AbilityAction;
using AbilitySystem::AbilityBattle;
using AbilitySystem::AbilityRunner;
using AbilitySystem::ActionWrapper;
using AbilitySystem::BaseRunner;
using AbilitySystem::BreakAbility;
using AbilitySystem::Damage;
using AbilitySystem::DelayedAction;
using AbilitySystem::Empty;
using AbilitySystem::IActionHandler;
using AbilitySystem::IUnit;
using AbilitySystem::NamedValueList;
using AbilitySystem::RunScript;
using AbilitySystem::RunScriptOperation;
using AbilitySystem::RunScripts;
using AbilitySystem::Serializer;
using AbilitySystem::TargetWrapper;
using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using dm::engine::physics::BodyHandle;
using dm::engine::physics::BodyType;
using dm::engine::physics::ColliderHandle;
using dm::engine::physics::FixedPhysics;
using dm::engine::physics::PhysicsWorld;
using dm::engine::physics::ShapeKind;

inline constexpr int kActorLayer = 3;
/// The battle step: 0.06666667 s, as the fixed-point step arrives.
inline const Fixed kStep = Fixed::FromRaw(286331168);

class TestActor : public GamePlay::Actor
{
public:
    GamePlay::ActorKind kind = GamePlay::ActorKind::Other;
    GamePlay::ActorKind Kind() const override { return kind; }
    /// Told of each death (type, attacker) before the actor dies.
    std::function<void(GamePlay::DamegeSource, std::int64_t)> onDie;
    void Die(GamePlay::DamegeSource type, std::int64_t attacker) override
    {
        if (onDie)
        {
            onDie(type, attacker);
        }
        Actor::Die(type, attacker);
    }
};

// Carries out actions as a handler would, writing what ran: an Empty record logs its name and its
// target, a Damage record its evaluated amount, a BreakAbility breaks its runner, a DelayedAction waits
// on its runner, a RunScript calls its script.
class RecordingHandler : public IActionHandler
{
public:
    std::vector<std::string> log;
    std::function<void(BaseRunner&, const std::shared_ptr<AbilityAction>&)> onAction;

    void Handle(BaseRunner& runner, const std::shared_ptr<AbilityAction>& action,
                const std::shared_ptr<TargetWrapper>& target, const NamedValueList& temp) override
    {
        auto w = ActionWrapper::Wrapper(runner, action, target.get(), temp);
        Run(*w, action);
        ActionWrapper::Recycle(std::move(w));
    }

    static std::string Describe(const TargetWrapper* t)
    {
        if (!t)
        {
            return "none";
        }
        if (t->isUnit())
        {
            return "unit" + std::to_string(t->target->guid);
        }
        std::ostringstream s;
        s << "(" << t->_point.x << "," << t->_point.y << ")";
        return s.str();
    }

private:
    void Run(ActionWrapper& w, const std::shared_ptr<AbilityAction>& action)
    {
        if (onAction)
        {
            onAction(*w.runner.lock(), action);
        }
        if (const auto* e = dynamic_cast<const Empty*>(action.get()))
        {
            log.push_back(e->name + "@" + Describe(w.target.get()));
        }
        else if (const auto* d = dynamic_cast<const Damage*>(action.get()))
        {
            std::ostringstream s;
            s << "damage " << ToFloat(d->damage);
            log.push_back(s.str());
        }
        else if (dynamic_cast<const BreakAbility*>(action.get()))
        {
            if (auto r = w.ability())
            {
                r->Break();
            }
        }
        else if (const auto delayed = std::dynamic_pointer_cast<DelayedAction>(action))
        {
            auto copy = ActionWrapper::Copy(w);
            auto runner = w.runner.lock();
            runner->RunDelayedAction(*delayed,
                                     [this, copy, delayed]
                                     {
                                         if (auto r = copy->runner.lock())
                                         {
                                             for (const auto& sub : *delayed->actions)
                                             {
                                                 Handle(*r, sub, copy->target, nullptr);
                                             }
                                         }
                                         ActionWrapper::Recycle(copy);
                                     });
        }
        else if (auto* run = dynamic_cast<RunScript*>(action.get()))
        {
            if (const RunScriptOperation op = RunScripts::Find(run->script, run->function))
            {
                op(w, *run);
                log.push_back("ran " + run->script);
            }
        }
    }
};

// One battle with a physics world, actors on the actor layer and the recording handler.
class AbilityArena
{
public:
    explicit AbilityArena(std::uint32_t seed = 7) : battle(seed), scope(battle), physics(world)
    {
        actors.physics = &physics;
        actors.actorLayer = 1u << kActorLayer;
        actors.behaviourOf = [this](ColliderHandle c) -> GamePlay::CollisionBehaviour*
        {
            auto it = owners.find(c);
            return it == owners.end() ? nullptr : it->second;
        };
        battle.actorContext = &actors;
        GamePlay::BattleDefine::SetMatch(MatchDefinition::Breakthrough);
        AbilityBattle::Current().handler = &handler;
    }
    ~AbilityArena()
    {
        for (auto& a : all)
        {
            a->Dispose();
        }
    }

    /// An actor at (x, y) facing +y, with one collider of radius 0.5 (two when `twoColliders`).
    TestActor& AddActor(float x, float y, GamePlay::TeamType team = GamePlay::TeamType::Blue, int hp = 100,
                        bool twoColliders = false)
    {
        auto actor = std::make_unique<TestActor>();
        TestActor& added = *actor;
        const BodyHandle body = world.CreateBody({.type = BodyType::Kinematic, .position = {x, y}});
        actor->physicsCollider =
            world.AddCollider(body, {.shape = ShapeKind::Circle, .radius = 0.5f, .layer = kActorLayer});
        owners[actor->physicsCollider] = actor.get();
        if (twoColliders)
        {
            const ColliderHandle second =
                world.AddCollider(body, {.shape = ShapeKind::Circle, .radius = 0.3f, .layer = kActorLayer});
            owners[second] = actor.get();
        }
        actor->property = std::make_unique<GamePlay::Property>();
        actor->property->Set(PropertyType::hp, Fixed::FromInt(100));
        actor->guid = static_cast<std::int64_t>(all.size()) + 1;
        actor->Team = team;
        actor->position({x, y, 0.0f});
        actor->Init();
        actor->Reset();
        actor->actorState = GamePlay::StateType::None;
        actor->HP(Fixed::FromInt(hp));
        all.push_back(std::move(actor));
        world.SyncTransforms();
        return added;
    }

    static std::shared_ptr<Ability> Read(const std::string& json) { return Serializer::Read<Ability>(json); }

    std::shared_ptr<AbilityRunner> Runner(IUnit* owner, const std::string& json)
    {
        auto runner = std::make_shared<AbilityRunner>();
        runner->Init(owner, Read(json));
        return runner;
    }

    GamePlay::BattleContext battle;
    GamePlay::BattleContextScope scope;
    PhysicsWorld world;
    FixedPhysics physics;
    GamePlay::ActorContext actors;
    RecordingHandler handler;
    std::map<ColliderHandle, GamePlay::CollisionBehaviour*> owners;
    std::vector<std::unique_ptr<TestActor>> all;
};

/// An event of the type whose one action is an Empty record named `label`.
inline std::string LabelEvent(const std::string& type, const std::string& label)
{
    return R"({"name": ")" + type + R"(", "actions": [{"$type": "Empty", "name": ")" + label + R"("}]})";
}

}  // namespace ability_test
