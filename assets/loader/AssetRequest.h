#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

#include "assets/loader/AssetBundle.h"
#include "assets/loader/AssetObjects.h"
#include "assets/loader/AssetType.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Resvault
{

enum class LoadState : std::uint8_t
{
    Init = 0,
    Loading = 1,
    Loaded = 2,
    Unload = 3,
};

/// The reference-counted root of every request. Main thread only.
class Reference
{
public:
    virtual ~Reference() = default;

    /// The key the loader files it under (asset path, bundle name or scene path).
    std::string name;
    std::int32_t refCount = 0;

    virtual void Retain();
    /// A count driven below zero is logged ("Release: <name> refCount < 0") and left as it is.
    virtual void Release();
    bool IsUnused() const { return refCount <= 0; }

    /// Hands the caller's reference to a holder list that keeps the request alive while any object of
    /// it lives.
    void Require(dm::engine::scene::Object& holder);
    void Dequire(dm::engine::scene::Object& holder);
    /// Drops destroyed holders from the front; an emptied list gives its reference back.
    void UpdateRequires();

private:
    std::optional<std::vector<dm::engine::scene::Ref<dm::engine::scene::Object>>> _requires;
};

/// A load: asked once, advanced once a frame by the loader until done. A failure is carried in `error`,
/// never thrown. Completion callbacks run once per completion and are then forgotten.
class AssetRequest : public Reference, public std::enable_shared_from_this<AssetRequest>
{
public:
    using Callback = std::function<void(AssetRequest&)>;

    AssetType assetType = AssetType::Any;
    /// The asset path, or the bundle file for bundle requests.
    std::string url;
    /// The loaded asset; null until done or on failure.
    std::shared_ptr<Asset> asset;
    /// Callbacks run at completion, in the order added.
    std::vector<Callback> completed;

    LoadState loadState() const { return _loadState; }
    /// A change to Loaded runs Complete.
    void loadState(LoadState value);
    bool isDone() const { return _loadState == LoadState::Loaded || _loadState == LoadState::Unload; }
    virtual float progress() const { return 1.0f; }
    const std::string& error() const { return _error; }
    void error(std::string value) { _error = std::move(value); }

    /// The loaded asset when it is a T (and not destroyed), else null.
    template <typename T>
    std::shared_ptr<T> Get() const
    {
        auto typed = std::dynamic_pointer_cast<T>(asset);
        return typed && !typed->IsDestroyed() ? typed : nullptr;
    }

    virtual void Load();
    virtual void Unload();
    /// True while still working; once done runs Complete and answers false.
    virtual bool Update();
    virtual void LoadImmediate() {}
    /// Runs and forgets the callbacks; one that throws is logged and the rest still run.
    void Complete();
    /// For frame-stepped waits: true while the request is not done.
    bool MoveNext() const { return !isDone(); }

    /// Which of the loader's lists hold the request (kept by the loader, so a frame never searches them).
    struct Listed
    {
        bool loading = false;
        bool loaded = false;
        bool unused = false;
    };
    Listed listed;

private:
    LoadState _loadState = LoadState::Init;
    std::string _error;
};

/// A bundle file, read at once.
class BundleRequest : public AssetRequest
{
public:
    std::shared_ptr<AssetBundle> assetBundle;
    void Load() override;
    void Unload() override;

protected:
    /// Takes the file's bytes: checks a code bundle, opens the bundle, sets `assetBundle` or `error`.
    void Open(std::vector<std::uint8_t> bytes);
};

/// A bundle file read in slices over several frames.
class BundleAsyncRequest : public BundleRequest
{
public:
    void Load() override;
    bool Update() override;
    float progress() const override;
    void LoadImmediate() override;
    void Unload() override;

private:
    std::unique_ptr<AsyncFileRead> _request;
    bool _started = false;
};

/// An asset of a bundle, loaded at once.
class BundleAssetRequest : public AssetRequest
{
public:
    explicit BundleAssetRequest(std::string bundleName) : assetBundleName(std::move(bundleName)) {}

    std::string assetBundleName;
    std::shared_ptr<BundleRequest> bundle;
    std::vector<std::shared_ptr<BundleRequest>> children;

    void Load() override;
    void Unload() override;

protected:
    /// The asset out of the loaded bundle, or the bundle's error.
    void TakeAsset();
};

/// An asset of a bundle: waits for the bundle and its dependencies, then loads the asset a frame later.
class BundleAssetAsyncRequest : public BundleAssetRequest
{
public:
    using BundleAssetRequest::BundleAssetRequest;

    void Load() override;
    bool Update() override;
    float progress() const override;
    void LoadImmediate() override;
    void Unload() override;

private:
    bool _assetLoadStarted = false;
};

/// A scene, from a bundle or from the built-in scenes.
class SceneAssetRequest : public AssetRequest
{
public:
    SceneAssetRequest(std::string path, bool additive);

    bool additive = false;
    std::string sceneName;
    std::string assetBundleName;
    std::vector<std::shared_ptr<SceneAssetRequest>> additives;
    std::shared_ptr<BundleRequest> bundle;
    std::vector<std::shared_ptr<BundleRequest>> children;
    /// The world's handle of the loaded scene; 0 before it loads.
    int sceneHandle = 0;

    void Load() override;
    void Unload() override;

protected:
    /// Builds the scene into the bound world; false with `error` set.
    bool BuildScene();
};

class SceneAssetAsyncRequest : public SceneAssetRequest
{
public:
    using SceneAssetRequest::SceneAssetRequest;

    void Load() override;
    bool Update() override;
    float progress() const override;
    void Unload() override;

private:
    enum class SceneLoad : std::uint8_t
    {
        None,
        Started,
        Done,
    };
    SceneLoad _sceneLoad = SceneLoad::None;
};

}  // namespace Resvault
