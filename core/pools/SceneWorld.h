#pragma once

#include <cstdint>

namespace dm::engine::scene
{
class ComponentRegistry;
class World;
}  // namespace dm::engine::scene

namespace Quillmere::Core
{

/// The world the scene singletons are found in and made in. The shell binds its world at wake-up
/// (tests bind their own); binding another world forgets every cached scene singleton. Main thread only.
class SceneWorld
{
public:
    SceneWorld() = delete;

    /// `registry` describes the component types, for code that copies live objects (may be null).
    static void Bind(dm::engine::scene::World* world,
                     const dm::engine::scene::ComponentRegistry* registry = nullptr)
    {
        world_ = world;
        registry_ = registry;
        ++generation_;
    }
    static const dm::engine::scene::ComponentRegistry* Registry() { return registry_; }
    /// The bound world; throws std::logic_error when none is bound.
    static dm::engine::scene::World& Get();
    static dm::engine::scene::World* TryGet() { return world_; }
    /// Changes with every Bind, so a cache made for another world is not trusted.
    static std::uint64_t Generation() { return generation_; }

private:
    static inline dm::engine::scene::World* world_ = nullptr;
    static inline const dm::engine::scene::ComponentRegistry* registry_ = nullptr;
    static inline std::uint64_t generation_ = 0;
};

}  // namespace Quillmere::Core
