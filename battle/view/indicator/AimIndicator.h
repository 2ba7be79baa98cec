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

}  // namespace GamePlay
