#pragma once

#include "engine/physics/PhysicsTypes.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dm::engine::physics
{
class PhysicsWorld;
}

namespace GamePlay
{

/// The battle's standard layer numbers, for a physics world that has not named its layers yet.
inline constexpr std::array<std::pair<std::string_view, int>, 18> kStandardLayers = {{
    {"Default", 0},
    {"UI", 5},
    {"Actor", 6},
    {"ActorInsides", 7},
    {"ActorCollider", 8},
    {"Projectile", 9},
    {"Collectables", 10},
    {"Wall", 11},
    {"Particle3D", 12},
    {"Obstacle", 13},
    {"Teleportal", 14},
    {"Hazard", 15},
    {"Floor", 16},
    {"MovingFloor", 17},
    {"Water", 18},
    {"WetFloor", 19},
    {"Plant", 20},
    {"OutLinePlay", 21},
}};

/// Names every standard layer in the physics world that has no name yet.
void NameStandardLayers(dm::engine::physics::PhysicsWorld& physics);
/// The layer number of a name in the physics world, -1 when it names no layer.
int LayerNumber(const dm::engine::physics::PhysicsWorld& physics, std::string_view name);
/// A layer's number looked up by name once and kept while the layer of that number still carries the
/// name; looked up again otherwise (another world, a layer renamed, a name no layer had). The battle's
/// worlds give each name to one layer.
class KeptLayer
{
public:
    explicit constexpr KeptLayer(std::string_view name) : name_(name) {}
    /// The same answer as LayerNumber(physics, name).
    int Number(const dm::engine::physics::PhysicsWorld& physics);

private:
    std::string_view name_;
    const dm::engine::physics::PhysicsWorld* physics_ = nullptr;
    int number_ = -1;
};
/// The mask of named layers; a name the world does not know comes back in `unknown`.
dm::engine::physics::LayerMask LayerMaskOf(const dm::engine::physics::PhysicsWorld& physics,
                                           const std::vector<std::string>& names,
                                           std::string* unknown = nullptr);

}  // namespace GamePlay
