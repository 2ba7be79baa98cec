#pragma once

#include <string>

namespace dm::engine::scene
{

class Transform;

/// How to create a game object; the member initialisers are the defaults.
struct GameObjectDef
{
    std::string name = "GameObject";
    Transform* parent = nullptr;  ///< null: a root of the active scene
    bool active = true;
    int layer = 0;
    std::string tag = "Untagged";
};

}  // namespace dm::engine::scene
