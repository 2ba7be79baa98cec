/*
 * Applies the null checks and then hands each object to its world, its asset or the pool. The
 * delayed variants share one timer helper, and their closures keep a Ref instead of the raw
 * pointer. They ask that Ref for the object when the timer fires, so one that died during the wait
 * is skipped.
 */
#include "assets/lookup/ObjectUtility.h"

#include "engine/scene/Ref.h"
#include "engine/scene/World.h"

#include "core/time/UtilTimer.h"
#include "core/util/GameObjectPool.h"

namespace
{

using dm::engine::scene::GameObject;
using dm::engine::scene::Object;
using dm::engine::scene::Ref;

void After(float seconds, std::function<void()> work)
{
    Util::SetTimeout(Quillmere::Core::Action::From(nullptr, std::move(work)), seconds);
}

}  // namespace

void ObjectUtility::Destory(GameObject* go)
{
    DestoryByObject(go);
}

void ObjectUtility::DestoryByObject(Object* go)
{
    if (go != nullptr)
    {
        go->GetWorld().Destroy(*go);
    }
}

void ObjectUtility::DestoryByObject(Resvault::Asset* asset)
{
    if (asset != nullptr)
    {
        asset->Destroy();
    }
}

void ObjectUtility::DestoryByDelay(Object* go, float delayTime)
{
    if (go == nullptr)
    {
        return;
    }
    After(delayTime,
          [ref = Ref<Object>(go)]
          {
              if (Object* alive = ref.Get())
              {
                  alive->GetWorld().Destroy(*alive);
              }
          });
}

void ObjectUtility::DestroyImmediate(Object* go)
{
    if (go != nullptr)
    {
        go->GetWorld().DestroyImmediate(*go);
    }
}

void ObjectUtility::DestroyImmediateByAllowDestroyingAssets(Object* go, bool)
{
    // Scene objects are never assets here; loaded assets go through the asset overload.
    DestroyImmediate(go);
}

void ObjectUtility::DestorytoCache(GameObject* go)
{
    if (go != nullptr)
    {
        GameObjectPool::Recycle(go);
    }
}

void ObjectUtility::DestorytoCacheByDelay(GameObject* go, float delayTime)
{
    if (go == nullptr)
    {
        return;
    }
    // Only an exact 0 skips the timer; 0.01, for instance, goes through After and the Ref lookup.
    if (delayTime == 0.0f)
    {
        GameObjectPool::Recycle(go);
        return;
    }
    After(delayTime,
          [ref = Ref<GameObject>(go)]
          {
              if (GameObject* alive = ref.Get())
              {
                  GameObjectPool::Recycle(alive);
              }
          });
}

// There is no early return on the object, because the callback has to run even when the object is
// gone by then.
void ObjectUtility::DestoryCache(GameObject* go, float delayTime, std::function<void()> restoreCallback)
{
    After(delayTime,
          [ref = Ref<GameObject>(go), restore = std::move(restoreCallback)]
          {
              // Runs before the Ref is read, so an object that the callback itself destroys is not
              // passed on to the pool.
              if (restore)
              {
                  restore();
              }
              if (GameObject* alive = ref.Get())
              {
                  GameObjectPool::Recycle(alive);
              }
          });
}
