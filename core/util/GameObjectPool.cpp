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

std::uint64_t GameObjectPool::Key(const GameObject& go)
{
    const auto id = go.Id();
    return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}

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

void GameObjectPool::CreatePool(GameObject* prefab, std::int32_t initialPoolSize)
{
    if (prefab == nullptr || pooledObjects.contains(Key(*prefab)))
    {
        return;
    }
    Idle& idle = pooledObjects[Key(*prefab)];
    idle.prefab = Ref<GameObject>(prefab);
    if (initialPoolSize <= 0)
    {
        return;
    }
    const bool wasActive = prefab->ActiveSelf();
    prefab->SetActive(false);  // copies come out inactive, with no callbacks run
    for (std::int32_t i = 0; i < initialPoolSize; ++i)
    {
        if (GameObject* copy = Copy(*prefab, &GetGameObject().GetTransform()))
        {
            idle.copies.emplace_back(copy);
        }
    }
    prefab->SetActive(wasActive);
}

GameObject* GameObjectPool::Spawn(GameObject* prefab, Transform* parent, Vector3 position,
                                  Quaternion rotation)
{
    if (prefab == nullptr)
    {
        return nullptr;
    }
    const auto it = pooledObjects.find(Key(*prefab));
    if (it != pooledObjects.end())
    {
        auto& copies = it->second.copies;
        while (!copies.empty() && copies.front().IsDestroyed())
        {
            copies.pop_front();
        }
        if (!copies.empty())
        {
            GameObject* copy = copies.front().Get();
            copies.pop_front();
            copy->GetTransform().SetParent(parent, false);
            copy->GetTransform().SetLocalPosition(position);
            copy->GetTransform().SetLocalRotation(rotation);
            copy->SetActive(true);
            spawnedObjects.push_back({Ref<GameObject>(copy), prefab->Id()});
            return copy;
        }
    }
    GameObject* copy = Copy(*prefab, parent);
    if (copy == nullptr)
    {
        return nullptr;
    }
    copy->GetTransform().SetParent(parent, false);
    copy->GetTransform().SetLocalPosition(position);
    copy->GetTransform().SetLocalRotation(rotation);
    copy->GetTransform().SetLocalScale(prefab->GetTransform().LocalScale());
    if (it != pooledObjects.end())
    {
        spawnedObjects.push_back({Ref<GameObject>(copy), prefab->Id()});
    }
    return copy;
}

void GameObjectPool::Recycle(GameObject* obj)
{
    if (obj == nullptr)
    {
        return;
    }
    const auto live = std::find_if(spawnedObjects.begin(), spawnedObjects.end(),
                                   [obj](const Live& l) { return l.copy.Get() == obj; });
    if (live == spawnedObjects.end())
    {
        GetWorld().Destroy(*obj);
        return;
    }
    const std::uint64_t key =
        (static_cast<std::uint64_t>(live->prefab.index) << 32) | live->prefab.generation;
    spawnedObjects.erase(live);
    pooledObjects[key].copies.emplace_back(obj);
    obj->GetTransform().SetParent(&GetGameObject().GetTransform(), false);
    obj->SetActive(false);
}

void GameObjectPool::RecycleAll(GameObject* prefab)
{
    for (GameObject* copy : SpawnedOf(prefab))
    {
        Recycle(copy);
    }
}

std::vector<GameObject*> GameObjectPool::PooledOf(GameObject* prefab) const
{
    std::vector<GameObject*> out;
    if (prefab == nullptr)
    {
        return out;
    }
    if (const auto it = pooledObjects.find(Key(*prefab)); it != pooledObjects.end())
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

std::vector<GameObject*> GameObjectPool::SpawnedOf(GameObject* prefab) const
{
    std::vector<GameObject*> out;
    if (prefab == nullptr)
    {
        return out;
    }
    for (const Live& l : spawnedObjects)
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

std::int32_t GameObjectPool::CountPooled(GameObject* prefab) const
{
    return static_cast<std::int32_t>(PooledOf(prefab).size());
}

std::int32_t GameObjectPool::CountSpawned(GameObject* prefab) const
{
    return static_cast<std::int32_t>(SpawnedOf(prefab).size());
}

void GameObjectPool::DestroyPooled(GameObject* prefab)
{
    if (prefab == nullptr)
    {
        return;
    }
    if (const auto it = pooledObjects.find(Key(*prefab)); it != pooledObjects.end())
    {
        for (const auto& ref : it->second.copies)
        {
            if (GameObject* go = ref.Get())
            {
                GetWorld().Destroy(*go);
            }
        }
        it->second.copies.clear();
    }
}

void GameObjectPool::DestroyAll(GameObject* prefab)
{
    RecycleAll(prefab);
    DestroyPooled(prefab);
}
