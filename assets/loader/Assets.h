#pragma once

#include "engine/platform/DeviceInfo.h"
#include "engine/scene/Component.h"

#include "assets/loader/AssetRequest.h"
#include "assets/loader/Versions.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Resvault
{

/// What the loader ticks in its downloaders list: a content downloader, seen from below.
class IDownloaderTask
{
public:
    virtual ~IDownloaderTask() = default;
    virtual void Update() = 0;
    virtual bool IsDone() const = 0;
    virtual void Pause() = 0;
    virtual void UnPause() = 0;
};

/// The one asset-bundle loader: finds which bundle of the current manifest holds a project path,
/// loads the bundle with its dependencies and the asset from it, caches every request by path and
/// counts references; what nobody holds is unloaded, a bundle together with everything loaded from it.
/// All state is class-level; `Update` is the per-frame work (the scene object "Assets" runs it).
/// Bundles are read only from the package and the downloaded folder, never from the network.
/// Main thread only.
class Assets
{
public:
    Assets() = delete;

    static constexpr std::string_view Bundles = "Bundles";
    static constexpr std::string_view VersionsName = "Versions.bundle";
    static constexpr std::string_view KVersions = "version";
    static constexpr std::string_view TAG = "[Assets]";
    /// Assets under this folder are code: their bundles must carry a publisher signature.
    static constexpr std::string_view kCodeFolder = "Assets/HotfixRes/TextAsset/Dll/";

    // Configuration (start-up sets several; Initialize fills the path defaults).
    static inline std::filesystem::path basePath;        ///< packaged bundles (read-only)
    static inline std::filesystem::path persistentPath;  ///< downloaded bundles
    static inline std::string platform;
    static inline std::optional<std::vector<std::string>> searchPaths;
    static inline std::optional<std::vector<std::string>> patches4Init;
    static inline bool development = false;
    static inline std::function<std::shared_ptr<Asset>(const std::string& path, AssetType type)> assetLoader;
    static inline std::function<Versions()> versionsLoader;
    static inline std::function<void(const std::string&)> onAssetLoaded;
    static inline std::function<void(const std::string&)> onAssetUnloaded;
    static inline bool updateUnusedAssetsImmediate = false;
    static inline bool updateUnusedAssetsNow = false;
    static inline bool loggable = false;
    static inline std::int32_t MAX_BUNDLES_PERFRAME = 10;
    /// Scenes that are not in a bundle, by scene name: their JSON files.
    static inline std::map<std::string, std::filesystem::path, std::less<>> builtinScenes;

    // Update settings and the two manifests (the content update fills them).
    static inline VerifyBy verifyBy = VerifyBy::CRC;
    static inline bool updateAll = false;
    static inline std::string downloadURL;
    static inline std::shared_ptr<Versions> buildinVersions;
    static inline std::shared_ptr<Versions> currentVersions;
    /// Puts the manifests in place and reports (empty error text on success); the content update sets it.
    static inline std::function<void(std::function<void(const std::string& error)>)> versionInitializer;

    // Loading and unloading. Each load adds one reference for the caller.
    static std::shared_ptr<AssetRequest> LoadAsset(const std::string& path, AssetType type);
    static std::shared_ptr<AssetRequest> LoadAssetAsync(const std::string& path, AssetType type);
    static void UnloadAsset(const std::shared_ptr<AssetRequest>& request);
    static std::shared_ptr<SceneAssetRequest> LoadSceneAsync(const std::string& path, bool additive);
    static void UnloadScene(const std::shared_ptr<SceneAssetRequest>& request);
    /// Null for an empty name.
    static std::shared_ptr<BundleRequest> LoadBundle(const std::string& name);
    static std::shared_ptr<BundleRequest> LoadBundleAsync(const std::string& name);
    static void UnloadBundle(const std::shared_ptr<BundleRequest>& request);
    static std::vector<std::string> GetChildren(const std::string& bundleName);
    static void RemoveUnusedAssets() { updateUnusedAssetsNow = true; }

    // Set-up and housekeeping.
    /// Fills the path defaults, makes the downloaded folder, then has the manifests put in place;
    /// `completed` gets an empty text on success, else the reason. It is always called.
    static void Initialize(std::function<void(const std::string& error)> completed);
    static void Pause();
    static void UnPause();
    static void OnReachablityChanged(dm::engine::platform::Reachability reachability);
    static void ApplicationOnLowMemory() { RemoveUnusedAssets(); }
    static std::vector<std::string> GetAllAssetPaths();
    static std::string DumpAssets();
    /// The folder a bundle is read from: the package when the current manifest names the packaged copy,
    /// else the downloaded copy when there is one, else the package.
    static std::filesystem::path GetDataPath(const std::string& bundleName);
    /// Whether the current manifest's entry of the bundle is the packaged manifest's own.
    static bool ServedFromPackage(const std::string& bundleName);
    /// Why a bundle cannot be read yet: the current manifest has a copy that is neither downloaded
    /// nor the packaged one. Empty when it can be read.
    static std::string MissingDownload(const std::string& bundleName);
    /// The resolved path and the name of the bundle holding it ("" when none).
    static std::pair<std::string, std::string> GetSearchPath(const std::string& path);
    static std::string RemapVariantName(const std::string& bundleName);
    static std::string GetAssetsPath(const std::string& path, const std::filesystem::path& dataPath);
    /// Rebuilds the path and dependency tables from a manifest.
    static void ReloadVersions(const Versions& versions);
    /// The manifest in a file; an empty one when it is missing or does not read (logged).
    static std::shared_ptr<Versions> LoadVersions(const std::filesystem::path& filename, bool outside);
    static void Log(std::string_view text);

    /// Whether the current manifest puts an asset of the code folder into the bundle.
    static bool IsCodeBundle(const std::string& bundleName);
    static bool IsCodeAsset(std::string_view path) { return path.starts_with(kCodeFolder); }
    /// Checks bundle bytes before they are opened: they must have the length and CRC-32 the current
    /// manifest gives, and a code bundle must carry a valid publisher signature and, when the manifest
    /// gives a SHA-256, match it. Empty when accepted, else the reason.
    static std::string CheckBundle(const std::string& bundleName, std::span<const std::uint8_t> bytes,
                                   bool& publisherSigned);

    // Per-frame work.
    static void AddDownloader(std::shared_ptr<IDownloaderTask> downloader);
    static const std::vector<std::shared_ptr<IDownloaderTask>>& Downloaders() { return downloaders_; }
    /// UpdateDownloaders, UpdateAssets, UpdateBundles.
    static void Update();

    /// Forgets every request, manifest, downloader and setting (tests and a full restart).
    static void Reset();

    // Read-only views for reports and tests.
    static std::size_t CachedAssetCount() { return assetRequests_.size(); }
    static std::size_t BundleRequestCount() { return bundleRequests_.size(); }
    static std::size_t LoadingBundleCount() { return loadingBundles_.size(); }
    static std::size_t QueuedBundleCount() { return toloadBundles_.size(); }
    static std::shared_ptr<BundleRequest> FindBundleRequest(const std::string& name);
    static std::shared_ptr<AssetRequest> FindAssetRequest(const std::string& path);

private:
    static std::shared_ptr<AssetRequest> LoadAsset(const std::string& path, AssetType type, bool async);
    static std::shared_ptr<BundleRequest> LoadBundle(const std::string& name, bool async);
    static void UpdateDownloaders();
    static void UpdateAssets();
    static void UpdateBundles();

    static inline std::map<std::string, std::shared_ptr<AssetRequest>, std::less<>> assetRequests_;
    static inline std::vector<std::shared_ptr<AssetRequest>> loadingAssets_;
    static inline std::vector<std::shared_ptr<AssetRequest>> loadedAssets_;
    static inline std::vector<std::shared_ptr<AssetRequest>> unusedAssets_;
    static inline std::vector<std::shared_ptr<SceneAssetRequest>> sceneRequests_;
    static inline std::vector<std::shared_ptr<SceneAssetRequest>> loadingScenes_;
    static inline std::shared_ptr<SceneAssetRequest> runningScene_;
    static inline std::map<std::string, std::shared_ptr<BundleRequest>, std::less<>> bundleRequests_;
    static inline std::vector<std::shared_ptr<BundleRequest>> loadingBundles_;
    static inline std::vector<std::shared_ptr<BundleRequest>> toloadBundles_;
    static inline std::vector<std::shared_ptr<BundleRequest>> unusedBundles_;
    static inline std::vector<std::string> activeVariants_;
    static inline std::map<std::string, std::string, std::less<>> assetToBundles_;
    static inline std::vector<std::string> assetPaths_;  // manifest order, each path once
    static inline std::map<std::string, std::vector<std::string>, std::less<>> bundleToChildren_;
    static inline std::set<std::string, std::less<>> codeBundles_;
    static inline std::vector<std::shared_ptr<IDownloaderTask>> downloaders_;
    static inline bool initialized_ = false;
};

/// The scene component that runs the loader's per-frame work.
class AssetsComponent : public dm::engine::scene::Component
{
public:
    void Update() override { Assets::Update(); }
};

}  // namespace Resvault
