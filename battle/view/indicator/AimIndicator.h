#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FloatVector2.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Color.h"

#include <vector>

namespace GamePlay
{

/// The local hero's throw aim: while the throw joystick is dragged, a rectangle of fixed length points
/// from the hero's centre along the aim, through obstacles (the disc bounces off them), with a spinning
/// gear at the hero. A zero aim hides it.
class ThrowAimIndicator : public dm::engine::render::Renderer
{
public:
    float maxLength = 18.0f;
    /// As wide as the hero's disc is drawn: see `DiscWidth`.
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
    /// Follows the hero at `owner` and turns the gear; the reach stays `maxLength`.
    void Follow(dm::engine::scene::Vector3 owner, float unscaledDelta);

    /// The aim rectangle's width for a disc: its collider radius ÷ 0.75 × its scale, in fixed point.
    static float DiscWidth(dm::engine::fixmath::Fixed colliderRadius, dm::engine::fixmath::Fixed scaleFactor);

    void Collect(dm::engine::render::BatchList& out) const override;

protected:
    /// The rectangle along `direction` from `start` to `start + length` ahead of the object.
    void CollectRectangle(dm::engine::render::BatchList& out, float start) const;
};

/// The local hero's ultimate aim: a rectangle along the aim for a rectangle ultimate (from one unit ahead
/// of the hero, cut where a circle of radius 0.5 cast from the hero meets an obstacle), a circle of the
/// ultimate's radius gliding to the aimed point for a circle one (stopping short of an obstacle in its way),
/// nothing for a sector one. A partly pushed joystick aims short: the aim vector is not made unit length.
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
    /// Where the circle is aimed (world).
    dm::engine::scene::Vector3 endPos{};
    /// Where the circle is drawn: it glides to `endPos` by clamp01(dt × 30) a frame.
    dm::engine::scene::Vector3 circlePos{};

    /// Shown with the ultimate's shape, range (the rectangle's length) and radius.
    void StartAim(Shape aimShape, float range, float circleRadius, float reachScale);
    /// The aim vector of a frame from the hero at `hero`.
    void Aiming(dm::engine::fixmath::FloatVector2 vector, dm::engine::scene::Vector3 hero);
    /// Follows the hero; the rectangle is cut, and the circle stops 0.7 short of the first obstacle a
    /// circle of radius 0.5 cast from the hero meets on its way, gliding there over the frame's
    /// (scaled) `deltaTime`.
    void Sync(dm::engine::scene::Vector3 hero, const dm::engine::physics::PhysicsWorld* physics,
              dm::engine::physics::LayerMask obstacles, float deltaTime);
    /// The circle's stop on its way to `endPos`, when an obstacle is in the way.
    bool HitObstacle(const dm::engine::physics::PhysicsWorld& physics,
                     dm::engine::physics::LayerMask obstacles, dm::engine::scene::Vector3 hero,
                     dm::engine::scene::Vector3& point) const;

    void Collect(dm::engine::render::BatchList& out) const override;

private:
    bool placed_ = false;
    std::vector<dm::engine::scene::Vector3> ring_;
    std::vector<std::uint32_t> ringTriangles_;
};

}  // namespace GamePlay
