/*
 * Drives solid obstacles one battle step at a time, either sliding between points or turning about
 * a centre. Setup must run first, because it records the depth, last position and starting bounds
 * that later steps build on. ToggleTargetPosition only prepares a leg; Step then waits out the
 * pause, eases the transform along and copies the pose to the physics body. On the way,
 * UpdatePaths turns old and new collider bounds into graph rescans, done at once or queued as
 * boxes that Update works off per rendered frame. A group controller can rewrite the rotation
 * periods from the battle time it is given.
 */
#include "battle/objects/MovingObstacleLogic.h"

#include "engine/fixmath/FloatMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include "core/util/Easing.h"

#include "battle/level/CellManager.h"
#include "battle/level/LevelManager.h"
#include "battle/objects/MapObjectMath.h"
#include "battle/objects/MapObjectServices.h"
#include "battle/world/TimeKeeper.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace GamePlay
{

namespace
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FloatVector2;
using dm::engine::nav::NavBounds;

constexpr float kPi = 3.14159265358979f;

NavBounds Union(const NavBounds& a, const NavBounds& b)
{
    return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y)},
            {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y)}};
}

// Without a level manager the request is dropped, so callers need no check of their own.
void Rescan(const NavBounds& box)
{
    if (LevelManager* manager = LevelManager::Instance())
    {
        manager->RescanGraphArea(box, true);
    }
}

Fixed ClockNow()
{
    return ::TimeKeeper::instance()->timeCounter;
}

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime)
{
    // The floor keeps omega finite when smoothTime is 0 or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A rational approximation of exp(-x): at x = 0.08 both give about 0.923. For x >= 0 it stays
    // within (0, 1].
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float goal = target;
    const float maxChange = maxSpeed * smoothTime;
    const float change = std::clamp(current - target, -maxChange, maxChange);
    // From here target is the clamped aim, while goal keeps the real one for the overshoot test.
    // With an infinite maxSpeed the two agree apart from rounding.
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never past the goal.
    if ((goal - current > 0.0f) == (output > goal))
    {
        // Landing on the goal also clears the smoothing speed, since output - goal is now 0;
        // otherwise the next call would start with the old speed.
        output = goal;
        velocity = deltaTime > 0.0f ? (output - goal) / deltaTime : 0.0f;
    }
    return output;
}

float MovingObstacleLogic::BoundsVolume(const NavBounds& box)
{
    return std::fabs((box.max.x - box.min.x) * (box.max.y - box.min.y));
}

float MovingObstacleLogic::AngularVelocity() const
{
    // A full turn over the period, in radians per second: 4 seconds give 90 degrees, or about 1.57
    // radians. A period of 0 counts as standing still, which avoids the division. The clockwise
    // setting is not reflected in the sign.
    return rotatingDur != 0.0f ? 360.0f / rotatingDur * kPi / 180.0f : 0.0f;
}

NavBounds MovingObstacleLogic::ColliderBounds() const
{
    if (collider != nullptr && collider->Physics() != nullptr)
    {
        if (const auto b = collider->Physics()->BoundsOf(collider->handle))
        {
            return {b->min, b->max};
        }
    }
    // With no usable collider the bounds shrink to a point at the transform, so unions still get a
    // box, of area 0.
    const dm::engine::scene::Vector3 p = GetTransform().Position();
    return {{p.x, p.y}, {p.x, p.y}};
}

void MovingObstacleLogic::Setup()
{
    const dm::engine::scene::Transform& t = GetTransform();
    posIndex = 0;
    zPos = t.LocalPosition().z;
    const dm::engine::scene::Vector3 p = t.Position();
    lastPos = {p.x, p.y};
    reverse = false;
    isSpringingBack = false;
    // A spring needs exactly two points, since the wind-back in StepSliding is tied to arriving at
    // index 1.
    isSpring = settings.isSpring && settings.positions.size() == 2;
    rotatingDur = settings.rotatingDur;
    if (settings.isRotatingObstacle && settings.rotatingDurations.size() > 1)
    {
        rotatingDur = settings.rotatingDurations[static_cast<std::size_t>(posIndex)];
    }
    // The first sweep starts where the obstacle stands.
    prevBounds = ColliderBounds();
    boundsQueue.clear();
}

void MovingObstacleLogic::SetLocal(FloatVector2 p)
{
    GetTransform().SetLocalPosition({p.x, p.y, zPos});
}

void MovingObstacleLogic::SyncBody()
{
    if (collider == nullptr || collider->Physics() == nullptr || !collider->body)
    {
        return;
    }
    // The pose is read from the collider's own object in world space, so the transform must be
    // written before this runs.
    const dm::engine::scene::Transform& t = collider->GetTransform();
    const dm::engine::scene::Vector3 p = t.Position();
    collider->Physics()->SetTransform(collider->body, {p.x, p.y}, turn_.Of(t.Rotation()));
}

void MovingObstacleLogic::Step()
{
    const float dt = MapObjectMath::FixedTime().ToFloat();
    if (settings.isRotatingObstacle)
    {
        StepRotating(dt);
    }
    else
    {
        StepSliding(dt);
    }
}

void MovingObstacleLogic::ScanTimer(float dt)
{
    // Counted in battle steps rather than rendered frames, so the rescans fall on the same steps at any
    // frame rate.
    if (scanTimer >= scanRate)
    {
        scanTimer = 0.0f;
        UpdatePaths();
    }
    else
    {
        scanTimer += dt;
    }
}

void MovingObstacleLogic::StepRotating(float dt)
{
    // Set on each rotating step because Update drains the quadrant queue only in a moving state.
    movementState = MovementState::Moving;
    const std::vector<float>& durations = settings.rotatingDurations;
    if (durations.size() >= 2)
    {
        const float target = durations[static_cast<std::size_t>(posIndex) % durations.size()];
        // Only a longer period is eased in, so slowing down is gradual; a shorter one takes effect
        // at once.
        if (rotatingDur < target)
        {
            rotatingDur = SmoothDamp(rotatingDur, target, angularVelocityAcceleration, 0.5f,
                                     std::numeric_limits<float>::infinity(), dt);
        }
        else
        {
            rotatingDur = target;
        }
    }
    if (rotatingDur != 0.0f)
    {
        dm::engine::scene::Transform& t = GetTransform();
        const dm::engine::scene::Vector3 e = turn_.Angles(t.LocalRotation());
        // Degrees for this step: a dt of 0.02 at a period of 4 s gives 1.8, negative when
        // clockwise.
        const float turn = dt * (settings.isRotatingClockwise ? -360.0f : 360.0f) / rotatingDur;
        t.SetLocalEulerAngles({e.x, e.y, e.z + turn});
        SyncBody();
    }
    ScanTimer(dt);
}

void MovingObstacleLogic::StepSliding(float dt)
{
    switch (movementState)
    {
        case MovementState::Static:
            return;
        case MovementState::PreMoving:
        case MovementState::SpringPausing:
        {
            const float wait =
                movementState == MovementState::PreMoving ? settings.preMoveDur : settings.springPauseDur;
            if (::TimeKeeper::instance()->TimeSince(Fixed::FromFloat(toggleTimestamp)) <
                Fixed::FromFloat(wait))
            {
                // Reported as zero during the wait, or the value of the last moving step would
                // remain.
                velocity = {};
                return;
            }
            // The step that finds the wait over goes straight on to move the obstacle.
            movementState = MovementState::Moving;
            break;
        }
        case MovementState::Moving:
            break;
    }
    if (movePercent < 1.0f)
    {
        movePercent += dt / (isSpringingBack ? settings.springWindBackDur : settings.moveDur);
        // Progress may pass 1 on the last easing step (0.99 + 0.02), and a reversal then leaves 1
        // - 1.01 = -0.01, so it is clamped before easing. movePercent itself stays unclamped, and
        // the branch below lands the obstacle on the following step.
        const float p = std::clamp(movePercent, 0.0f, 1.0f);
        const float e = std::clamp(reverse ? Easing::EaseIn(p) : Easing::EaseOut(p), 0.0f, 1.0f);
        SetLocal({startPos.x + (targetPos.x - startPos.x) * e, startPos.y + (targetPos.y - startPos.y) * e});
    }
    else
    {
        SetLocal(targetPos);
        // Must come before the spring toggle: from Static it starts a fresh leg back to index 0,
        // whereas from Moving it would be treated as a reversal.
        movementState = MovementState::Static;
        MapObjectServices::Current().View().CameraShake(0.2f, 0.25f);
        if (isSpring && !isSpringingBack && posIndex == 1)
        {
            ToggleTargetPosition(moveOwner, true);
        }
        reverse = false;
        UpdatePaths();
    }
    if (LevelManager* manager = LevelManager::Instance(); manager != nullptr && manager->currentLevel)
    {
        manager->currentLevel->UpdateObstacles();
    }
    SyncBody();
    const dm::engine::scene::Vector3 w = GetTransform().Position();
    // Measured from world positions, so the motion of a parent counts too. dt must not be 0.
    velocity = {Fixed::FromFloat((w.x - lastPos.x) / dt), Fixed::FromFloat((w.y - lastPos.y) / dt)};
    lastPos = {w.x, w.y};
    if (collider != nullptr && collider->handle)
    {
        CellManager::Instance().ExtinguishCellsTouchingCollider2D(collider->handle);
    }
    ScanTimer(dt);
}

void MovingObstacleLogic::ToggleTargetPosition(Actor* activator, bool springBack)
{
    const std::vector<FloatVector2>& points = settings.positions;
    if (movementState == MovementState::SpringPausing)
    {
        // The rest of the pause is skipped; start, target and progress stay.
        movementState = MovementState::Moving;
    }
    else if (!points.empty())
    {
        const int count = static_cast<int>(points.size());
        posIndex = std::clamp(posIndex, 0, count - 1);
        // While a leg is under way this is its target, so a reversal simply swaps start and
        // target.
        startPos = points[static_cast<std::size_t>(posIndex)];
        const bool moving =
            movementState == MovementState::Moving || movementState == MovementState::PreMoving;
        if (moving && !reverse && count >= 2)
        {
            // Index 0 steps back to the last point, undoing the wrap the forward leg made.
            posIndex = posIndex - 1 < 0 ? count - 1 : posIndex - 1;
            reverse = true;
        }
        else
        {
            reverse = false;
            posIndex = (posIndex + 1) % count;
            // Only forward legs choose a trail; a reversal keeps the current one. A trailCount of
            // 0 gives -1 instead of a modulo by zero.
            activeTrail = trailCount > 0 ? posIndex % trailCount : -1;
        }
        targetPos = points[static_cast<std::size_t>(posIndex)];
        // A reversal goes on from where the obstacle stands: EaseIn(1 - p) = 1 - EaseOut(p).
        movePercent = moving && count >= 2 ? 1.0f - movePercent : 0.0f;
        prevBounds = ColliderBounds();
        // Either state makes StepSliding wait from the timestamp taken below, so a reversal also
        // pauses for preMoveDur before it moves.
        movementState = springBack ? MovementState::SpringPausing : MovementState::PreMoving;
    }
    toggleTimestamp = ClockNow().ToFloat();
    // A null activator leaves the previous owner in place.
    if (activator != nullptr)
    {
        moveOwner = activator;
    }
    // A toggle with springBack false during a spring's pause clears this, so the way back then
    // takes moveDur instead of springWindBackDur.
    isSpringingBack = springBack;
}

void MovingObstacleLogic::UpdatePaths()
{
    if (!settings.rescanPathsAfterMoving)
    {
        return;
    }
    newBounds = ColliderBounds();
    const NavBounds swept = Union(newBounds, prevBounds);
    if (settings.rescanInQuadrants)
    {
        // Makes room for a full set of four: with 18 waiting, the two oldest go and 16 stay.
        while (boundsQueue.size() > kMaxQueuedBoxes - 4)
        {
            boundsQueue.pop_front();
        }
        const float sx = swept.max.x - swept.min.x;
        const float sy = swept.max.y - swept.min.y;
        const float cx = (swept.min.x + swept.max.x) * 0.5f;
        const float cy = (swept.min.y + swept.max.y) * 0.5f;
        // Centres a quarter of the size off the middle, with half-sizes of a quarter, tile the
        // swept box: for 8 by 4 around the origin, the first box runs from (-4, -2) to (0, 0).
        const float offsets[4][2] = {{-0.25f, -0.25f}, {-0.25f, 0.25f}, {0.25f, 0.25f}, {0.25f, -0.25f}};
        for (const auto& o : offsets)
        {
            const float qx = cx + o[0] * sx;
            const float qy = cy + o[1] * sy;
            boundsQueue.push_back({{qx - sx / 4.0f, qy - sy / 4.0f}, {qx + sx / 4.0f, qy + sy / 4.0f}});
        }
        return;
    }
    // One rescan is chosen only when the union covers less than both boxes together. Unit squares
    // shifted by 0.5 along x have a union of 1.5 against 2 and go as one; shifted by 3 it is 4, so
    // each is rescanned alone.
    if (BoundsVolume(swept) < BoundsVolume(newBounds) + BoundsVolume(prevBounds))
    {
        Rescan(swept);
    }
    else
    {
        Rescan(prevBounds);
        Rescan(newBounds);
    }
    prevBounds = newBounds;
}

void MovingObstacleLogic::Update()
{
    const bool moving = movementState == MovementState::Moving || movementState == MovementState::PreMoving;
    if (moving && settings.rescanInQuadrants && !boundsQueue.empty())
    {
        const NavBounds box = boundsQueue.front();
        boundsQueue.pop_front();
        Rescan(box);
    }
}

void MovingObstacleRollingPin::Update()
{
    // The override must call the base, or the queued rescans of a rolling pin would never be
    // worked off.
    MovingObstacleLogic::Update();
    rollerAngle += AngularVelocity() * factor * GetWorld().Time().deltaTime;
}

void RotatingControllerLogic::Setup()
{
    startingRotationDuration.clear();
    for (MovingObstacle* o : rotObstacles)
    {
        auto* logic = dynamic_cast<MovingObstacleLogic*>(o);
        // A slot is filled even for a null or different obstacle, so the indices match
        // rotObstacles in Step. The obstacles' own Setup must have run before, since it assigns
        // rotatingDur.
        startingRotationDuration.push_back(logic != nullptr ? logic->rotatingDur : 0.0f);
    }
}

void RotatingControllerLogic::Step(float battleTime)
{
    // The battle clock rather than the engine's, so the periods replay with the battle.
    const float wave = dm::engine::fixmath::SinF(settings.speedChangeRate * battleTime);
    for (std::size_t i = 0; i < rotObstacles.size() && i < startingRotationDuration.size(); ++i)
    {
        if (auto* logic = dynamic_cast<MovingObstacleLogic*>(rotObstacles[i]))
        {
            // Computed from the stored base each time, so changes do not pile up: a base of 4 with
            // a magnitude of 1 swings between 3 and 5.
            logic->rotatingDur = startingRotationDuration[i] + settings.rotDurationDeltaMagnitude * wave;
        }
    }
}

}  // namespace GamePlay
