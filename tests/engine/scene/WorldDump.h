#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <string>

namespace dm::engine::scene::testing
{

/// Every scene, object and component count of a world as one string, to show a failed load changed
/// nothing.
inline std::string DumpWorld(const World& world)
{
    std::string out;
    auto dump = [&](auto& self, const GameObject& go, int depth) -> void
    {
        out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + go.Name() + " x" +
               std::to_string(go.Components().size()) + (go.ActiveSelf() ? "" : " (off)") + "\n";
        for (const Transform* child : go.GetTransform().Children())
        {
            self(self, child->GetGameObject(), depth + 1);
        }
    };
    for (const SceneInfo& scene : world.Scenes())
    {
        out += "[" + scene.name + (scene.handle == world.ActiveScene() ? "*" : "") + "]\n";
        for (const GameObject* root : scene.roots)
        {
            dump(dump, *root, 1);
        }
    }
    return out + "components " + std::to_string(world.ComponentCount()) + "\n";
}

}  // namespace dm::engine::scene::testing
