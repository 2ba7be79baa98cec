#pragma once

#include <cstdint>

namespace dm::engine::loop
{
class CoroutineRunner;
class TweenManager;
}  // namespace dm::engine::loop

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
    /// The frame driver's task runner and tweens, for helpers without a component of their own (null
    /// until the host binds them; binding null forgets them).
    static void BindLoop(dm::engine::loop::CoroutineRunner* coroutines,
                         dm::engine::loop::TweenManager* tweens)
    {
        coroutines_ = coroutines;
        tweens_ = tweens;
    }
    static dm::engine::loop::CoroutineRunner* Coroutines() { return coroutines_; }
    static dm::engine::loop::TweenManager* Tweens() { return tweens_; }
    /// The bound world; throws std::logic_error when none is bound.
    static dm::engine::scene::World& Get();
    static dm::engine::scene::World* TryGet() { return world_; }
    /// Changes with every Bind, so a cache made for another world is not trusted.
    static std::uint64_t Generation() { return generation_; }

private:
    static inline dm::engine::scene::World* world_ = nullptr;
    static inline const dm::engine::scene::ComponentRegistry* registry_ = nullptr;
    static inline std::uint64_t generation_ = 0;
    static inline dm::engine::loop::CoroutineRunner* coroutines_ = nullptr;
    static inline dm::engine::loop::TweenManager* tweens_ = nullptr;
};

}  // namespace Quillmere::Core
