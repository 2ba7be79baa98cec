#pragma once

#include "engine/fixmath/FixedVector2.h"
#include "engine/fixmath/FloatVector2.h"
#include "engine/physics/PhysicsTypes.h"

#include "battle/level/LevelObjects.h"
#include "battle/world/BattleScheduler.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace GamePlay
{

class Actor;
class DebrisPhysical;

/// A statue whose face changes: hurt by a push of 45 or more, blinking now and then when idle, and
/// reacting to the end of a round. Presentation only (engine random, frame time).
class ExpressiveObstacleLogic : public ExpressiveObstacle
{
public:
    enum FacialExpression : std::int32_t
    {
        content = 0,
        aggressive = 1,
        panic = 2,
        hurt = 3,
        bamboozled = 4,
        focus = 5,
        happy = 6,
        worried = 7,
        retrieving = 8,
        dead = 9,
        sad = 10,
        blinkcontent = 11,
        blinksad = 12,
        blinkggressive = 13,
        shocked = 14,
        blinkshocked = 15,
        idle = 98,
        blink = 99,
    };
    static constexpr float winceThreshold = 2025.0f;

    float facialExpressionTimer = 0.0f;
    /// The face sheet's "_MainTex" offset of the cell shown.
    dm::engine::fixmath::FloatVector2 faceOffset{0.0f, 0.75f};

    void Interact(dm::engine::fixmath::FixedVector2 force) override;
    void ReactToKill(int expression) override;
    void SetFacialExpression(int expression, float duration);
    void SetFaceSheetOffset(int expression);
    /// One frame of the face's timer (scaled frame seconds).
    void Tick(float frameTime);

protected:
    void Update() override;
    void OnDestroy() override { *alive_ = false; }

private:
    // Shared with the delayed reactions, so one due after the statue went does nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

/// A prop that plays its hit animation, at most once per cooldown.
class AnimatedObstacleLogic : public AnimatedObstacle
{
public:
    /// Battle-clock seconds of the last animation (the cooldown counts from it).
    float lastAnimationTime = -1.0e9f;

    void Interact(dm::engine::fixmath::FixedVector2 force) override;
};

/// A prop that wobbles on a spring when pushed (presentation only): a damped spring of its own in place
/// of a 3D rigid body, stepped with the arena's objects.
class WobblyObstacleLogic : public WobblyObstacle
{
public:
    bool isAtRest = true;
    /// The spring's offset from its rest point and its velocity.
    dm::engine::fixmath::FloatVector2 offset;
    dm::engine::fixmath::FloatVector2 springVelocity;

    void Interact(dm::engine::fixmath::FixedVector2 force) override;
    void Step(float dt);
};

/// A prop that breaks after its hits: it throws its debris, has the graph rescanned under it (in its
/// floor's starting frame when it stands on a moving floor) and goes.
class DestructableObstacleLogic : public DestructableObstacle
{
public:
    std::vector<DebrisPhysical*> debris;

    /// Gathers and hides the debris pieces.
    void Setup();
    void Interact(dm::engine::fixmath::FixedVector2 force) override;
    /// One hit from a unit direction.
    void TakeDamage(dm::engine::fixmath::FixedVector2 direction);
    bool broken() const { return broken_; }

private:
    void Rescan(const dm::engine::physics::Bounds& bounds);
    bool broken_ = false;
};

/// A bush or tuft that turns see-through within a hero's sight and can be cut once. Its view keeps the
/// look (its material's blend set-up): solid from its set-up, see-through while transparent.
class PlantLogic : public Plant
{
public:
    bool isCut = false;
    std::vector<Actor*> teamMembers;

    void Setup();
    void CheckTransparent() override;
    void Cut(bool spawnLeafLitter);
};

}  // namespace GamePlay
