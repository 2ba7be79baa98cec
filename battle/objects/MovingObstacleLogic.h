#pragma once

#include "engine/fixmath/FloatVector2.h"
#include "engine/nav/NavTypes.h"

#include "battle/level/KeptTurn.h"
#include "battle/level/LevelObjects.h"

#include <array>
#include <cstddef>
#include <vector>

namespace GamePlay
{

class Actor;

/// A first-in first-out queue of at most N boxes in place (an obstacle queues four every step it moves).
template <std::size_t N>
class BoundsRing
{
public:
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    void clear() { head_ = count_ = 0; }
    const dm::engine::nav::NavBounds& front() const { return boxes_[head_]; }
    void pop_front()
    {
        head_ = (head_ + 1) % N;
        --count_;
    }
    /// A full ring drops its oldest box.
    void push_back(const dm::engine::nav::NavBounds& box)
    {
        if (count_ == N)
        {
            pop_front();
        }
        boxes_[(head_ + count_) % N] = box;
        ++count_;
    }

private:
    std::array<dm::engine::nav::NavBounds, N> boxes_{};
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

/// A solid obstacle that slides between its points (a spring winds back by itself) or turns about its
/// centre, keeping the bots' graph, the level's corners and the hazard cells under it current. Stepped
/// once per battle step by the map objects' stepper (never by the engine's fixed callback), in floats
/// as the obstacle always moved; its velocity is reported in fixed point.
class MovingObstacleLogic : public MovingObstacle
{
public:
    static constexpr float scanRate = 0.15f;
    /// At most this many rescan boxes wait; the oldest go first.
    static constexpr std::size_t kMaxQueuedBoxes = 20;

    bool isSpring = false;
    int posIndex = 0;
    dm::engine::fixmath::FloatVector2 startPos;
    dm::engine::fixmath::FloatVector2 targetPos;
    float zPos = 0.0f;
    dm::engine::fixmath::FloatVector2 lastPos;
    float angularVelocityAcceleration = 0.0f;
    bool reverse = false;
    float movePercent = 0.0f;
    float rotatingDur = 4.0f;
    bool isSpringingBack = false;
    float toggleTimestamp = 0.0f;
    Actor* moveOwner = nullptr;
    float scanTimer = 0.0f;
    dm::engine::nav::NavBounds newBounds{};
    dm::engine::nav::NavBounds prevBounds{};
    BoundsRing<kMaxQueuedBoxes> boundsQueue;
    /// The speed trail left active (one per direction); -1 before the first leg.
    int activeTrail = -1;
    int trailCount = 2;

    /// The set-up of the object's start, in the level's order.
    virtual void Setup();
    /// One battle step of motion.
    virtual void Step();
    /// Starts the next leg (a toggle while moving reverses it).
    void ToggleTargetPosition(Actor* activator, bool springBack);
    /// Rescans the graph over the area swept since the last rescan.
    void UpdatePaths();
    static float BoundsVolume(const dm::engine::nav::NavBounds& box);

    float AngularVelocity() const;

protected:
    /// One queued rescan box per frame while the obstacle moves.
    void Update() override;

private:
    void StepRotating(float dt);
    void StepSliding(float dt);
    void ScanTimer(float dt);
    dm::engine::nav::NavBounds ColliderBounds() const;
    void SetLocal(dm::engine::fixmath::FloatVector2 p);
    void SyncBody();

    // One for the local rotation read before a turn and the body's rotation read after it: without a
    // parent's turn they are the same, so each step works out the angles of one rotation, not two.
    KeptTurn turn_;
};

/// A sliding obstacle with a visible roller that turns with its angular velocity times a factor.
class MovingObstacleRollingPin : public MovingObstacleLogic
{
public:
    float factor = 1.0f;
    /// The roller's turn in degrees (presentation).
    float rollerAngle = 0.0f;

protected:
    void Update() override;
};

/// Varies the rotation periods of its group of rotating obstacles with a sine of the battle clock.
class RotatingControllerLogic : public RotatingObstacleController
{
public:
    std::vector<float> startingRotationDuration;

    void Setup();
    void Step(float battleTime);
};

/// Critically damped smoothing of current towards target (velocity is the smoothing state).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);

}  // namespace GamePlay
