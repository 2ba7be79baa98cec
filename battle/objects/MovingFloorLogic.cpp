/*
 * Moves a floor from stop to stop along a chosen curve and takes its riders with it. Setup must
 * run first, as it records the height and world position later steps rely on; BeginMoving then
 * picks the first leg through ToggleTargetPosition. Each Step advances the leg's progress, writes
 * the local transform, derives the velocity, syncs the physics body and finally places the riders.
 * On arrival Step calls ToggleTargetPosition again, so the travel never ends by itself.
 */
#include "battle/objects/MovingFloorLogic.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Transform.h"

#include "core/util/Easing.h"

#include "battle/entity/ActorContext.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/Entity.h"
#include "battle/level/CellManager.h"
#include "battle/objects/MapObjectMath.h"

#include <cmath>

namespace GamePlay
{

namespace
{

using MapObjectMath::FixedTime;
using MapObjectMath::Lerp;

constexpr float kScanRate = 0.05f;

// The local z angle in [0, 360).
float Wrap360(float degrees)
{
    // The remainder keeps the sign of its input, so negative turns need one more circle: -450
    // gives -90, then 270.
    float a = std::fmod(degrees, 360.0f);
    return a < 0.0f ? a + 360.0f : a;
}

}  // namespace

void MovingFloorLogic::Setup()
{
    const dm::engine::scene::Transform& t = GetTransform();
    zPos = t.LocalPosition().z;
    isMoving = false;
    // World position, unlike the stops, which are local: Step takes the velocity from world
    // positions.
    lastPos = MapObjectMath::ToFixed2(t.Position());
    moveDur = Fixed::FromFloat(settings.moveDurMin);
    // Starts between -0.0375 and 0. The draw advances the battle's shared random source, so
    // adding, dropping or reordering draws changes the later results.
    scanTimer = BattleContext::Current()
                    .Random()
                    .Range(Fixed::FromFloat(-0.75f * kScanRate), Fixed::Zero())
                    .ToFloat();
    posIndex = 0;
    movePercent = Fixed::Zero();
    // Rows and columns of the floor's own hazard cells: its extent over the cell size, halves to even.
    const auto rows = static_cast<std::size_t>(
        std::max(0.0f, std::nearbyint(settings.cellGridHeight / CellManager::cellSize)));
    // The floor at zero keeps a negative extent from reaching the unsigned conversion, which would
    // be undefined.
    const auto cols = static_cast<std::size_t>(
        std::max(0.0f, std::nearbyint(settings.cellGridWidth / CellManager::cellSize)));
    cellGrid.Assign(rows, cols);
}

void MovingFloorLogic::BeginMoving()
{
    ToggleTargetPosition();
}

MovingFloorLogic::Vec2 MovingFloorLogic::LocalPosition() const
{
    return MapObjectMath::ToFixed2(GetTransform().LocalPosition());
}

float MovingFloorLogic::LocalAngle() const
{
    return Wrap360(localTurn_.Of(GetTransform().LocalRotation()));
}

void MovingFloorLogic::ToggleTargetPosition()
{
    // Without stops isMoving stays false, nothing is drawn and Step returns at once; this also
    // keeps the remainders below from dividing by zero.
    if (settings.stops.empty())
    {
        return;
    }
    const std::size_t count = settings.stops.size();
    newMoveDur = Fixed::FromFloat(
        BattleContext::Current()
            .Random()
            .Range(Fixed::FromFloat(settings.moveDurMin), Fixed::FromFloat(settings.moveDurMax))
            .ToFloat());
    // Between legs posIndex names the stop last aimed at, which is where the new leg starts. With
    // 3 stops and posIndex 2, the leg runs from stop 2 to stop 0.
    posIndex = static_cast<int>(static_cast<std::size_t>(std::max(posIndex, 0)) % count);
    const FloorStop& from = settings.stops[static_cast<std::size_t>(posIndex)];
    startPos = {Fixed::FromFloat(from.x), Fixed::FromFloat(from.y)};
    if (settings.useRotations)
    {
        startRot = from.angle;
    }
    posIndex = static_cast<int>((static_cast<std::size_t>(posIndex) + 1) % count);
    const FloorStop& to = settings.stops[static_cast<std::size_t>(posIndex)];
    targetPos = {Fixed::FromFloat(to.x), Fixed::FromFloat(to.y)};
    if (settings.useRotations)
    {
        // Through 360 rather than back through 180: the short way home.
        targetRot = (to.angle == 0.0f && LocalAngle() > 180.0f) ? 360.0f : to.angle;
    }
    // A leg of no length (two stops at one place, or one angle) starts at its beginning instead of
    // dividing by zero.
    if (!settings.useRotations)
    {
        // Progress starts from where the floor stands, so one placed partway does not jump back: 2
        // units from the start of an 8 unit leg gives 0.25.
        const Fixed length = (startPos - targetPos).Magnitude();
        movePercent =
            length > Fixed::Zero() ? (LocalPosition() - startPos).Magnitude() / length : Fixed::Zero();
    }
    else
    {
        const Fixed span = Fixed::FromFloat(startRot) - Fixed::FromFloat(targetRot);
        movePercent = span != Fixed::Zero()
                          ? (Fixed::FromFloat(LocalAngle()) - Fixed::FromFloat(startRot)) / span
                          : Fixed::Zero();
    }
    isMoving = true;
}

void MovingFloorLogic::SetLocal(float x, float y, float angle)
{
    dm::engine::scene::Transform& t = GetTransform();
    // The height is the one Setup stored, so the curves move the floor in x and y only.
    t.SetLocalPosition({x, y, zPos});
    if (settings.useRotations)
    {
        t.SetLocalEulerAngles({0.0f, 0.0f, angle});
    }
}

void MovingFloorLogic::SyncBody()
{
    // A floor without a collider, physics world or body still travels; only the physics side is
    // skipped.
    if (collider == nullptr || collider->Physics() == nullptr || !collider->body)
    {
        return;
    }
    const dm::engine::scene::Transform& t = collider->GetTransform();
    const dm::engine::scene::Vector3 p = t.Position();
    collider->Physics()->SetTransform(collider->body, {p.x, p.y}, worldTurn_.Of(t.Rotation()));
}

void MovingFloorLogic::Step()
{
    if (!isMoving)
    {
        return;
    }
    dm::engine::scene::Transform& t = GetTransform();
    // Riders keep their place on the floor: their floor-local points before the move, world after it.
    const std::size_t riderCount = riders().size();
    // The count is fixed for the whole step, and the points match riders by index, so the rider
    // list must not change before the last loop.
    riderPoints_.resize(riderCount);
    for (std::size_t i = 0; i < riderCount; ++i)
    {
        const dm::engine::fixmath::FloatVector3 p = riders()[i]->position();
        riderPoints_[i] = t.InverseTransformPoint({p.x, p.y, p.z});
    }

    float angle = LocalAngle();
    if (movePercent < Fixed::One())
    {
        const Fixed step = FixedTime();
        // The duration closes about a fifteenth of its gap per step, so the pace changes gradually
        // between legs: from 2 towards 3 it becomes about 2.07.
        moveDur = Lerp(moveDur, newMoveDur, step);
        // A duration of 2 adds about 0.033 per step, some 30 steps a leg; zero or less finishes
        // the leg at once. Progress may pass 1, which Lerp clamps.
        movePercent = moveDur > Fixed::Zero() ? movePercent + step / moveDur : Fixed::One();
        const Fixed p = movePercent;
        const float pf = p.ToFloat();
        const auto lerpAxis = [](Fixed a, Fixed b, float e) { return Lerp(a, b, Fixed::FromFloat(e)); };
        dm::engine::scene::Vector3 at = t.LocalPosition();
        // A type outside the five leaves the position as it is, so the floor waits there until the
        // arrival branch puts it on its target.
        switch (movementType())
        {
            case MovementType::linear:
                at.x = Lerp(startPos.x, targetPos.x, p).ToFloat();
                at.y = Lerp(startPos.y, targetPos.y, p).ToFloat();
                break;
            case MovementType::circular:
            {
                // Swapping the two easings by the target's parity bends alternate legs the other
                // way. With 4 stops the legs alternate all the way round; with 3, the targets 1,
                // 2, 0 give two even legs in a row.
                const bool odd = (posIndex % 2) != 0;
                at.x = lerpAxis(startPos.x, targetPos.x, odd ? Easing::EaseOut(pf) : Easing::EaseIn(pf))
                           .ToFloat();
                at.y = lerpAxis(startPos.y, targetPos.y, odd ? Easing::EaseIn(pf) : Easing::EaseOut(pf))
                           .ToFloat();
                break;
            }
            case MovementType::eased:
                at.x = lerpAxis(startPos.x, targetPos.x, Easing::CubicInOut(pf)).ToFloat();
                at.y = lerpAxis(startPos.y, targetPos.y, Easing::EaseInOut(pf)).ToFloat();
                break;
            case MovementType::supercircular:
            {
                const Fixed e = Fixed::FromFloat(Easing::EaseInOut(pf));
                // The sum is a true corner when the two stops lie on different local axes: (4, 0)
                // and (0, 3) give (4, 3). One point runs from start to corner, the other from
                // corner to target, and w blends them. With e and w at 0.5, the points (4, 1.5)
                // and (2, 3) give (3, 2.25).
                const Vec2 corner = startPos + targetPos;
                const float p1x = Lerp(startPos.x, corner.x, e).ToFloat();
                const float p1y = Lerp(startPos.y, corner.y, e).ToFloat();
                const float p2x = Lerp(corner.x, targetPos.x, e).ToFloat();
                const float p2y = Lerp(corner.y, targetPos.y, e).ToFloat();
                // The blend below is plain arithmetic without Lerp's clamp, so the weight is
                // limited here.
                const float w = std::clamp(Easing::SubtleOutIn(pf), 0.0f, 1.0f);
                at.x = p1x + (p2x - p1x) * w;
                at.y = p1y + (p2y - p1y) * w;
                break;
            }
            case MovementType::easedsoft:
                at.x = lerpAxis(startPos.x, targetPos.x, Easing::EaseInOut(pf)).ToFloat();
                at.y = lerpAxis(startPos.y, targetPos.y, Easing::EaseInOut(pf)).ToFloat();
                break;
        }
        if (settings.useRotations)
        {
            // The turn follows the plain progress, whichever curve the position takes.
            angle = Lerp(Fixed::FromFloat(startRot), Fixed::FromFloat(targetRot), p).ToFloat();
        }
        SetLocal(at.x, at.y, angle);
    }
    else
    {
        // Snap first, then choose the next leg: ToggleTargetPosition measures progress from the
        // current transform. The floor spends this one step on the stop.
        SetLocal(targetPos.x.ToFloat(), targetPos.y.ToFloat(), targetRot);
        ToggleTargetPosition();
    }

    const Vec2 now = MapObjectMath::ToFixed2(t.Position());
    // Needs the position from before this step, so lastPos is overwritten only afterwards. A move
    // of 0.2 in one step gives about 3 per second.
    velocity = (now - lastPos) / FixedTime();
    lastPos = now;
    SyncBody();
    for (std::size_t i = 0; i < riderCount; ++i)
    {
        Entity* rider = riders()[i];
        const dm::engine::scene::Vector3 w = t.TransformPoint(riderPoints_[i]);
        const dm::engine::fixmath::FloatVector3 before = rider->position();
        // Riders take x and y from the floor but keep their own height.
        rider->position({w.x, w.y, before.z});
    }
}

}  // namespace GamePlay
