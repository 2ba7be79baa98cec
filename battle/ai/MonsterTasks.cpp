#include "battle/ai/MonsterTasks.h"

#include "battle/ai/Monster.h"
#include "battle/ai/MonsterBattle.h"
#include "battle/ai/PathFollower.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace GamePlay::Treetask::Movement
{

namespace
{

Vector3 Sub(Vector3 a, Vector3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Vector3 Add(Vector3 a, Vector3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

Vector3 Scale(Vector3 a, float s)
{
    return {a.x * s, a.y * s, a.z * s};
}

float Length(Vector3 a)
{
    return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}

// The engine's normalisation: vectors shorter than 1e-5 give zero.
Vector3 Normalized(Vector3 a)
{
    const float length = Length(a);
    return length > 1e-5f ? Scale(a, 1.0f / length) : Vector3{};
}

// The prediction of Pursue and Evade: the point remembered last time, moved on by its change.
Vector3 Predict(Vector3 position, Vector3 targetPoint, float speed, float prediction, float predictionMult,
                Vector3& remembered)
{
    const float distance = Length(Sub(targetPoint, position));
    const float factor = speed <= distance / prediction ? prediction : distance / speed * predictionMult;
    const Vector3 previous = remembered;
    remembered = targetPoint;
    return Add(remembered, Scale(Sub(remembered, previous), factor));
}

}  // namespace

// MovementTask.

void MovementTask::Aim(Vector3 destination)
{
    if (m_owner != nullptr)
    {
        m_owner->SetTraget(destination);
        m_owner->CreatePath();
    }
}

TaskStatus MovementTask::EndTest()
{
    if (m_owner == nullptr)
    {
        return TaskStatus::Success;
    }
    if (m_owner->reachedEndOfPath())
    {
        return m_owner->recalculatingPath() ? TaskStatus::Running : TaskStatus::Success;
    }
    m_owner->MoveOnPath();
    return TaskStatus::Running;
}

Vector3 MovementTask::Position() const
{
    return m_owner != nullptr ? m_owner->position() : Vector3{};
}

Vector3 MovementTask::Up() const
{
    if (m_owner == nullptr)
    {
        return {0.0f, 1.0f, 0.0f};
    }
    const auto up = BotGeometry::FacingOf(*m_owner);
    return {up.x, up.y, up.z};
}

Vector3 MovementTask::Right() const
{
    const Vector3 up = Up();
    return {up.y, -up.x, 0.0f};
}

// Seek.

void Seek::Describe(dm::engine::bt::FieldTable<Seek>& f)
{
    f.Add("realTime", &Seek::realTime);
    // Seconds between re-aims: below 0 is no interval, and past a minute a chase no longer follows.
    f.Add("realTimeInterval", &Seek::realTimeInterval, dm::engine::bt::FieldRange{.min = 0.0, .max = 60.0});
    f.Add("timer", &Seek::timer);
}

bool Seek::AimAtTarget()
{
    Actor* actor = m_owner != nullptr ? m_owner->target() : nullptr;
    if (actor == nullptr)
    {
        return false;
    }
    Aim(actor->position());
    return true;
}

void Seek::OnStart()
{
    // Without a target actor there is nowhere to go: the task ends at once, successfully.
    hasTarget_ = AimAtTarget();
    timer = 0.0f;
}

TaskStatus Seek::OnUpdate()
{
    if (!hasTarget_)
    {
        return TaskStatus::Success;
    }
    if (realTime.Value())
    {
        if (timer >= realTimeInterval.Value())
        {
            AimAtTarget();
            timer = 0.0f;
        }
        timer += Tree().DeltaTime();
    }
    return EndTest();
}

// Pursue.

void Pursue::Describe(dm::engine::bt::FieldTable<Pursue>& f)
{
    f.Add("targetDistPrediction", &Pursue::targetDistPrediction);
    f.Add("targetDistPredictionMult", &Pursue::targetDistPredictionMult);
    f.Add("targetPosition", &Pursue::targetPosition);
}

void Pursue::OnStart()
{
    if (m_owner == nullptr)
    {
        return;
    }
    targetPosition = m_owner->target_position();
    const float speed = m_owner->moveAmount.Magnitude().ToFloat();
    Aim(Predict(Position(), m_owner->target_position(), speed, targetDistPrediction.Value(),
                targetDistPredictionMult.Value(), targetPosition));
}

// Flee.

void Flee::Describe(dm::engine::bt::FieldTable<Flee>& f)
{
    static constexpr std::array<std::pair<std::string_view, FleeDistanceType>, 2> kNames{{
        {"CasterCenter", FleeDistanceType::CasterCenter},
        {"TargetCenter", FleeDistanceType::TargetCenter},
    }};
    f.Add("fleeDistanceType", &Flee::fleeDistanceType, dm::engine::bt::EnumNames<FleeDistanceType>(kNames));
    f.Add("distance", &Flee::distance);
}

Vector3 Flee::Target() const
{
    const Vector3 position = Position();
    Actor* actor = m_owner != nullptr ? m_owner->target() : nullptr;
    if (actor == nullptr)
    {
        // Nothing to flee from: the monster stays where it is.
        return position;
    }
    const Vector3 from = actor->position();
    float d = distance.Value();
    if (fleeDistanceType == FleeDistanceType::TargetCenter)
    {
        d = std::max(0.0f, d - Length(Sub(position, from)));
    }
    return Add(position, Scale(Normalized(Sub(position, from)), d));
}

void Flee::OnStart()
{
    Aim(Target());
}

// Evade.

void Evade::Describe(dm::engine::bt::FieldTable<Evade>& f)
{
    f.Add("fleedDistance", &Evade::fleedDistance);
    f.Add("lookAheadDistance", &Evade::lookAheadDistance);
    f.Add("targetDistPrediction", &Evade::targetDistPrediction);
    f.Add("targetDistPredictionMult", &Evade::targetDistPredictionMult);
    f.Add("targetPosition", &Evade::targetPosition);
}

void Evade::OnStart()
{
    if (m_owner == nullptr)
    {
        return;
    }
    const float speed = m_owner->property ? m_owner->property->walkSpeed().ToFloat() : 0.0f;
    const Vector3 position = Position();
    const Vector3 predicted =
        Predict(position, m_owner->target_position(), speed, targetDistPrediction.Value(),
                targetDistPredictionMult.Value(), targetPosition);
    Aim(Add(position, Scale(Normalized(Sub(position, predicted)), lookAheadDistance.Value())));
}

// Wander.

void Wander::Describe(dm::engine::bt::FieldTable<Wander>& f)
{
    f.Add("wanderRate", &Wander::wanderRate);
}

Vector3 Wander::Target()
{
    const float rate = wanderRate.Value();
    const float r = MonsterBattle::Current().Random().Range(-rate, rate);
    return Add(Position(), Scale(Normalized(Scale(Right(), r)), rate));
}

void Wander::OnStart()
{
    Aim(Target());
}

TaskStatus Wander::OnUpdate()
{
    if (m_owner == nullptr)
    {
        return TaskStatus::Running;
    }
    if (m_owner->reachedEndOfPath())
    {
        Aim(Target());
    }
    m_owner->MoveOnPath();
    return TaskStatus::Running;
}

// Patrol.

void Patrol::Describe(dm::engine::bt::FieldTable<Patrol>& f)
{
    f.Add("resetPointOnStart", &Patrol::resetPointOnStart);
    f.Add("randomPatrol", &Patrol::randomPatrol);
    f.Add("pointCount", &Patrol::pointCount);
    f.Add("minRange", &Patrol::minRange);
    f.Add("maxRange", &Patrol::maxRange);
    f.Add("waypoints", &Patrol::waypoints);
    f.Add("waypointIndex", &Patrol::waypointIndex);
}

void Patrol::SetWayPoints()
{
    waypoints.clear();
    // A file may ask for any count: the list stays within what a patrol can walk.
    const std::int32_t passes = std::clamp(pointCount, 0, 64);
    waypoints.reserve(static_cast<std::size_t>(passes) * 2);
    const Vector3 position = Position();
    const Vector3 up = Up();
    const Vector3 right = Right();
    auto& random = MonsterBattle::Current().Random();
    for (std::int32_t i = 0; i < passes; ++i)
    {
        const float a = static_cast<float>(random.Range(minRange, maxRange));
        const float s = i % 2 == 0 ? 1.0f : -1.0f;
        waypoints.push_back(Add(position, Scale(up, s * a)));
        waypoints.push_back(Add(position, Scale(right, s * a)));
    }
}

void Patrol::OnAwake()
{
    MovementTask::OnAwake();
    if (!resetPointOnStart.Value())
    {
        SetWayPoints();
    }
}

void Patrol::OnStart()
{
    if (resetPointOnStart.Value())
    {
        SetWayPoints();
    }
    const Vector3 position = Position();
    float best = 0.0f;
    for (std::size_t i = 0; i < waypoints.size(); ++i)
    {
        const float d = Length(Sub(waypoints[i], position));
        if (i == 0 || d < best)
        {
            best = d;
            waypointIndex = static_cast<std::int32_t>(i);
        }
    }
}

TaskStatus Patrol::OnUpdate()
{
    // Without waypoints the monster stands; the task never finishes by itself.
    if (m_owner == nullptr || waypoints.empty())
    {
        return TaskStatus::Running;
    }
    if (m_owner->reachedEndOfPath())
    {
        const auto count = static_cast<std::int32_t>(waypoints.size());
        if (randomPatrol.Value())
        {
            waypointIndex = MonsterBattle::Current().Random().Range(0, count);
        }
        else
        {
            waypointIndex = ((waypointIndex % count + count) % count + 1) % count;
        }
        Aim(waypoints[static_cast<std::size_t>(waypointIndex)]);
    }
    m_owner->MoveOnPath();
    return TaskStatus::Running;
}

void Patrol::Forget()
{
    waypoints.clear();
    randomPatrol.Reset(false);
}

void Patrol::OnReset()
{
    MovementTask::OnReset();
    Forget();
}

void Patrol::OnBehaviorComplete()
{
    m_owner = nullptr;
    Forget();
    dm::engine::bt::Action::OnBehaviorComplete();
}

}  // namespace GamePlay::Treetask::Movement
