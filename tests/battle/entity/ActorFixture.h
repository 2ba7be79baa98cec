#pragma once

#include "engine/physics/FixedPhysics.h"
#include "engine/physics/PhysicsWorld.h"

#include "battle/entity/Actor.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace battle_entity_test
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using dm::engine::physics::BodyHandle;
using dm::engine::physics::BodyType;
using dm::engine::physics::ColliderHandle;
using dm::engine::physics::FixedPhysics;
using dm::engine::physics::FloatVector2;
using dm::engine::physics::PhysicsWorld;
using dm::engine::physics::ShapeKind;

inline constexpr int kObstacleLayer = 1;
inline constexpr int kActorLayer = 2;

// A fighter with plain statistics and a log of its contact hooks and deaths.
class TestActor : public GamePlay::Actor
{
public:
    std::vector<std::string>* log = nullptr;
    int contacts = 0;
    void CollisionEnter2D(FixedVector2, ColliderHandle) override { ++contacts; }
    void Die(GamePlay::DamegeSource source, std::int64_t attacker) override
    {
        if (log)
        {
            log->push_back("Die");
        }
        Actor::Die(source, attacker);
    }
};

// The thinnest battle around the actors: players by guid, the heal road, the frame schedule.
class FakeBattle : public GamePlay::IBattleServices
{
public:
    std::map<std::int64_t, GamePlay::Actor*> players;
    std::vector<std::pair<int, std::function<void()>>> scheduled;
    GamePlay::Actor* GetPlayer(std::int64_t guid) override
    {
        auto it = players.find(guid);
        return it == players.end() ? nullptr : it->second;
    }
    void ReturnBlood(GamePlay::Actor& actor, Fixed value, std::int64_t casterId) override
    {
        actor.BeHit(GamePlay::DamegeSource::none,
                    {GamePlay::DamageType::Return, value * actor.skill_MaxSPDamageUpRatio}, casterId);
    }
    bool opponents = false;
    bool AreOpponents(const GamePlay::Actor&) override { return opponents; }
    void RegisterFrame(int delayFrame, std::function<void()> action) override
    {
        scheduled.emplace_back(delayFrame, std::move(action));
    }
};

class Arena
{
public:
    Arena() : physics(world)
    {
        context.physics = &physics;
        context.obstacleLayer = 1u << kObstacleLayer;
        context.actorLayer = 1u << kActorLayer;
        context.services = &battle;
        context.behaviourOf = [this](ColliderHandle c) -> GamePlay::CollisionBehaviour*
        {
            auto it = owners.find(c);
            return it == owners.end() ? nullptr : it->second;
        };
        GamePlay::Actor::SetContext(&context);
    }
    ~Arena()
    {
        for (auto& a : actors)
        {
            a->Dispose();
        }
        GamePlay::Actor::SetContext(nullptr);
    }

    template <typename T = TestActor>
    T& AddActor(FixedVector2 at, int hp = 100)
    {
        auto actor = std::make_unique<T>();
        T& added = *actor;
        const BodyHandle body = world.CreateBody({.type = BodyType::Kinematic, .position = at.ToFloat()});
        actor->physicsCollider =
            world.AddCollider(body, {.shape = ShapeKind::Circle, .radius = 0.5f, .layer = kActorLayer});
        actor->physicsColliderRadius(Fixed::Half());
        actor->speedLimit(Fixed::FromInt(20));
        actor->property = std::make_unique<GamePlay::Property>();
        actor->property->Set(PropertyType::hp, Fixed::FromInt(100));
        actor->TS_Position(at);
        actor->Init();
        actor->Reset();
        actor->actorState = GamePlay::StateType::None;
        actor->HP(Fixed::FromInt(hp));
        owners[actor->physicsCollider] = actor.get();
        actors.push_back(std::move(actor));
        return added;
    }

    void AddWall(FloatVector2 centre, FloatVector2 size)
    {
        const BodyHandle body = world.CreateBody({.position = centre});
        world.AddCollider(body, {.shape = ShapeKind::Box, .size = size, .layer = kObstacleLayer});
    }

    // What the world's physics step does for the actors: the bodies take the transforms.
    void Sync()
    {
        for (auto& a : actors)
        {
            physics.SetTransform(world.BodyOf(a->physicsCollider), a->TS_Position(), Fixed::Zero());
        }
        world.SyncTransforms();
    }

    PhysicsWorld world;
    FixedPhysics physics;
    GamePlay::ActorContext context;
    FakeBattle battle;
    std::map<ColliderHandle, GamePlay::CollisionBehaviour*> owners;
    std::vector<std::unique_ptr<TestActor>> actors;
};

}  // namespace battle_entity_test
