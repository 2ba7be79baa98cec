#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectId.h"
#include "engine/scene/Quaternion.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Vector3.h"

#include "core/pools/SingletonMono.h"

#include <concepts>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <utility>
#include <vector>

/// The scene-object pool: per template object a list of idle copies (reused oldest first) and a table
/// of live copies. Copies are deep copies made with the bound world's component registry. The typed
/// static operations take a component of the template and hand back the copy's component of that type.
/// Main thread only.
class GameObjectPool : public SingletonMono<GameObjectPool>
{
public:
    using GameObject = dm::engine::scene::GameObject;
    using Transform = dm::engine::scene::Transform;
    using Vector3 = dm::engine::scene::Vector3;
    using Quaternion = dm::engine::scene::Quaternion;

    // Untyped operations, on scene objects.

    /// Makes the template's idle list and `initialPoolSize` inactive copies under the pool object; a
    /// template that has a list already gets nothing.
    void CreatePool(GameObject* prefab, std::int32_t initialPoolSize);
    /// The oldest usable idle copy, or a new one (recorded as live when the template has a list).
    /// Null only when the copy cannot be made (logged).
    GameObject* Spawn(GameObject* prefab, Transform* parent, Vector3 position, Quaternion rotation);
    /// A live copy goes back to its idle list, deactivated under the pool object; anything else is destroyed.
    void Recycle(GameObject* obj);
    void RecycleAll(GameObject* prefab);
    std::int32_t CountPooled(GameObject* prefab) const;
    std::int32_t CountSpawned(GameObject* prefab) const;
    /// Destroys the idle copies; the (empty) list stays.
    void DestroyPooled(GameObject* prefab);
    void DestroyAll(GameObject* prefab);

    /// Idle copies of the template, in list order (destroyed ones left out).
    std::vector<GameObject*> PooledOf(GameObject* prefab) const;
    /// Live copies of the template, in the order they were spawned.
    std::vector<GameObject*> SpawnedOf(GameObject* prefab) const;

    // Typed static operations, on a component of the template.

    template <std::derived_from<dm::engine::scene::Component> T>
    static void CreatePool(T& prefab, std::int32_t initialPoolSize)
    {
        instance()->CreatePool(&prefab.GetGameObject(), initialPoolSize);
    }
    /// The copy's T, or null when the copy carries none (it is spawned all the same).
    template <std::derived_from<dm::engine::scene::Component> T>
    static T* Spawn(T& prefab, Transform* parent, Vector3 position, Quaternion rotation)
    {
        GameObject* copy = instance()->Spawn(&prefab.GetGameObject(), parent, position, rotation);
        return copy != nullptr ? copy->GetComponent<T>() : nullptr;
    }
    template <std::derived_from<dm::engine::scene::Component> T>
    static T* Spawn(T& prefab, Vector3 position, Quaternion rotation)
    {
        return Spawn(prefab, nullptr, position, rotation);
    }
    template <std::derived_from<dm::engine::scene::Component> T>
    static T* Spawn(T& prefab, Transform* parent, Vector3 position)
    {
        return Spawn(prefab, parent, position, Quaternion::Identity());
    }
    template <std::derived_from<dm::engine::scene::Component> T>
    static T* Spawn(T& prefab, Vector3 position)
    {
        return Spawn(prefab, nullptr, position, Quaternion::Identity());
    }
    template <std::derived_from<dm::engine::scene::Component> T>
    static T* Spawn(T& prefab, Transform* parent)
    {
        return Spawn(prefab, parent, Vector3::Zero(), Quaternion::Identity());
    }
    template <std::derived_from<dm::engine::scene::Component> T>
    static T* Spawn(T& prefab)
    {
        return Spawn(prefab, nullptr, Vector3::Zero(), Quaternion::Identity());
    }
    template <std::derived_from<dm::engine::scene::Component> T>
    static void Recycle(T& obj)
    {
        instance()->Recycle(&obj.GetGameObject());
    }
    template <std::derived_from<dm::engine::scene::Component> T>
    static void RecycleAll(T& prefab)
    {
        instance()->RecycleAll(&prefab.GetGameObject());
    }
    template <std::derived_from<dm::engine::scene::Component> T>
    static std::int32_t CountPooled(T& prefab)
    {
        return instance()->CountPooled(&prefab.GetGameObject());
    }
    template <std::derived_from<dm::engine::scene::Component> T>
    static std::int32_t CountSpawned(T& prefab)
    {
        return instance()->CountSpawned(&prefab.GetGameObject());
    }
    template <std::derived_from<dm::engine::scene::Component> T>
    static void DestroyPooled(T& prefab)
    {
        instance()->DestroyPooled(&prefab.GetGameObject());
    }
    template <std::derived_from<dm::engine::scene::Component> T>
    static void DestroyAll(T& prefab)
    {
        instance()->DestroyAll(&prefab.GetGameObject());
    }
    /// The idle copies' T in list order, into `list` (a new one when null; emptied first unless
    /// `appendList`). Returns the list it filled.
    template <std::derived_from<dm::engine::scene::Component> T>
    static std::shared_ptr<std::vector<T*>> GetPooled(T& prefab,
                                                      std::shared_ptr<std::vector<T*>> list = nullptr,
                                                      bool appendList = false)
    {
        return Collect(instance()->PooledOf(&prefab.GetGameObject()), std::move(list), appendList);
    }
    template <std::derived_from<dm::engine::scene::Component> T>
    static std::shared_ptr<std::vector<T*>> GetSpawned(T& prefab,
                                                       std::shared_ptr<std::vector<T*>> list = nullptr,
                                                       bool appendList = false)
    {
        return Collect(instance()->SpawnedOf(&prefab.GetGameObject()), std::move(list), appendList);
    }

private:
    struct Idle
    {
        dm::engine::scene::Ref<GameObject> prefab;
        std::deque<dm::engine::scene::Ref<GameObject>> copies;
    };
    struct Live
    {
        dm::engine::scene::Ref<GameObject> copy;
        dm::engine::scene::ObjectId prefab;
    };

    static std::uint64_t Key(const GameObject& go);
    GameObject* Copy(GameObject& prefab, Transform* parent);

    template <typename T>
    static std::shared_ptr<std::vector<T*>> Collect(const std::vector<GameObject*>& objects,
                                                    std::shared_ptr<std::vector<T*>> list, bool appendList)
    {
        if (!list)
        {
            list = std::make_shared<std::vector<T*>>();
        }
        if (!appendList)
        {
            list->clear();
        }
        for (GameObject* go : objects)
        {
            if (T* t = go->GetComponent<T>())
            {
                list->push_back(t);
            }
        }
        return list;
    }

    std::map<std::uint64_t, Idle> pooledObjects;
    std::vector<Live> spawnedObjects;
};

/// The typed operations called on a component, with the defaults: no parent, zero position, identity
/// rotation, a new list, not appending.
struct GameObjectPoolExtensions
{
    template <typename T>
    static void CreatePool(T& prefab, std::int32_t initialPoolSize = 0)
    {
        GameObjectPool::CreatePool(prefab, initialPoolSize);
    }
    template <typename T>
    static T* Spawn(T& prefab, GameObjectPool::Transform* parent = nullptr,
                    GameObjectPool::Vector3 position = GameObjectPool::Vector3::Zero(),
                    GameObjectPool::Quaternion rotation = GameObjectPool::Quaternion::Identity())
    {
        return GameObjectPool::Spawn(prefab, parent, position, rotation);
    }
    template <typename T>
    static void Recycle(T& obj)
    {
        GameObjectPool::Recycle(obj);
    }
    template <typename T>
    static std::shared_ptr<std::vector<T*>> GetPooled(T& prefab,
                                                      std::shared_ptr<std::vector<T*>> list = nullptr,
                                                      bool appendList = false)
    {
        return GameObjectPool::GetPooled(prefab, std::move(list), appendList);
    }
    template <typename T>
    static std::shared_ptr<std::vector<T*>> GetSpawned(T& prefab,
                                                       std::shared_ptr<std::vector<T*>> list = nullptr,
                                                       bool appendList = false)
    {
        return GameObjectPool::GetSpawned(prefab, std::move(list), appendList);
    }
};
