/*
 * Gives physics tests a ready world, short builders for collider definitions and a text log of
 * contact callbacks. A test takes a definition from Circle or Box, hands it to Place and keeps the
 * collider handle; the body is found again through the world. A RecordingListener passed to Place
 * turns the callbacks it receives into lines of the log. It holds references to the world and the
 * log, so both must outlive it.
 */
#pragma once

#include "engine/physics/ContactListener.h"
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace dm::engine::physics::testing
{

inline constexpr int kObstacle = 8;
inline constexpr int kActor = 9;
inline constexpr int kHazard = 10;
inline constexpr LayerMask kObstacleMask = LayerMask{1} << kObstacle;
inline constexpr LayerMask kActorMask = LayerMask{1} << kActor;
inline constexpr LayerMask kHazardMask = LayerMask{1} << kHazard;

inline ColliderDef Circle(float radius, int layer = kObstacle, bool trigger = false)
{
    ColliderDef def;
    def.shape = ShapeKind::Circle;
    def.radius = radius;
    def.layer = layer;
    def.isTrigger = trigger;
    return def;
}

inline ColliderDef Box(float width, float height, int layer = kObstacle, bool trigger = false,
                       float angle = 0.0f)
{
    ColliderDef def;
    def.shape = ShapeKind::Box;
    def.size = {width, height};
    def.layer = layer;
    def.isTrigger = trigger;
    def.angleDegrees = angle;
    return def;
}

/// Records every callback as "<kind> <self serial> <other serial>" in arrival order, and can run an
/// action inside a callback.
class RecordingListener : public ContactListener
{
public:
    explicit RecordingListener(PhysicsWorld& world, std::vector<std::string>& log) : world_(world), log_(log)
    {
    }

    std::function<void(const ContactEvent&)> onEnter;
    std::vector<ContactEvent> collisions;

    void OnTriggerEnter(const ContactEvent& e) override
    {
        Record("enter", e);
        // The entry is logged before the action runs, so callbacks that the action sets off are
        // listed after the one that caused them.
        if (onEnter)
        {
            onEnter(e);
        }
    }
    void OnTriggerStay(const ContactEvent& e) override { Record("stay", e); }
    void OnTriggerExit(const ContactEvent& e) override { Record("exit", e); }
    void OnCollisionEnter(const ContactEvent& e) override
    {
        Record("collide", e);
        collisions.push_back(e);
    }

private:
    void Record(const char* kind, const ContactEvent& e)
    {
        // A contact with no other collider is written with serial 0, as in "exit 5 0".
        log_.push_back(std::string(kind) + " " + std::to_string(world_.SerialOf(e.self)) + " " +
                       std::to_string(e.other ? world_.SerialOf(e.other) : 0));
    }

    PhysicsWorld& world_;
    std::vector<std::string>& log_;
};

/// A world with named layers and helpers to place single-collider bodies.
class PhysicsTestWorld : public ::testing::Test
{
protected:
    PhysicsTestWorld()
    {
        world.SetLayerName(kObstacle, "Obstacle");
        world.SetLayerName(kActor, "Actor");
        world.SetLayerName(kHazard, "Hazard");
    }

    ColliderHandle Place(BodyType type, FloatVector2 at, const ColliderDef& def,
                         ContactListener* listener = nullptr)
    {
        // A refused definition marks the test as failed with the world's reason but does not end
        // it, so the caller can go on with a null handle.
        const BodyHandle body = world.CreateBody({.type = type, .position = at, .listener = listener});
        std::string error;
        const ColliderHandle c = world.AddCollider(body, def, &error);
        EXPECT_TRUE(c) << error;
        return c;
    }

    // The angle goes back to zero with each move, so a turned body loses its turn.
    void MoveTo(ColliderHandle c, FloatVector2 at) { world.SetTransform(world.BodyOf(c), at, 0.0f); }

    PhysicsWorld world;
    std::vector<std::string> log;
};

}  // namespace dm::engine::physics::testing
