#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FixedVector2.h"

#include "battle/level/KeptTurn.h"
#include "battle/level/LevelObjects.h"

#include <cstdint>
#include <vector>

namespace GamePlay
{

class Actor;

/// A moving floor's travel through its closed list of stops, on one of five curves, turning with them
/// when it uses rotations. Stepped once per battle step by the map objects' stepper (never by the
/// engine's fixed callback), before the entities step, fixed point throughout; the pickups riding it
/// are carried in the same step (heroes follow it in their own step). Its leg durations come from the
/// battle's random source.
class MovingFloorLogic : public MovingFloor
{
public:
    using Fixed = dm::engine::fixmath::Fixed;
    using Vec2 = dm::engine::fixmath::FixedVector2;

    enum class MovementType : std::int32_t
    {
        linear = 0,
        circular = 1,
        eased = 2,
        supercircular = 3,
        easedsoft = 4,
    };

    MovingFloorLogic() { riderPoints_.reserve(kRidersAhead); }

    int posIndex = 0;
    Vec2 startPos;
    Vec2 targetPos;
    float zPos = 0.0f;
    float startRot = 0.0f;
    float targetRot = 0.0f;
    Vec2 lastPos;
    Fixed movePercent;
    Fixed moveDur;
    Fixed newMoveDur;
    float scanTimer = 0.0f;

    /// The set-up of the object's start, in the level's order (it draws from the battle's random
    /// source once).
    void Setup();
    /// Starts the first leg.
    void BeginMoving() override;
    /// One battle step of travel; riders move with the floor.
    void Step();
    void ToggleTargetPosition();

    MovementType movementType() const { return static_cast<MovementType>(settings.movementType); }

private:
    Vec2 LocalPosition() const;
    float LocalAngle() const;
    void SetLocal(float x, float y, float angle);
    void SyncBody();

    // The riders' floor-local points during a step; kept, so a step allocates nothing once grown.
    std::vector<dm::engine::scene::Vector3> riderPoints_;
    // The turns of its local and world rotations, worked out again only when a rotation changes.
    mutable KeptTurn localTurn_;
    KeptTurn worldTurn_;
};

}  // namespace GamePlay
