#pragma once

#include "engine/physics/PhysicsWorld.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dm::engine::physics
{

/// A physics world described in JSON, for the debug dump and for hand-made test worlds:
///
///   {"steps": 10, "dt": 0.06666667,
///    "layers": {"Obstacle": 8, "Actor": 9},
///    "ignoreLayerCollisions": [["Actor", "Actor"]],
///    "bodies": [{"name": "hero", "type": "kinematic", "position": [0, 0], "angle": 0,
///                "velocity": [1, 0],
///                "colliders": [{"shape": "circle", "radius": 0.5, "offset": [0, 0], "layer": "Actor",
///                               "tag": "Player", "trigger": false, "enabled": true}]}]}
///
/// Shapes: "circle" (radius), "box" (size [w, h], angle), "polygon" (points), "chain" (points, loop).
/// A layer is a name from "layers" or an index 0 to 31. Kinematic and dynamic bodies move by their
/// velocity (kinematic ones are placed by the stepper, see Advance). A scene holds at most 512 bodies,
/// 512 colliders and 4096 polygon and chain points; a file over a cap is refused.
struct PhysicsScene
{
    struct Body
    {
        std::string name;
        BodyHandle handle;
        BodyType type = BodyType::Static;
        FloatVector2 velocity{};
    };

    std::unique_ptr<PhysicsWorld> world;
    std::vector<Body> bodies;
    int steps = 1;
    float dt = 1.0f / 15.0f;

    /// Parses text; on failure returns nothing and sets error to "<where>: <what>" (where is a line and
    /// column for a syntax error, a JSON pointer such as /bodies/2/colliders/0/radius otherwise).
    static std::optional<PhysicsScene> Parse(std::string_view text, std::string& error);

    /// One step: kinematic bodies are placed along their velocity, then the world steps by dt.
    void Advance();
    /// The name of the body that holds collider, or "?".
    std::string NameOf(ColliderHandle collider) const;
};

}  // namespace dm::engine::physics
