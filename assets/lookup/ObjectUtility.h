#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

#include "assets/loader/AssetObjects.h"

#include <functional>

/// Ends the life of engine objects: destroyed now, at the end of the frame or after a delay, or given
/// back to the scene-object pool (which destroys what it did not hand out). Delays count real time, so
/// they run out while the game's time scale is 0. Main thread only.
class ObjectUtility
{
public:
    ObjectUtility() = delete;

    /// At the end of the frame.
    static void Destory(dm::engine::scene::GameObject* go);
    static void DestoryByObject(dm::engine::scene::Object* go);
    /// A loaded asset (a material, a texture): it lets go of what it holds.
    static void DestoryByObject(Resvault::Asset* asset);
    static void DestoryByDelay(dm::engine::scene::Object* go, float delayTime);
    static void DestroyImmediate(dm::engine::scene::Object* go);
    static void DestroyImmediateByAllowDestroyingAssets(dm::engine::scene::Object* go,
                                                        bool allowDestroyingAssets);
    /// Recycled now; null is ignored.
    static void DestorytoCache(dm::engine::scene::GameObject* go);
    /// A delay of exactly 0 recycles now, any other after that many seconds.
    static void DestorytoCacheByDelay(dm::engine::scene::GameObject* go, float delayTime);
    /// After `delayTime` (also 0: never in this call), `restoreCallback` runs, then `go` is recycled.
    static void DestoryCache(dm::engine::scene::GameObject* go, float delayTime,
                             std::function<void()> restoreCallback);
};
