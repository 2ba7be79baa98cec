#pragma once

#include "engine/scene/LoadError.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace dm::engine::scene
{

class ComponentRegistry;
class GameObject;
class Template;
class Transform;
class World;

/// Builds object trees from templates. A tree is built aside (no callbacks, not findable) and only
/// linked into the world, with Awake / OnEnable, once every field and reference has read: a failed
/// build leaves the world as it was.
class Instantiator
{
public:
    Instantiator(World& world, const ComponentRegistry& registry) : world_(world), registry_(registry) {}

    /// Under `parent`, or a root of the active scene. Null (and `error` set) when the template is bad.
    GameObject* Instantiate(const Template& source, Transform* parent, LoadError& error);
    /// A deep copy of a live tree: children, components and their fields; references into the tree are
    /// pointed at the copy, references outside it kept. The copy's root takes the original's world pose.
    GameObject* Instantiate(const GameObject& original, Transform* parent, LoadError& error);
    /// Builds every tree of `roots` (a JSON array, `field` naming it in errors) into scene `scene`, all or
    /// none. `beforeLink` runs once all have built, before any is linked in (and not at all on failure).
    bool InstantiateRoots(const nlohmann::json& roots, const std::string& file, const std::string& field,
                          int scene, LoadError& error, const std::function<void()>& beforeLink = {});

private:
    World& world_;
    const ComponentRegistry& registry_;
};

}  // namespace dm::engine::scene
