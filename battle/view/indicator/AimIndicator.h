#pragma once

#include "engine/fixmath/FloatVector2.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Color.h"

#include <vector>

namespace GamePlay
{

/// The local hero's throw aim: while the throw joystick is dragged, a rectangle points from the hero
/// along the aim, starting one unit ahead of the hero's centre and cut where an obstacle stands in the
/// way, with a spinning gear at the hero. A zero aim hides it.
class ThrowAimIndicator : public dm::engine::render::Renderer
{
public:
    float maxLength = 18.0f;
    float width = 1.0f;
    float gear_rotate_speed = 180.0f;
    bool isShow = false;
    dm::engine::fixmath::FloatVector2 direction{0.0f, 1.0f};
    /// The rectangle's reach from the hero's centre this frame.
    float length = 0.0f;
    float gearAngle = 0.0f;
    dm::engine::scene::Color color{1.0f, 1.0f, 1.0f, 0.45f};

    /// The aim vector of a frame: shown along it, or hidden for a zero vector.
    void OnAim(dm::engine::fixmath::FloatVector2 aim);
    void Reset();
    /// Follows the hero at `owner` and cuts the reach at the first obstacle (a circle of radius 0.5).
    void Follow(dm::engine::scene::Vector3 owner, const dm::engine::physics::PhysicsWorld* physics,
                dm::engine::physics::LayerMask obstacles, float unscaledDelta);

    void Collect(dm::engine::render::BatchList& out) const override;
};

/// The local hero's ultimate aim: a rectangle along the aim for a rectangle ultimate (cut at an
/// obstacle like the throw aim), a circle of the ultimate's radius gliding to the aimed point for a
/// circle one (stopping short of an obstacle in its way), nothing for a sector one. A partly pushed
/// joystick aims short: the aim vector is not made unit length.
class UltimateAimIndicator : public ThrowAimIndicator
{
public:
    enum class Shape : std::int32_t
    {
        Circle = 0,
        Sector = 1,
        Rectangle = 2,
    };

    Shape shape = Shape::Circle;
    float radius = 0.0f;
    /// How much further than its range the ultimate reaches (1.45 for the jump-smash).
    float reach = 1.0f;
    dm::engine::fixmath::FloatVector2 aim{0.0f, 0.0f};
    /// Where the circle stands (world).
    dm::engine::scene::Vector3 endPos{};

    /// Shown with the ultimate's shape, range (the rectangle's length) and radius.
    void StartAim(Shape aimShape, float range, float circleRadius, float reachScale);
    /// The aim vector of a frame from the hero at `hero`.
    void Aiming(dm::engine::fixmath::FloatVector2 vector, dm::engine::scene::Vector3 hero);
    /// Follows the hero; the rectangle is cut, and the circle stops 0.7 short of the first obstacle a
    /// circle of radius 0.5 cast from the hero meets on its way.
    void Sync(dm::engine::scene::Vector3 hero, const dm::engine::physics::PhysicsWorld* physics,
              dm::engine::physics::LayerMask obstacles, float unscaledDelta);
    /// The circle's stop on its way to `endPos`, when an obstacle is in the way.
    bool HitObstacle(const dm::engine::physics::PhysicsWorld& physics,
                     dm::engine::physics::LayerMask obstacles, dm::engine::scene::Vector3 hero,
                     dm::engine::scene::Vector3& point) const;

    void Collect(dm::engine::render::BatchList& out) const override;

private:
    std::vector<dm::engine::scene::Vector3> ring_;
    std::vector<std::uint32_t> ringTriangles_;
};

}  // namespace GamePlay
