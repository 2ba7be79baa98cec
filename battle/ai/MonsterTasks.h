#pragma once

#include "engine/bt/FieldTable.h"
#include "engine/bt/NodeRegistry.h"
#include "engine/bt/Task.h"
#include "engine/bt/Variable.h"

#include "battle/ai/MonsterAbilityRunner.h"
#include "battle/entity/Actor.h"
#include "battle/entity/BuffType.h"
#include "battle/entity/CooldownMgr.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace GamePlay
{
class Monster;
}

// The tasks a monster's behaviour tree is made of, under the class names tree files use
// ("GamePlay.Treetask.Movement.Seek", ...). They tick once per battle step with the step as their
// frame time, and draw from the battle's monster-tree stream, so a battle replays from its seed.
namespace GamePlay::Treetask::Movement
{

using dm::engine::bt::SharedBool;
using dm::engine::bt::SharedFloat;
using dm::engine::bt::SharedInt;
using dm::engine::bt::SharedInt64;
using dm::engine::bt::SharedString;
using dm::engine::bt::SharedVector;
using dm::engine::bt::TaskStatus;
using Vector3 = dm::engine::bt::Vector3;

/// Puts every monster task into the registry under its class name.
void RegisterMonsterTasks(dm::engine::bt::NodeRegistry& registry);

/// The owner hooks of a monster task: the monster is looked up when the tree awakes or restarts and
/// let go when the tree resets or completes.
template <class Base>
class OwnedTask : public Base
{
public:
    GamePlay::Monster* m_owner = nullptr;

    void OnAwake() override
    {
        Base::OnAwake();
        GetOwner();
    }
    void OnBehaviorRestart() override
    {
        Base::OnBehaviorRestart();
        GetOwner();
    }
    void OnReset() override
    {
        Base::OnReset();
        m_owner = nullptr;
    }
    void OnBehaviorComplete() override
    {
        m_owner = nullptr;
        Base::OnBehaviorComplete();
    }

protected:
    void GetOwner()
    {
        if (m_owner == nullptr)
        {
            m_owner = this->Tree().template Owner<GamePlay::Monster>();
        }
    }
};

using MonsterAction = OwnedTask<dm::engine::bt::Action>;
using MonsterConditional = OwnedTask<dm::engine::bt::Conditional>;

/// A movement task: a destination given to the monster, then its path followed.
class MovementTask : public MonsterAction
{
protected:
    /// SetTraget with the point, then CreatePath.
    void Aim(Vector3 destination);
    /// Running while a path request is out at the end of the path, success at the end, else a step
    /// along the path and running.
    TaskStatus EndTest();
    Vector3 Position() const;
    Vector3 Up() const;
    Vector3 Right() const;
};

// Movement tasks.

class Seek final : public MovementTask
{
public:
    SharedBool realTime{false};
    SharedFloat realTimeInterval{0.1f};
    float timer = 0.0f;

    static void Describe(dm::engine::bt::FieldTable<Seek>& f);
    void OnStart() override;
    TaskStatus OnUpdate() override;

private:
    bool AimAtTarget();
    bool hasTarget_ = false;
};

class Pursue final : public MovementTask
{
public:
    SharedFloat targetDistPrediction{20.0f};
    SharedFloat targetDistPredictionMult{20.0f};
    Vector3 targetPosition{};

    static void Describe(dm::engine::bt::FieldTable<Pursue>& f);
    void OnStart() override;
    TaskStatus OnUpdate() override { return EndTest(); }
};

enum class FleeDistanceType : std::int32_t
{
    CasterCenter = 0,
    TargetCenter = 1,
};

class Flee final : public MovementTask
{
public:
    FleeDistanceType fleeDistanceType = FleeDistanceType::TargetCenter;
    SharedFloat distance{2.0f};

    static void Describe(dm::engine::bt::FieldTable<Flee>& f);
    void OnStart() override;
    TaskStatus OnUpdate() override { return EndTest(); }
    void OnPause(bool paused) override { MovementTask::OnPause(paused); }
    /// The point to flee to.
    Vector3 Target() const;
};

class Evade final : public MovementTask
{
public:
    SharedFloat fleedDistance{10.0f};
    SharedFloat lookAheadDistance{5.0f};
    SharedFloat targetDistPrediction{20.0f};
    SharedFloat targetDistPredictionMult{20.0f};
    Vector3 targetPosition{};

    static void Describe(dm::engine::bt::FieldTable<Evade>& f);
    void OnStart() override;
    TaskStatus OnUpdate() override { return EndTest(); }
};

class Wander final : public MovementTask
{
public:
    SharedFloat wanderRate{2.0f};

    static void Describe(dm::engine::bt::FieldTable<Wander>& f);
    void OnStart() override;
    TaskStatus OnUpdate() override;
    Vector3 Target();
};

class Patrol final : public MovementTask
{
public:
    SharedBool resetPointOnStart{false};
    SharedBool randomPatrol{false};
    std::int32_t pointCount = 4;
    std::int32_t minRange = 1;
    std::int32_t maxRange = 3;
    std::vector<Vector3> waypoints;
    std::int32_t waypointIndex = 0;

    static void Describe(dm::engine::bt::FieldTable<Patrol>& f);
    void OnAwake() override;
    void OnStart() override;
    TaskStatus OnUpdate() override;
    void OnReset() override;
    void OnBehaviorComplete() override;
    void SetWayPoints();

private:
    void Forget();
};

// Ability and timer actions.

class CastAbility final : public MonsterAction
{
public:
    SharedString abilityName;
    SharedString OnCastCallEvent;
    std::shared_ptr<IAbilityRunner> ability;

    static void Describe(dm::engine::bt::FieldTable<CastAbility>& f);
    void OnStart() override;
    TaskStatus OnUpdate() override;
    void OnReset() override;
    void OnBehaviorComplete() override;
};

class AddCooldown final : public MonsterAction
{
public:
    CooldownType cooldown = CooldownType::ATTACK;
    SharedFloat interval;

    static void Describe(dm::engine::bt::FieldTable<AddCooldown>& f);
    TaskStatus OnUpdate() override;
};

class GetAbilityCD final : public MonsterAction
{
public:
    SharedString abilityName;
    SharedFloat abilityCd;

    static void Describe(dm::engine::bt::FieldTable<GetAbilityCD>& f);
    TaskStatus OnUpdate() override;
};

class RecordTimestamp final : public dm::engine::bt::Action
{
public:
    SharedInt64 timer{0};

    static void Describe(dm::engine::bt::FieldTable<RecordTimestamp>& f);
    void OnStart() override;
    TaskStatus OnUpdate() override { return TaskStatus::Success; }
};

class CyclicSequence final : public dm::engine::bt::Action
{
public:
    SharedString variableName;
    std::vector<SharedString> strings;
    std::int32_t _index = 0;

    static void Describe(dm::engine::bt::FieldTable<CyclicSequence>& f);
    TaskStatus OnUpdate() override;
};

// Conditions.

class AbilityCastable final : public MonsterConditional
{
public:
    SharedString abilityName;
    std::shared_ptr<IAbilityRunner> ability;

    static void Describe(dm::engine::bt::FieldTable<AbilityCastable>& f);
    void OnStart() override;
    TaskStatus OnUpdate() override;
};

class AbilityConditional final : public MonsterConditional
{
public:
    SharedString abilityName;
    float sqrMagnitude = 0.0f;
    std::shared_ptr<IAbilityRunner> ability;

    static void Describe(dm::engine::bt::FieldTable<AbilityConditional>& f);
    void OnStart() override;
    TaskStatus OnUpdate() override;
    void OnReset() override;
    void OnBehaviorComplete() override;
};

class AbilityCountLimit final : public MonsterConditional
{
public:
    SharedString abilityName;
    SharedInt limitl;
    std::shared_ptr<IAbilityRunner> ability;

    static void Describe(dm::engine::bt::FieldTable<AbilityCountLimit>& f);
    void OnStart() override;
    TaskStatus OnUpdate() override;
    void OnReset() override;
    void OnBehaviorComplete() override;
};

class ActorStateConditional final : public MonsterConditional
{
public:
    StateType target = StateType::None;

    static void Describe(dm::engine::bt::FieldTable<ActorStateConditional>& f);
    TaskStatus OnUpdate() override;
};

class Chance final : public dm::engine::bt::Conditional
{
public:
    SharedFloat probability;

    static void Describe(dm::engine::bt::FieldTable<Chance>& f);
    TaskStatus OnUpdate() override;
};

class HasBuff final : public MonsterConditional
{
public:
    enum class Operation : std::int32_t
    {
        And = 0,
        Or = 1,
        Not = 2,
    };
    Operation operation = Operation::And;
    std::vector<BuffType> types;

    static void Describe(dm::engine::bt::FieldTable<HasBuff>& f);
    TaskStatus OnUpdate() override;
};

class IsCooldowning final : public MonsterConditional
{
public:
    CooldownType cooldown = CooldownType::ATTACK;

    static void Describe(dm::engine::bt::FieldTable<IsCooldowning>& f);
    TaskStatus OnUpdate() override;
};

class TimestampCompare final : public dm::engine::bt::Conditional
{
public:
    SharedInt64 timer;
    SharedFloat value;
    SharedBool clearOnSuccess;

    static void Describe(dm::engine::bt::FieldTable<TimestampCompare>& f);
    TaskStatus OnUpdate() override;
};

class WithinDistance final : public MonsterConditional
{
public:
    SharedBool lineOfSight;
    SharedFloat magnitude;
    SharedVector offset;
    float sqrMagnitude = 0.0f;
    /// The world's player list itself, so later changes are seen.
    const std::vector<Actor*>* objects = nullptr;

    static void Describe(dm::engine::bt::FieldTable<WithinDistance>& f);
    void OnStart() override;
    TaskStatus OnUpdate() override;
};

}  // namespace GamePlay::Treetask::Movement
