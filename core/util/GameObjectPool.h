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
#include <type_traits>
#include <utility>
#include <vector>

/// The scene-object pool: per template object a list of idle copies (reused oldest first) and a table
/// of live copies. Copies are deep copies made with the bound world's component registry. Every
/// operation is static and reaches the one pool of the bound world (made on first use). The typed
/// operations take a component of the template and hand back the copy's component of that type.
/// Main thread only.
class GameObjectPool : public SingletonMono<GameObjectPool>
{
public:
    using GameObject = dm::engine::scene::GameObject;
    using Transform = dm::engine::scene::Transform;
    using Vector3 = dm::engine::scene::Vector3;
    using Quaternion = dm::engine::scene::Quaternion;

    /// When the start-up pools are made.
    enum class StartupPoolMode : std::uint8_t
    {
        Awake = 0,         ///< when the pool component wakes
        Start = 1,         ///< when it starts, before its first frame
        CallManually = 2,  ///< only through CreateStartupPools
    };
    struct StartupPool
    {
        std::int32_t size = 0;
        dm::engine::scene::Ref<GameObject> prefab;
    };

    StartupPoolMode startupPoolMode = StartupPoolMode::Awake;
    std::vector<StartupPool> startupPools;
    bool startupPoolsCreated = false;

    // Untyped operations, on scene objects.

    /// Makes the template's idle list and `initialPoolSize` inactive copies under the pool object; a
    /// null template, or one that has a list already, gets nothing.
    static void CreatePool(GameObject* prefab, std::int32_t initialPoolSize);
    /// Makes the start-up pools once; later calls do nothing.
    static void CreateStartupPools();
    /// The oldest usable idle copy (moved under `parent`, activated), or a new copy with the
    /// template's own active flag (recorded as live only when the template has a list).
    /// Null only for a null template or when the copy cannot be made (logged).
    static GameObject* Spawn(GameObject* prefab, Transform* parent, Vector3 position, Quaternion rotation);
    static GameObject* Spawn(GameObject* prefab, Vector3 position, Quaternion rotation)
    {
        return Spawn(prefab, nullptr, position, rotation);
    }
    static GameObject* Spawn(GameObject* prefab, Transform* parent, Vector3 position)
    {
        return Spawn(prefab, parent, position, Quaternion::Identity());
    }
    static GameObject* Spawn(GameObject* prefab, Vector3 position)
    {
        return Spawn(prefab, nullptr, position, Quaternion::Identity());
    }
    static GameObject* Spawn(GameObject* prefab, Transform* parent)
    {
        return Spawn(prefab, parent, Vector3::Zero(), Quaternion::Identity());
    }
    static GameObject* Spawn(GameObject* prefab)
    {
        return Spawn(prefab, nullptr, Vector3::Zero(), Quaternion::Identity());
    }
    /// A live copy goes back to its idle list, deactivated under the pool object; anything else
    /// (a copy given back already, an unpooled copy, any other object) is destroyed. Null is ignored.
    static void Recycle(GameObject* obj);
    /// Gives `obj` back to the pool of `prefab`, which must have one (else `obj` is destroyed, logged).
    static void Recycle(GameObject* obj, GameObject* prefab);
    /// Every live copy of the template goes back.
    static void RecycleAll(GameObject* prefab);
    /// Every live copy of every template goes back.
    static void RecycleAll();
    static bool IsSpawned(GameObject* obj);
    /// True for a template with a list, even an empty one.
    static bool HasPooled(GameObject* prefab);
    static std::int32_t CountPooled(GameObject* prefab);
    static std::int32_t CountSpawned(GameObject* prefab);
    static std::int32_t CountAllPooled();
    /// Destroys the idle copies; the (empty) list stays.
    static void DestroyPooled(GameObject* prefab);
    /// Recycles the template's live copies, then destroys its idle ones; its list stays.
    static void DestroyAll(GameObject* prefab);
    /// Forgets every pool and destroys the pool object with its idle copies; live copies elsewhere
    /// survive, tracked nowhere. The next operation makes a new, empty pool object.
    static void DestroyAll();

    /// Idle copies of the template, in list order (destroyed ones left out).
    static std::vector<GameObject*> PooledOf(GameObject* prefab);
    /// Live copies of the template, in the order they were spawned.
    static std::vector<GameObject*> SpawnedOf(GameObject* prefab);
    /// PooledOf / SpawnedOf into `list` (a new one when null; emptied first unless `appendList`).
    static std::shared_ptr<std::vector<GameObject*>> GetPooled(
        GameObject* prefab, std::shared_ptr<std::vector<GameObject*>> list = nullptr,
        bool appendList = false);
    static std::shared_ptr<std::vector<GameObject*>> GetSpawned(
        GameObject* prefab, std::shared_ptr<std::vector<GameObject*>> list = nullptr,
        bool appendList = false);

    // Typed static operations, on a component of the template.

    template <std::derived_from<dm::engine::scene::Component> T>
    static void CreatePool(T& prefab, std::int32_t initialPoolSize)
    {
        CreatePool(&prefab.GetGameObject(), initialPoolSize);
    }
    /// The copy's T, or null when the copy carries none (it is spawned all the same).
    template <std::derived_from<dm::engine::scene::Component> T>
    static T* Spawn(T& prefab, Transform* parent, Vector3 position, Quaternion rotation)
    {
        GameObject* copy = Spawn(&prefab.GetGameObject(), parent, position, rotation);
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
        Recycle(&obj.GetGameObject());
    }
    template <std::derived_from<dm::engine::scene::Component> T>
    static void RecycleAll(T& prefab)
    {
        RecycleAll(&prefab.GetGameObject());
    }
    template <std::derived_from<dm::engine::scene::Component> T>
    static std::int32_t CountPooled(T& prefab)
    {
        return CountPooled(&prefab.GetGameObject());
    }
    template <std::derived_from<dm::engine::scene::Component> T>
    static std::int32_t CountSpawned(T& prefab)
    {
        return CountSpawned(&prefab.GetGameObject());
    }
    template <std::derived_from<dm::engine::scene::Component> T>
    static void DestroyPooled(T& prefab)
    {
        DestroyPooled(&prefab.GetGameObject());
    }
    template <std::derived_from<dm::engine::scene::Component> T>
    static void DestroyAll(T& prefab)
    {
        DestroyAll(&prefab.GetGameObject());
    }
    template <std::derived_from<dm::engine::scene::Component> T>
    static bool HasPooled(T& prefab)
    {
        return HasPooled(&prefab.GetGameObject());
    }
    template <std::derived_from<dm::engine::scene::Component> T>
    static bool IsSpawned(T& obj)
    {
        return IsSpawned(&obj.GetGameObject());
    }
    /// The idle copies' T in list order, into `list` (a new one when null; emptied first unless
    /// `appendList`). Returns the list it filled.
    template <std::derived_from<dm::engine::scene::Component> T>
    static std::shared_ptr<std::vector<T*>> GetPooled(T& prefab,
                                                      std::shared_ptr<std::vector<T*>> list = nullptr,
                                                      bool appendList = false)
    {
        return Collect(PooledOf(&prefab.GetGameObject()), std::move(list), appendList);
    }
    template <std::derived_from<dm::engine::scene::Component> T>
    static std::shared_ptr<std::vector<T*>> GetSpawned(T& prefab,
                                                       std::shared_ptr<std::vector<T*>> list = nullptr,
                                                       bool appendList = false)
    {
        return Collect(SpawnedOf(&prefab.GetGameObject()), std::move(list), appendList);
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

    void Awake() override;
    void Start() override;

    static std::uint64_t Key(dm::engine::scene::ObjectId id);
    GameObject* Copy(GameObject& prefab, Transform* parent);
    void Park(GameObject& obj, std::uint64_t key);
    void MakePool(GameObject* prefab, std::int32_t initialPoolSize);
    void MakeStartupPools();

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
            if constexpr (std::is_same_v<T, GameObject>)
            {
                list->push_back(go);
            }
            else if (T* t = go->GetComponent<T>())
            {
                list->push_back(t);
            }
        }
        return list;
    }

    std::map<std::uint64_t, Idle> pooledObjects;
    std::vector<Live> spawnedObjects;  // spawn order
    std::vector<GameObject*> tempList;
};

/// The pool's operations as free-standing calls on a template or a copy (a scene object or a
/// component of one), with the defaults: no parent, zero position, identity rotation, pool size 0, a
/// new list, not appending.
struct GameObjectPoolExtensions
{
    using GameObject = GameObjectPool::GameObject;
    using Transform = GameObjectPool::Transform;
    using Vector3 = GameObjectPool::Vector3;
    using Quaternion = GameObjectPool::Quaternion;

    static void CreatePool(GameObject* prefab, std::int32_t initialPoolSize = 0)
    {
        GameObjectPool::CreatePool(prefab, initialPoolSize);
    }
    static GameObject* Spawn(GameObject* prefab, Transform* parent = nullptr,
                             Vector3 position = Vector3::Zero(), Quaternion rotation = Quaternion::Identity())
    {
        return GameObjectPool::Spawn(prefab, parent, position, rotation);
    }
    static void Recycle(GameObject* obj) { GameObjectPool::Recycle(obj); }
    static void RecycleAll(GameObject* prefab) { GameObjectPool::RecycleAll(prefab); }
    static bool HasPooled(GameObject* prefab) { return GameObjectPool::HasPooled(prefab); }
    static std::int32_t CountPooled(GameObject* prefab) { return GameObjectPool::CountPooled(prefab); }
    static std::int32_t CountSpawned(GameObject* prefab) { return GameObjectPool::CountSpawned(prefab); }
    static std::shared_ptr<std::vector<GameObject*>> GetPooled(
        GameObject* prefab, std::shared_ptr<std::vector<GameObject*>> list = nullptr, bool appendList = false)
    {
        return GameObjectPool::GetPooled(prefab, std::move(list), appendList);
    }
    static std::shared_ptr<std::vector<GameObject*>> GetSpawned(
        GameObject* prefab, std::shared_ptr<std::vector<GameObject*>> list = nullptr, bool appendList = false)
    {
        return GameObjectPool::GetSpawned(prefab, std::move(list), appendList);
    }
    static void DestroyPooled(GameObject* prefab) { GameObjectPool::DestroyPooled(prefab); }
    static void DestroyAll(GameObject* prefab) { GameObjectPool::DestroyAll(prefab); }

    template <std::derived_from<dm::engine::scene::Component> T>
    static void CreatePool(T& prefab, std::int32_t initialPoolSize = 0)
    {
        GameObjectPool::CreatePool(prefab, initialPoolSize);
    }
    template <std::derived_from<dm::engine::scene::Component> T>
    static T* Spawn(T& prefab, Transform* parent = nullptr, Vector3 position = Vector3::Zero(),
                    Quaternion rotation = Quaternion::Identity())
    {
        return GameObjectPool::Spawn(prefab, parent, position, rotation);
    }
    template <std::derived_from<dm::engine::scene::Component> T>
    static void Recycle(T& obj)
    {
        GameObjectPool::Recycle(obj);
    }
    template <std::derived_from<dm::engine::scene::Component> T>
    static void RecycleAll(T& prefab)
    {
        GameObjectPool::RecycleAll(prefab);
    }
    template <std::derived_from<dm::engine::scene::Component> T>
    static bool HasPooled(T& prefab)
    {
        return GameObjectPool::HasPooled(prefab);
    }
    template <std::derived_from<dm::engine::scene::Component> T>
    static std::int32_t CountPooled(T& prefab)
    {
        return GameObjectPool::CountPooled(prefab);
    }
    template <std::derived_from<dm::engine::scene::Component> T>
    static std::int32_t CountSpawned(T& prefab)
    {
        return GameObjectPool::CountSpawned(prefab);
    }
    template <std::derived_from<dm::engine::scene::Component> T>
    static std::shared_ptr<std::vector<T*>> GetPooled(T& prefab,
                                                      std::shared_ptr<std::vector<T*>> list = nullptr,
                                                      bool appendList = false)
    {
        return GameObjectPool::GetPooled(prefab, std::move(list), appendList);
    }
    template <std::derived_from<dm::engine::scene::Component> T>
    static std::shared_ptr<std::vector<T*>> GetSpawned(T& prefab,
                                                       std::shared_ptr<std::vector<T*>> list = nullptr,
                                                       bool appendList = false)
    {
        return GameObjectPool::GetSpawned(prefab, std::move(list), appendList);
    }
    template <std::derived_from<dm::engine::scene::Component> T>
    static void DestroyPooled(T& prefab)
    {
        GameObjectPool::DestroyPooled(prefab);
    }
    template <std::derived_from<dm::engine::scene::Component> T>
    static void DestroyAll(T& prefab)
    {
        GameObjectPool::DestroyAll(prefab);
    }
};
