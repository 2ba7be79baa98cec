#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Quaternion.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Vector3.h"

#include "core/util/GameObjectPool.h"

#include "assets/loader/AssetObjects.h"
#include "assets/loader/Assets.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

/// The one entry through which the core, the battle and the lobby load content: short names become
/// project paths by the kind asked for, assets load through the asset loader, object templates are
/// copied directly or through the scene-object pool, sprites are found in atlases by sprite name, and
/// scene loads publish their progress. Kinds are the asset classes of the loader (TextAsset,
/// TemplateAsset, SpriteAsset, SpriteAtlasAsset, MaterialAsset, ...). Main thread only.
class ResUtil
{
public:
    using GameObject = dm::engine::scene::GameObject;
    using Transform = dm::engine::scene::Transform;
    using Vector3 = dm::engine::scene::Vector3;
    using Quaternion = dm::engine::scene::Quaternion;

    ResUtil() = delete;

    static constexpr std::string_view RES_ROOT = "Assets/HotfixRes";
    static inline std::string ICON_ATLAS_F_URL = "Assets/HotfixRes/TextAsset/Cfgs/iconatlasdic.bytes";
    static inline std::string ICON_ATLAS_DATA_URL = "/HotfixRes/TextAsset/Cfgs/iconatlasdic.bytes";
    /// Progress of the latest scene load, 0 to 1; 1 once it completed.
    static inline float LoadSceneProgress = 0.0f;

    /// Binds sprite atlases at start-up (InitAtlasSprite): answers the late-bound atlas requests of the
    /// sprite libraries and reads the atlas index.
    static void Init();
    /// Reads the atlas index; a missing one leaves sprites to be found by search only.
    static void InitAtlasSprite();
    /// Fills the sprite-to-atlas map from the atlas index bytes. A duplicate sprite name or an atlas
    /// index outside the list is logged and skipped; a truncated file keeps what was read before it.
    static void ParseAtlasConfig(std::span<const std::uint8_t> fbbytes);
    /// "" when the sprite is not in the index.
    static std::string GetAtlasName(std::string_view spriteName);
    /// The sprite of that name out of its atlas, cached; null when the index, the atlas or the atlas's
    /// sprite list lacks it.
    static std::shared_ptr<dm::engine::render::Sprite> GetSprite(std::string_view spriteName);
    /// Hands the atlas of that name to `output`; nothing when it cannot be loaded.
    static void SpriteAtlasReqHandler(
        std::string_view atlasName,
        const std::function<void(std::shared_ptr<Resvault::SpriteAtlasAsset>)>& output);

    /// Without search: rootPath/dir/name+extension. With search: the path of the asset whose bare file
    /// name is `name` below rootPath/dir (indexed once per dir); "" and an error when there is none.
    static std::string GetPath(std::string_view dir, std::string_view name, std::string_view extension,
                               bool useSearch = false, std::string_view rootPath = RES_ROOT);
    /// The project path a short name of kind `type` stands for ("" when a search finds nothing).
    static std::string ResPath(Resvault::AssetType type, std::string_view name);
    template <typename T>
    static std::string ResPath(std::string_view name)
    {
        return ResPath(T::kType, name);
    }

    /// Synchronous load; null when the path is empty, nothing loads or it is not a T.
    template <typename T>
    static std::shared_ptr<T> Load(std::string_view path, bool isFullPath = false)
    {
        return std::dynamic_pointer_cast<T>(LoadAny(T::kType, path, isFullPath));
    }
    /// Asynchronous load; `callback` gets the asset (null when it is not a T or failed) on a later frame,
    /// also for an empty path or one that does not resolve.
    template <typename T>
    static void LoadAsync(std::string_view path, std::function<void(std::shared_ptr<T>)> callback,
                          bool isFullPath = false)
    {
        LoadAnyAsync(
            T::kType, path,
            [callback = std::move(callback)](std::shared_ptr<Resvault::Asset> asset)
            {
                if (callback)
                {
                    auto typed = std::dynamic_pointer_cast<T>(asset);
                    callback(typed && !typed->IsDestroyed() ? typed : nullptr);
                }
            },
            isFullPath);
    }

    /// A new copy of the object template, active, under `parent` with the local position and rotation
    /// (all-zero rotation means none) and the template's scale; its T (the object itself for
    /// GameObject), or null.
    template <typename T>
    static T* Spawn(std::string_view path, bool isFullPath = false, Transform* parent = nullptr,
                    Vector3 pos = Vector3::Zero(), Quaternion rot = kNoRotation)
    {
        return ComponentOf<T>(SpawnObject(path, isFullPath, parent, pos, rot));
    }
    /// A copy taken through the scene-object pool, whose pool is made (with `initialPoolSize` idle
    /// copies) on first use.
    template <typename T>
    static T* SpawnPool(std::string_view path, bool isFullPath = false, Transform* parent = nullptr,
                        Vector3 pos = Vector3::Zero(), Quaternion rot = kNoRotation,
                        std::int32_t initialPoolSize = 0)
    {
        return ComponentOf<T>(SpawnPoolObject(path, isFullPath, parent, pos, rot, initialPoolSize));
    }
    /// Loads the template asynchronously and, when it has no pool yet, makes one with `count` copies.
    static void CreatPool(std::string_view path, std::int32_t count = 1, bool isFullPath = false);
    /// Loads a scene (short names: "Assets/HotfixRes/Scene/" + name + ".kerno"), publishing its progress
    /// in LoadSceneProgress; `callback` runs when it is done, before the progress becomes 1.
    static void LoadSceneAsync(std::string_view path, std::function<void()> callback = {},
                               bool additive = false, bool isFullPath = false);

    /// Forgets the atlas index, the sprite cache and the search index (tests, a full restart).
    static void Reset();

    static constexpr Quaternion kNoRotation{0.0f, 0.0f, 0.0f, 0.0f};

private:
    template <typename T>
    static T* ComponentOf(GameObject* go)
    {
        if constexpr (std::is_same_v<T, GameObject>)
        {
            return go;
        }
        else
        {
            return go != nullptr ? go->GetComponent<T>() : nullptr;
        }
    }

    static std::shared_ptr<Resvault::Asset> LoadAny(Resvault::AssetType type, std::string_view path,
                                                    bool isFullPath);
    static void LoadAnyAsync(Resvault::AssetType type, std::string_view path,
                             std::function<void(std::shared_ptr<Resvault::Asset>)> callback, bool isFullPath);
    static std::shared_ptr<Resvault::SpriteAsset> GetSpriteAsset(std::string_view spriteName);
    static GameObject* SpawnObject(std::string_view path, bool isFullPath, Transform* parent, Vector3 pos,
                                   Quaternion rot);
    static GameObject* SpawnPoolObject(std::string_view path, bool isFullPath, Transform* parent, Vector3 pos,
                                       Quaternion rot, std::int32_t initialPoolSize);

    static inline std::unordered_map<std::string, std::string> _atlasdic;
    static inline int atlasRequestHandler_ = 0;
    static inline std::unordered_map<std::string, std::shared_ptr<Resvault::SpriteAsset>> _spritedic;
    static inline std::map<std::string, std::unordered_map<std::string, std::string>, std::less<>> searchRoot;
};
