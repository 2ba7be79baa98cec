/*
 * Spawns copies of template objects and takes them back, so that a returned copy can be reused
 * rather than built again. Two tables drive it: `pooledObjects` maps a template's id to its idle
 * copies, and `spawnedObjects` records which template each tracked live copy came from. Spawn
 * moves a copy from the first to the second, Recycle moves it back through Park, and RecycleAll
 * repeats that for many copies. Tracking starts only once MakePool has given the template a list;
 * copies spawned before that are not recorded.
 */
#include "core/util/GameObjectPool.h"

#include "engine/scene/Instantiator.h"
#include "engine/scene/LoadError.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include "core/log/BDebug.h"
#include "core/pools/SceneWorld.h"

#include <algorithm>

using dm::engine::scene::GameObject;
using dm::engine::scene::Ref;

// Packs both parts of an object id into one map key, index above generation: index 5 with
// generation 2 gives 5 * 2^32 + 2 = 21474836482. Ids that share an index but differ in generation
// therefore get separate lists.
std::uint64_t GameObjectPool::Key(dm::engine::scene::ObjectId id)
{
    return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}

void GameObjectPool::Awake()
{
    if (startupPoolMode == StartupPoolMode::Awake)
    {
        MakeStartupPools();
    }
}

void GameObjectPool::Start()
{
    if (startupPoolMode == StartupPoolMode::Start)
    {
        MakeStartupPools();
    }
}

// Logs the reason and returns null on failure; MakePool then skips that copy, and Spawn passes the
// null on to its caller.
GameObject* GameObjectPool::Copy(GameObject& prefab, Transform* parent)
{
    const auto* registry = Quillmere::Core::SceneWorld::Registry();
    if (registry == nullptr)
    {
        BDebug::LogError("GameObjectPool: no component registry bound, cannot copy " + prefab.Name());
        return nullptr;
    }
    dm::engine::scene::Instantiator instantiator(GetWorld(), *registry);
    dm::engine::scene::LoadError error;
    GameObject* copy = instantiator.Instantiate(prefab, parent, error);
    if (copy == nullptr)
    {
        BDebug::LogError("GameObjectPool: cannot copy " + prefab.Name() + ": " + error.Describe());
    }
    return copy;
}

// The key must already have a list, because `[]` would otherwise add an entry with no template;
// both Recycle forms ensure this. Copies join at the back while Spawn takes from the front, so
// reuse is first in, first out.
void GameObjectPool::Park(GameObject& obj, std::uint64_t key)
{
    pooledObjects[key].copies.emplace_back(&obj);
    obj.GetTransform().SetParent(&GetGameObject().GetTransform(), true);
    obj.SetActive(false);
}

void GameObjectPool::CreatePool(GameObject* prefab, std::int32_t initialPoolSize)
{
    instance()->MakePool(prefab, initialPoolSize);
}

void GameObjectPool::MakePool(GameObject* prefab, std::int32_t initialPoolSize)
{
    GameObjectPool& pool = *this;
    if (prefab == nullptr || pool.pooledObjects.contains(Key(prefab->Id())))
    {
        return;
    }
    Idle& idle = pool.pooledObjects[Key(prefab->Id())];
    idle.prefab = Ref<GameObject>(prefab);
    // The list exists from here on, even at size 0, which is enough for Spawn to record copies and
    // for Recycle to keep them.
    if (initialPoolSize <= 0)
    {
        return;
    }
    const bool wasActive = prefab->ActiveSelf();
    prefab->SetActive(false);  // copies come out inactive, with no callbacks run
    for (std::int32_t i = 0; i < initialPoolSize; ++i)
    {
        if (GameObject* copy = pool.Copy(*prefab, &pool.GetTransform()))
        {
            idle.copies.emplace_back(copy);
        }
    }
    // The template gets its own flag back, since Spawn's new copies take their active state from
    // it.
    prefab->SetActive(wasActive);
}

void GameObjectPool::CreateStartupPools()
{
    instance()->MakeStartupPools();
}

// On this pool, not the singleton: it runs from Awake, before the singleton has adopted it.
void GameObjectPool::MakeStartupPools()
{
    if (startupPoolsCreated)
    {
        return;
    }
    // Set before the loop, so a nested call made while the pools are being built returns at once.
    startupPoolsCreated = true;
    for (const StartupPool& entry : startupPools)
    {
        // A null template is ignored, and for a repeated one the first entry wins: sizes 3 and
        // then 5 give 3 copies, not 8.
        MakePool(entry.prefab.Get(), entry.size);
    }
}

GameObject* GameObjectPool::Spawn(GameObject* prefab, Transform* parent, Vector3 position,
                                  Quaternion rotation)
{
    if (prefab == nullptr)
    {
        return nullptr;
    }
    GameObjectPool& pool = *instance();
    const auto it = pool.pooledObjects.find(Key(prefab->Id()));
    if (it != pool.pooledObjects.end())
    {
        auto& copies = it->second.copies;
        // Idle copies can be destroyed from outside, so dead entries are dropped when they reach
        // the front. With two dead entries followed by A and B, both are popped, A is handed out
        // and B stays.
        while (!copies.empty() && copies.front().IsDestroyed())
        {
            copies.pop_front();
        }
        if (!copies.empty())
        {
            GameObject* copy = copies.front().Get();
            copies.pop_front();
            // The parent comes first because position and rotation are local to it; activation
            // comes last, so code it triggers sees the copy in its final place.
            copy->GetTransform().SetParent(parent, true);
            copy->GetTransform().SetLocalPosition(position);
            copy->GetTransform().SetLocalRotation(rotation);
            copy->SetActive(true);
            pool.spawnedObjects.push_back({Ref<GameObject>(copy), prefab->Id()});
            return copy;
        }
    }
    GameObject* copy = pool.Copy(*prefab, parent);
    if (copy == nullptr)
    {
        return nullptr;
    }
    copy->GetTransform().SetParent(parent, false);
    copy->GetTransform().SetLocalPosition(position);
    copy->GetTransform().SetLocalRotation(rotation);
    copy->GetTransform().SetLocalScale(prefab->GetTransform().LocalScale());
    // Without a list the copy goes unrecorded, and a later one-argument Recycle destroys it.
    if (it != pool.pooledObjects.end())
    {
        pool.spawnedObjects.push_back({Ref<GameObject>(copy), prefab->Id()});
    }
    return copy;
}

void GameObjectPool::Recycle(GameObject* obj)
{
    if (obj == nullptr)
    {
        return;
    }
    GameObjectPool& pool = *instance();
    // The reference to a destroyed copy yields null, which cannot match the non-null `obj`.
    const auto live = std::find_if(pool.spawnedObjects.begin(), pool.spawnedObjects.end(),
                                   [obj](const Live& l) { return l.copy.Get() == obj; });
    if (live == pool.spawnedObjects.end())
    {
        pool.GetWorld().Destroy(*obj);
        return;
    }
    // The key is read before the erase, which invalidates `live`.
    const std::uint64_t key = Key(live->prefab);
    pool.spawnedObjects.erase(live);
    pool.Park(*obj, key);
}

void GameObjectPool::Recycle(GameObject* obj, GameObject* prefab)
{
    if (obj == nullptr)
    {
        return;
    }
    GameObjectPool& pool = *instance();
    if (prefab == nullptr || !pool.pooledObjects.contains(Key(prefab->Id())))
    {
        BDebug::LogError("GameObjectPool: " + obj->Name() + " given back to a template without a pool");
        pool.GetWorld().Destroy(*obj);
        return;
    }
    // The object need not have a live record: one spawned before its template had a list can still
    // enter the pool this way. A record that does exist must go, or the object would count as live
    // and idle at once.
    std::erase_if(pool.spawnedObjects, [obj](const Live& l) { return l.copy.Get() == obj; });
    pool.Park(*obj, Key(prefab->Id()));
}

void GameObjectPool::RecycleAll(GameObject* prefab)
{
    if (prefab == nullptr)
    {
        return;
    }
    GameObjectPool& pool = *instance();
    // The copies are gathered first because Recycle erases from `spawnedObjects`, which would
    // break a loop running over it.
    pool.tempList.clear();
    for (const Live& l : pool.spawnedObjects)
    {
        if (l.prefab == prefab->Id())
        {
            pool.tempList.push_back(l.copy.Get());  // may be null: destroyed while out
        }
    }
    for (GameObject* copy : pool.tempList)
    {
        if (copy != nullptr)
        {
            Recycle(copy);
        }
    }
    // Recycle cannot remove records whose copy is gone, so they are swept here. With 5 records and
    // 1 copy destroyed, 4 are parked and the fifth record is erased.
    std::erase_if(pool.spawnedObjects,
                  [prefab](const Live& l) { return l.prefab == prefab->Id() && l.copy.IsDestroyed(); });
    pool.tempList.clear();
}

void GameObjectPool::RecycleAll()
{
    GameObjectPool& pool = *instance();
    pool.tempList.clear();
    for (const Live& l : pool.spawnedObjects)
    {
        pool.tempList.push_back(l.copy.Get());
    }
    for (GameObject* copy : pool.tempList)
    {
        if (copy != nullptr)
        {
            Recycle(copy);
        }
    }
    std::erase_if(pool.spawnedObjects, [](const Live& l) { return l.copy.IsDestroyed(); });
    pool.tempList.clear();
}

bool GameObjectPool::IsSpawned(GameObject* obj)
{
    if (obj == nullptr)
    {
        return false;
    }
    const auto& spawned = instance()->spawnedObjects;
    return std::any_of(spawned.begin(), spawned.end(), [obj](const Live& l) { return l.copy.Get() == obj; });
}

bool GameObjectPool::HasPooled(GameObject* prefab)
{
    return prefab != nullptr && instance()->pooledObjects.contains(Key(prefab->Id()));
}

std::vector<GameObject*> GameObjectPool::PooledOf(GameObject* prefab)
{
    std::vector<GameObject*> out;
    if (prefab == nullptr)
    {
        return out;
    }
    const auto& pooled = instance()->pooledObjects;
    // Uses find rather than `[]`, so merely asking about a template never gives it a list.
    if (const auto it = pooled.find(Key(prefab->Id())); it != pooled.end())
    {
        for (const auto& ref : it->second.copies)
        {
            if (GameObject* go = ref.Get())
            {
                out.push_back(go);
            }
        }
    }
    return out;
}

std::vector<GameObject*> GameObjectPool::SpawnedOf(GameObject* prefab)
{
    std::vector<GameObject*> out;
    if (prefab == nullptr)
    {
        return out;
    }
    for (const Live& l : instance()->spawnedObjects)
    {
        if (l.prefab == prefab->Id())
        {
            if (GameObject* go = l.copy.Get())
            {
                out.push_back(go);
            }
        }
    }
    return out;
}

std::shared_ptr<std::vector<GameObject*>> GameObjectPool::GetPooled(
    GameObject* prefab, std::shared_ptr<std::vector<GameObject*>> list, bool appendList)
{
    // Collect fills the caller's own vector, which the shared pointer shares: with 2 entries in it
    // and 3 idle copies, appending leaves 5 and not appending leaves 3.
    return Collect(PooledOf(prefab), std::move(list), appendList);
}

std::shared_ptr<std::vector<GameObject*>> GameObjectPool::GetSpawned(
    GameObject* prefab, std::shared_ptr<std::vector<GameObject*>> list, bool appendList)
{
    return Collect(SpawnedOf(prefab), std::move(list), appendList);
}

std::int32_t GameObjectPool::CountPooled(GameObject* prefab)
{
    return static_cast<std::int32_t>(PooledOf(prefab).size());
}

std::int32_t GameObjectPool::CountSpawned(GameObject* prefab)
{
    return static_cast<std::int32_t>(SpawnedOf(prefab).size());
}

std::int32_t GameObjectPool::CountAllPooled()
{
    std::int32_t count = 0;
    for (const auto& [key, idle] : instance()->pooledObjects)
    {
        // Destroyed copies may still sit in the lists until Spawn reaches them, so list sizes
        // alone would count too many.
        count += static_cast<std::int32_t>(std::count_if(idle.copies.begin(), idle.copies.end(),
                                                         [](const auto& ref) { return !ref.IsDestroyed(); }));
    }
    return count;
}

void GameObjectPool::DestroyPooled(GameObject* prefab)
{
    if (prefab == nullptr)
    {
        return;
    }
    GameObjectPool& pool = *instance();
    if (const auto it = pool.pooledObjects.find(Key(prefab->Id())); it != pool.pooledObjects.end())
    {
        for (const auto& ref : it->second.copies)
        {
            if (GameObject* go = ref.Get())
            {
                pool.GetWorld().Destroy(*go);
            }
        }
        // Dropping the references here keeps Spawn from handing out a copy already marked for
        // destruction.
        it->second.copies.clear();
    }
}

void GameObjectPool::DestroyAll(GameObject* prefab)
{
    // Recycling must come first, as it puts the live copies into the idle list that DestroyPooled
    // empties: 4 live and 2 idle make 6 destroyed.
    RecycleAll(prefab);
    DestroyPooled(prefab);
}

void GameObjectPool::DestroyAll()
{
    GameObjectPool& pool = *instance();
    // Both tables are emptied while the pool still exists; its object goes last, and `pool` must
    // not be used after that. A surviving copy has no record any more, so recycling it later
    // destroys it.
    pool.pooledObjects.clear();
    pool.spawnedObjects.clear();
    // At once, so the next use in this frame already makes a fresh pool object.
    pool.GetWorld().DestroyImmediate(pool.GetGameObject());
}
