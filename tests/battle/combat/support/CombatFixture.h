#pragma once

#include "engine/fixmath/Mt19937.h"
#include "engine/physics/FixedPhysics.h"
#include "engine/physics/PhysicsWorld.h"

#include "battle/combat/BuffMgr.h"
#include "battle/combat/CombatInstall.h"
#include "battle/combat/CombatServices.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleDefine.h"
#include "battle/entity/IHeroCombat.h"
#include "battle/entity/IHeroParts.h"
#include "battle/entity/PlayerProperty.h"
#include "battle/world/EntityControl.h"

#include "tests/tables/support/TablePeers.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace combat_test
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using dm::engine::physics::BodyHandle;
using dm::engine::physics::BodyType;
using dm::engine::physics::ColliderHandle;
using dm::engine::physics::FixedPhysics;
using dm::engine::physics::PhysicsWorld;
using dm::engine::physics::ShapeKind;
using GamePlay::Actor;
using GamePlay::BuffType;
using GamePlay::DamageType;
using GamePlay::DamegeSource;

inline constexpr int kActorLayer = 2;
inline constexpr int kObstacleLayer = 1;

inline Fixed F(double v)
{
    return Fixed::FromDouble(v);
}

// The battle around the fighters: players by guid, the state, the frame schedule (run by the arena).
class FakeServices : public GamePlay::IBattleServices
{
public:
    std::map<std::int64_t, Actor*> players;
    std::vector<std::pair<int, std::function<void()>>> scheduled;
    bool playing = true;
    bool waitEnd = false;
    Actor* local = nullptr;

    Actor* GetPlayer(std::int64_t guid) override
    {
        auto it = players.find(guid);
        return it == players.end() ? nullptr : it->second;
    }
    void ReturnBlood(Actor& actor, Fixed value, std::int64_t casterId) override;
    bool AreOpponents(const Actor& actor) override { return local != nullptr && local->guid != actor.guid; }
    void RegisterFrame(int delayFrame, std::function<void()> action) override
    {
        scheduled.emplace_back(delayFrame, std::move(action));
    }
    bool IsWaitEnd() override { return waitEnd; }
    bool IsPlaying() override { return playing; }
    Actor* LocalPlayer() override { return local; }
    const std::vector<Actor*>* GetPlayers() override { return &playerList; }
    const std::vector<Actor*>* GetMonsters() override { return &monsterList; }

    std::vector<Actor*> playerList;
    std::vector<Actor*> monsterList;
};

// Every effect shown, in order.
class RecordingView : public GamePlay::ICombatPresentation
{
public:
    std::vector<std::string> log;
    int next = 1;

    std::int32_t PlayPFX(GamePlay::PFXType kind, const GamePlay::Entity* entity, GamePlay::JointDefine joint,
                         dm::engine::fixmath::FloatVector3, float scale) override
    {
        log.push_back("play " + std::to_string(static_cast<int>(kind)) + " joint " +
                      std::to_string(static_cast<int>(joint)) +
                      (entity ? " on " + std::to_string(entity->guid) : "") + " scale " +
                      std::to_string(scale));
        return next++;
    }
    std::int32_t SpawnEffect(std::string_view name, const GamePlay::Entity*, GamePlay::JointDefine) override
    {
        log.push_back("spawn " + std::string(name));
        return next++;
    }
    void StopPFXAndRecycle(std::int32_t handle) override
    {
        if (handle != 0)
        {
            log.push_back("stop " + std::to_string(handle));
        }
    }
    void EmitSliding(const Actor&, int count, float) override
    {
        log.push_back("slide " + std::to_string(count));
    }
};

// A fighter that notes its events, hits taken and deaths.
class Fighter : public Actor
{
public:
    std::vector<std::string> events;
    std::vector<std::int64_t> attackers;
    std::vector<GamePlay::DamageData> taken;
    int deaths = 0;
    int stunCasts = 0;
    int stunEnds = 0;
    int pushCasts = 0;
    bool pushes = true;
    /// Notes every hit taken (benchmarks turn it off).
    bool record = true;

    bool BeHit(DamegeSource source, const GamePlay::DamageData& damage, std::int64_t attackerId) override
    {
        if (record)
        {
            attackers.push_back(attackerId);
            taken.push_back(damage);
        }
        return Actor::BeHit(source, damage, attackerId);
    }
    void OnDeath() override { ++deaths; }
    void OnCastStunBuff() override { ++stunCasts; }
    void OnEndStunBuff() override { ++stunEnds; }
    void OnCastPushbackBuff() override { ++pushCasts; }
    bool OnCalculatePushback() override { return pushes; }
};

// A hero with the parts the buffs reach, each noted.
class Hero : public Fighter,
             public GamePlay::IHeroCombat,
             public GamePlay::IHeroParts,
             public GamePlay::IPropertyOwner
{
public:
    std::vector<std::string> calls;
    bool inGrass = false;
    int parallel = 0;
    std::map<int, float> base;

    Hero() { heroParts = this; }
    GamePlay::ActorKind Kind() const override { return GamePlay::ActorKind::Hero; }
    // As a hero does: a hit that lands is announced to its own powerups.
    bool BeHit(DamegeSource source, const GamePlay::DamageData& damage, std::int64_t attackerId) override
    {
        if (!Fighter::BeHit(source, damage, attackerId))
        {
            return false;
        }
        Send("AbilityTriggerType.OnBeHit", attackerId, source, damage.type, damage.value);
        return true;
    }
    void BreakLunge(bool reduce) override
    {
        calls.push_back(reduce ? "BreakLunge true" : "BreakLunge false");
    }
    void BreakAttackState() override { calls.push_back("BreakAttackState"); }
    void justBecomeVulernable(bool v) override { calls.push_back(v ? "vulnerable" : "not vulnerable"); }
    std::int32_t ParallelCount() const override { return parallel; }
    void ParallelCount(std::int32_t v) override { parallel = v; }
    std::int32_t EquipmentID() const override { return equipment; }
    std::vector<std::int32_t>* StartingSkills() override { return &starting; }
    std::vector<std::int32_t>* EquipSkills() override { return &equip; }
    const std::vector<std::int32_t>* SkillSeries() const override { return &series; }
    const CharacterCfg* Character() const override { return character; }
    FixedVector2 CurrentAim() const override { return aim; }
    void AddUltimateCast() override { ++ultimateCasts; }
    void AddUltimateDamage(float v) override { ultimateDamage += v; }
    void ShowAlertHUD(std::string_view text) override { alerts.emplace_back(text); }

    std::int32_t equipment = 7;
    std::vector<std::int32_t> starting;
    std::vector<std::int32_t> equip;
    std::vector<std::int32_t> series;
    const CharacterCfg* character = nullptr;
    FixedVector2 aim;
    int ultimateCasts = 0;
    float ultimateDamage = 0.0f;
    std::vector<std::string> alerts;

    void ResetThrownDiscs() override {}
    bool HasBotBrain() const override { return false; }
    void ResetBotBrain() override {}
    void DisableBotBrain() override {}
    void Go(Fixed, Fixed) override {}
    void Evaporate() override {}
    void ForceTransform() override {}
    void HudForceTransform() override {}
    void StartAppear() override {}
    void ShowHeadBar(bool) override {}
    void ShowReviveBar(bool) override {}
    bool IsInTussocky() const override { return inGrass; }
    FixedVector2 visbleposition() const override { return TS_Position(); }

    GamePlay::Entity& OwnerEntity() override { return *this; }
    void RefreshHpHUD() override {}
    void RefreshSpHUD() override {}
    bool HasBuff(BuffType type) const override { return Actor::HasBuff(type); }
    Fixed RageBuff_InterceptFactor() const override { return Actor::RageBuff_InterceptFactor; }
    Fixed RageBuff_SlopeFactor() const override { return Actor::RageBuff_SlopeFactor; }
    Fixed skill_jumpDamageUpRatio() const override { return Actor::skill_jumpDamageUpRatio; }
    const std::map<int, float>& BasePropertys() const override { return base; }
};

// One battle of fighters on a plane: a bound context, physics, the services, the game constants the
// combat code reads, and buff managers on every fighter.
class CombatArena
{
public:
    explicit CombatArena(std::uint32_t seed = 1) : battle(seed), scope(battle), physics(world)
    {
        saved = ConstCfgTestPeer::Values();
        ConstCfgValues& c = ConstCfgTestPeer::Values();
        c.BackDamageAngle = 45.0f;
        c.jumpRemoveDebuffTimes = 3;
        c.MultiDiscReductionRatio = 1.0f;
        c.MultiDiscReductionAttenuation = 0.5f;
        context.physics = &physics;
        context.actorLayer = 1u << kActorLayer;
        context.obstacleLayer = 1u << kObstacleLayer;
        context.services = &services;
        context.behaviourOf = [this](ColliderHandle collider) -> GamePlay::CollisionBehaviour*
        {
            auto it = owners.find(collider);
            return it == owners.end() ? nullptr : it->second;
        };
        Actor::SetContext(&context);
        battle.entityWorld = &control;
        GamePlay::InstallCombat(battle);
        GamePlay::CombatServices::Current().presentation = &view;
        GamePlay::CombatServices::Current().extinguishFire = [this](dm::engine::fixmath::FloatVector2 at,
                                                                    int r) {
            extinguished.push_back({at, r});
        };
        GamePlay::CombatServices::Current().battleTime = [this] { return clock; };
    }
    ~CombatArena()
    {
        DisposeAll();
        Actor::SetContext(nullptr);
        battle.entityWorld = nullptr;
        ConstCfgTestPeer::Values() = saved;
    }
    CombatArena(const CombatArena&) = delete;
    CombatArena& operator=(const CombatArena&) = delete;

    void DisposeAll()
    {
        for (auto& a : actors)
        {
            a->Dispose();
        }
    }

    template <typename T = Fighter>
    T& Add(FixedVector2 at, int hp = 100)
    {
        auto actor = std::make_unique<T>();
        T& added = *actor;
        added.guid = nextGuid++;
        const BodyHandle body = world.CreateBody({.type = BodyType::Kinematic, .position = at.ToFloat()});
        added.physicsCollider =
            world.AddCollider(body, {.shape = ShapeKind::Circle, .radius = 0.5f, .layer = kActorLayer});
        added.physicsColliderRadius(Fixed::Half());
        added.speedLimit(Fixed::FromInt(1000));
        if constexpr (std::is_base_of_v<GamePlay::IPropertyOwner, T>)
        {
            auto store = std::make_unique<GamePlay::PlayerProperty>();
            store->m_player = &added;
            added.property = std::move(store);
        }
        else
        {
            added.property = std::make_unique<GamePlay::Property>();
        }
        added.property->Set(PropertyType::hp, Fixed::FromInt(hp));
        added.TS_Position(at);
        added.Init();
        added.Reset();
        added.actorState = GamePlay::StateType::None;
        added.HP(Fixed::FromInt(hp));
        added.IsVisble(true);
        GamePlay::AddBuffMgr(added);
        services.players[added.guid] = &added;
        owners[added.physicsCollider] = &added;
        actors.push_back(std::move(actor));
        return added;
    }

    // An actor of its own kind on the plane: body, collider and Init, nothing more.
    template <typename T>
    T& Adopt(FixedVector2 at)
    {
        auto actor = std::make_unique<T>();
        T& added = *actor;
        added.guid = nextGuid++;
        const BodyHandle body = world.CreateBody({.type = BodyType::Kinematic, .position = at.ToFloat()});
        added.physicsCollider =
            world.AddCollider(body, {.shape = ShapeKind::Circle, .radius = 0.5f, .layer = kActorLayer});
        added.physicsColliderRadius(Fixed::Half());
        added.TS_Position(at);
        added.Init();
        owners[added.physicsCollider] = &added;
        actors.push_back(std::move(actor));
        return added;
    }

    GamePlay::BuffMgr& Buffs(Actor& a) { return *static_cast<GamePlay::BuffMgr*>(a.buffComp); }

    // The physics bodies take the actors' positions (what the world's physics step does).
    void Sync()
    {
        for (auto& a : actors)
        {
            physics.SetTransform(world.BodyOf(a->physicsCollider), a->TS_Position(), Fixed::Zero());
        }
        world.SyncTransforms();
    }

    // One battle step of the fighter (its components, last first), then the frame actions due.
    void Step(Actor& a, int steps = 1)
    {
        for (int i = 0; i < steps; ++i)
        {
            a.Simulate(dt);
            clock += dt.ToFloat();
            RunScheduled();
        }
    }
    void RunScheduled()
    {
        auto due = std::move(services.scheduled);
        services.scheduled.clear();
        for (auto& [frames, action] : due)
        {
            if (frames <= 1)
            {
                action();
            }
            else
            {
                services.scheduled.emplace_back(frames - 1, std::move(action));
            }
        }
    }

    // The next Chance draw (a whole number in [0, 100)) will be r.
    void ForceDraw(int r)
    {
        for (std::uint32_t seed = 1;; ++seed)
        {
            dm::engine::fixmath::Mt19937 probe(seed);
            if (probe.Next(0, 100) == r)
            {
                battle.ReseedRandom(seed);
                return;
            }
        }
    }

    const Fixed dt = Fixed::FromFloat(0.06666667f);
    GamePlay::BattleContext battle;
    GamePlay::BattleContextScope scope;
    PhysicsWorld world;
    FixedPhysics physics;
    GamePlay::ActorContext context;
    FakeServices services;
    GamePlay::World::EntityControl control;
    std::map<ColliderHandle, GamePlay::CollisionBehaviour*> owners;
    RecordingView view;
    float clock = 0.0f;
    std::vector<std::pair<dm::engine::fixmath::FloatVector2, int>> extinguished;
    std::vector<std::unique_ptr<Actor>> actors;

private:
    ConstCfgValues saved;
    std::int64_t nextGuid = 1;
};

inline void FakeServices::ReturnBlood(Actor& actor, Fixed value, std::int64_t casterId)
{
    actor.BeHit(DamegeSource::none, {DamageType::Return, value * actor.skill_MaxSPDamageUpRatio}, casterId);
}

}  // namespace combat_test
