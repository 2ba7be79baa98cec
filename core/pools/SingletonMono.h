#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/GameObjectDef.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"

#include "core/pools/SceneWorld.h"
#include "core/pools/ShortTypeName.h"

#include <cstdint>

/// A component of which the scene holds one: found among the active components of the bound world, or
/// made on a new object "[ClassName]" on first read. A T the engine destroyed counts as none.
/// Main thread only.
template <typename T>
class SingletonMono : public dm::engine::scene::Component
{
public:
    /// Never null. One T in the scene is adopted (its object renamed to the class name); several are
    /// destroyed with their objects and a new one is made.
    static T* instance()
    {
        if (T* cached = Cached())
        {
            return cached;
        }
        dm::engine::scene::World& world = Quillmere::Core::SceneWorld::Get();
        const std::string name = Quillmere::Core::ShortTypeName<T>();
        auto found = world.template FindObjectsOfType<T>(false);
        if (found.size() == 1)
        {
            found.front()->GetGameObject().SetName(name);
            Cache(found.front());
            return found.front();
        }
        _inst = {};
        for (T* duplicate : found)
        {
            // At once: a deferred destroy would reach the instance made below through OnDestroy.
            world.DestroyImmediate(duplicate->GetGameObject());
        }
        dm::engine::scene::GameObject& go = world.CreateGameObject({.name = "[" + name + "]"});
        T& made = go.template AddComponent<T>();
        Cache(&made);
        return &made;
    }

    static void setInstance(T* value) { Cache(value); }

    /// Destroys the cached component (its object stays) and forgets it.
    static void DestroyInstance() { DestroyCachedExcept(nullptr); }

protected:
    SingletonMono() = default;

private:
    // Whichever T is destroyed takes the cached one with it.
    void OnDestroy() final { DestroyCachedExcept(this); }

    static T* Cached()
    {
        if (generation_ != Quillmere::Core::SceneWorld::Generation() ||
            Quillmere::Core::SceneWorld::TryGet() == nullptr)
        {
            return nullptr;
        }
        // One marked for the end-of-frame destroy still counts until it is gone.
        return _inst.Get();
    }

    static void Cache(T* value)
    {
        _inst = dm::engine::scene::Ref<T>(value);
        generation_ = Quillmere::Core::SceneWorld::Generation();
    }

    static void DestroyCachedExcept(const SingletonMono* dying)
    {
        T* cached = Cached();
        _inst = {};
        if (cached != nullptr && static_cast<const SingletonMono*>(cached) != dying)
        {
            cached->GetWorld().DestroyImmediate(*cached);
        }
    }

    static inline dm::engine::scene::Ref<T> _inst;
    static inline std::uint64_t generation_ = 0;
};
