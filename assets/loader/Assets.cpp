#include "assets/loader/Assets.h"

#include "engine/platform/LogConsole.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/text/FileRead.h"

#include "core/crypto/Digest.h"
#include "core/pools/SceneWorld.h"

#include "assets/loader/BundleFile.h"
#include "assets/loader/PublisherSignature.h"
#include "assets/loader/SafeNames.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

namespace Resvault
{

namespace
{

dm::engine::platform::LogConsole& Console()
{
    return dm::engine::platform::LogConsole::Global();
}

template <typename List, typename Item>
bool Contains(const List& list, const Item& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

std::string BeforeFirstDot(std::string_view text)
{
    const auto dot = text.find('.');
    return std::string(dot == std::string_view::npos ? text : text.substr(0, dot));
}

// The manifest's spelling of a CRC-32: eight lowercase hex digits.
std::string Crc32Text(std::span<const std::uint8_t> bytes)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08x", dm::core::Digest::Crc32(bytes));
    return text;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}

}  // namespace

void Assets::Log(std::string_view text)
{
    if (loggable)
    {
        Console().Log(std::string(TAG) + std::string(text));
    }
}

std::pair<std::string, std::string> Assets::GetSearchPath(const std::string& path)
{
    if (const auto it = assetToBundles_.find(path); it != assetToBundles_.end())
    {
        return {path, it->second};
    }
    if (!searchPaths)
    {
        return {path, ""};
    }
    for (const std::string& prefix : *searchPaths)
    {
        const std::string candidate = prefix + "/" + path;
        std::error_code ec;
        if (development && std::filesystem::exists(candidate, ec))
        {
            return {candidate, ""};
        }
        if (const auto it = assetToBundles_.find(candidate); it != assetToBundles_.end())
        {
            return {candidate, it->second};
        }
    }
    return {path, ""};
}

std::shared_ptr<AssetRequest> Assets::LoadAsset(const std::string& path, AssetType type)
{
    return LoadAsset(path, type, false);
}

std::shared_ptr<AssetRequest> Assets::LoadAssetAsync(const std::string& path, AssetType type)
{
    return LoadAsset(path, type, true);
}

std::shared_ptr<AssetRequest> Assets::LoadAsset(const std::string& path, AssetType type, bool async)
{
    const auto [resolved, bundleName] = GetSearchPath(path);
    if (const auto it = assetRequests_.find(resolved); it != assetRequests_.end())
    {
        std::shared_ptr<AssetRequest> request = it->second;
        if (!request->isDone() && !async)
        {
            request->LoadImmediate();
        }
        request->Retain();
        // A finished request goes round once more, so callbacks added after this call still run.
        if (!request->listed.loading)
        {
            request->listed.loading = true;
            loadingAssets_.push_back(request);
        }
        return request;
    }
    std::shared_ptr<AssetRequest> request;
    if (bundleName.empty())
    {
        request = std::make_shared<AssetRequest>();
    }
    else if (async)
    {
        request = std::make_shared<BundleAssetAsyncRequest>(bundleName);
    }
    else
    {
        request = std::make_shared<BundleAssetRequest>(bundleName);
    }
    Log("LoadAsset:" + resolved);
    request->name = resolved;
    request->url = resolved;
    request->assetType = type;
    assetRequests_[request->url] = request;
    request->listed.loading = true;
    loadingAssets_.push_back(request);
    request->Load();
    request->Retain();
    return request;
}

void Assets::UnloadAsset(const std::shared_ptr<AssetRequest>& request)
{
    if (request)
    {
        request->Release();
    }
}

std::shared_ptr<SceneAssetRequest> Assets::LoadSceneAsync(const std::string& path, bool additive)
{
    const auto [resolved, bundleName] = GetSearchPath(path);
    auto request = std::make_shared<SceneAssetAsyncRequest>(resolved, additive);
    request->assetBundleName = bundleName;
    Log("LoadSceneAsync:" + resolved);
    request->Load();
    request->Retain();
    request->name = path;
    loadingScenes_.push_back(request);
    if (additive)
    {
        if (runningScene_)
        {
            runningScene_->additives.push_back(request);
        }
    }
    else
    {
        if (runningScene_)
        {
            runningScene_->Release();
        }
        runningScene_ = request;
    }
    return request;
}

void Assets::UnloadScene(const std::shared_ptr<SceneAssetRequest>& request)
{
    if (request)
    {
        request->Release();
    }
}

std::shared_ptr<BundleRequest> Assets::LoadBundle(const std::string& name)
{
    return LoadBundle(name, false);
}

std::shared_ptr<BundleRequest> Assets::LoadBundleAsync(const std::string& name)
{
    return LoadBundle(name, true);
}

std::shared_ptr<BundleRequest> Assets::LoadBundle(const std::string& requested, bool async)
{
    if (requested.empty())
    {
        Log("bundle == null");
        return nullptr;
    }
    const std::string name = RemapVariantName(requested);
    if (const auto it = bundleRequests_.find(name); it != bundleRequests_.end())
    {
        std::shared_ptr<BundleRequest> request = it->second;
        request->Retain();
        if (!request->isDone() && !async)
        {
            request->LoadImmediate();
        }
        return request;
    }
    std::shared_ptr<BundleRequest> request;
    if (async)
    {
        request = std::make_shared<BundleAsyncRequest>();
    }
    else
    {
        request = std::make_shared<BundleRequest>();
    }
    request->name = name;
    bundleRequests_[name] = request;
    std::string refusal;
    if (!SafeNames::IsBundleName(name))
    {
        refusal = "bundle name \"" + name + "\" is not a plain file name";
    }
    else
    {
        refusal = MissingDownload(name);
    }
    if (!refusal.empty())
    {
        request->url = name;
        request->error(refusal);
        request->loadState(LoadState::Loaded);
        Console().LogError(refusal);
        request->Retain();
        return request;
    }
    request->url = (GetDataPath(name) / name).string();
    if (MAX_BUNDLES_PERFRAME >= 1 && async)
    {
        toloadBundles_.push_back(request);
        request->Retain();
        return request;
    }
    request->Load();
    loadingBundles_.push_back(request);
    Log("LoadBundle: " + request->url);
    request->Retain();
    return request;
}

void Assets::UnloadBundle(const std::shared_ptr<BundleRequest>& request)
{
    if (request)
    {
        request->Release();
    }
}

std::vector<std::string> Assets::GetChildren(const std::string& bundleName)
{
    const auto it = bundleToChildren_.find(bundleName);
    return it == bundleToChildren_.end() ? std::vector<std::string>{} : it->second;
}

bool Assets::ServedFromPackage(const std::string& bundleName)
{
    const BundleRef* current = currentVersions ? currentVersions->GetBundle(bundleName) : nullptr;
    const BundleRef* packaged = buildinVersions ? buildinVersions->GetBundle(bundleName) : nullptr;
    return current != nullptr && packaged != nullptr && packaged->Equals(*current);
}

std::filesystem::path Assets::GetDataPath(const std::string& bundleName)
{
    // A downloaded copy serves only a manifest that names other content than the package's: after an
    // update fell back to the package, an old download of the same name is not what it describes.
    std::error_code ec;
    if (!ServedFromPackage(bundleName) && !persistentPath.empty() &&
        std::filesystem::exists(persistentPath / bundleName, ec))
    {
        return persistentPath;
    }
    return basePath;
}

std::string Assets::MissingDownload(const std::string& bundleName)
{
    std::error_code ec;
    if (!currentVersions || ServedFromPackage(bundleName) ||
        (!persistentPath.empty() && std::filesystem::exists(persistentPath / bundleName, ec)))
    {
        return {};
    }
    const BundleRef* current = currentVersions->GetBundle(bundleName);
    if (current == nullptr)
    {
        return {};
    }
    // Never read it from the network here: a bundle arrives only through the checked downloader.
    return "bundle " + bundleName + " of content version " + currentVersions->ver +
           " is not downloaded yet; run the content update";
}

std::string Assets::RemapVariantName(const std::string& bundleName)
{
    const std::string base = BeforeFirstDot(bundleName);
    constexpr std::int32_t kNoRank = 2147483646;
    const std::string* chosen = nullptr;
    std::int32_t best = INT_MAX;
    for (const std::string& entry : activeVariants_)
    {
        if (BeforeFirstDot(entry) != base)
        {
            continue;
        }
        const auto first = entry.find('.');
        std::string variant;
        if (first != std::string::npos)
        {
            const auto second = entry.find('.', first + 1);
            variant =
                entry.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
        }
        const auto at = std::find(activeVariants_.begin(), activeVariants_.end(), variant);
        const std::int32_t rank =
            at == activeVariants_.end() ? kNoRank : static_cast<std::int32_t>(at - activeVariants_.begin());
        if (rank < best)
        {
            best = rank;
            chosen = &entry;
        }
    }
    if (chosen == nullptr)
    {
        return bundleName;
    }
    if (best == kNoRank)
    {
        Console().LogWarning(
            "Ambiguous asset bundle variant chosen because there was no matching active variant: " + *chosen);
    }
    return *chosen;
}

std::string Assets::GetAssetsPath(const std::string& path, const std::filesystem::path& dataPath)
{
    std::error_code ec;
    const std::filesystem::path downloaded = persistentPath / path;
    std::string out =
        std::filesystem::exists(downloaded, ec) ? downloaded.string() : (dataPath / path).string();
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

void Assets::ReloadVersions(const Versions& versions)
{
    activeVariants_.clear();
    assetToBundles_.clear();
    assetPaths_.clear();
    bundleToChildren_.clear();
    codeBundles_.clear();
    for (const BundleRef& bundle : versions.bundles)
    {
        std::vector<std::string> children;
        for (const std::int32_t child : bundle.children)
        {
            if (child >= 0 && static_cast<std::size_t>(child) < versions.bundles.size())
            {
                children.push_back(versions.bundles[static_cast<std::size_t>(child)].name);
            }
        }
        bundleToChildren_[bundle.name] = std::move(children);
    }
    for (const AssetRef& asset : versions.assets)
    {
        const std::string path = versions.AssetPath(asset);
        if (path.empty())
        {
            Console().LogError(std::string(TAG) + "asset " + asset.name + " names folder " +
                               std::to_string(asset.dir) + " that the manifest does not list");
            continue;
        }
        const bool inBundle =
            asset.bundle >= 0 && static_cast<std::size_t>(asset.bundle) < versions.bundles.size();
        const std::string bundle =
            inBundle ? versions.bundles[static_cast<std::size_t>(asset.bundle)].name : "";
        if (!assetToBundles_.contains(path))
        {
            assetPaths_.push_back(path);
        }
        assetToBundles_[path] = bundle;
        if (inBundle && IsCodeAsset(path))
        {
            codeBundles_.insert(bundle);
        }
    }
    activeVariants_.insert(activeVariants_.end(), versions.activeVariants.begin(),
                           versions.activeVariants.end());
}

namespace
{
constexpr std::size_t kMaxVersionsBytes = std::size_t{32} << 20;
}  // namespace

std::shared_ptr<Versions> Assets::LoadVersions(const std::filesystem::path& filename, bool outside)
{
    auto empty = std::make_shared<Versions>();
    std::error_code ec;
    if (!std::filesystem::exists(filename, ec))
    {
        return empty;
    }
    // Regular files only, and no larger than a manifest can be (the update's own limit).
    dm::engine::text::FileRead file = dm::engine::text::ReadFile(filename, kMaxVersionsBytes);
    if (!file)
    {
        Console().LogException("Versions: " + file.error, {});
        return empty;
    }
    ManifestError error;
    auto read = Versions::Deserialize(file.Take(), outside, error);
    if (!read)
    {
        Console().LogException("Versions: " + filename.string() + ": " + error.Describe(), {});
        return empty;
    }
    return std::make_shared<Versions>(std::move(*read));
}

bool Assets::IsCodeBundle(const std::string& bundleName)
{
    return codeBundles_.contains(bundleName);
}

std::string Assets::CheckBundle(const std::string& bundleName, std::span<const std::uint8_t> bytes,
                                bool& publisherSigned)
{
    publisherSigned = false;
    const bool code = IsCodeBundle(bundleName);
    const bool flaggedSigned =
        bytes.size() >= 8 &&
        std::equal(BundleFile::kMagic.begin(), BundleFile::kMagic.end(), bytes.begin()) &&
        (bytes[6] & BundleFile::kFlagSigned) != 0;
    if (flaggedSigned)
    {
        BundleError error;
        if (const auto file = BundleFile::Parse(bytes, bundleName, error); file && file->IsSigned())
        {
            publisherSigned =
                PublisherSignature::Verify(bytes.first(file->SignedLength()), file->Signature(bytes));
        }
    }
    // Every bundle is what the manifest says it is: a damaged file on disk is refused, not read, and the
    // next update check fetches it again.
    const BundleRef* entry = currentVersions ? currentVersions->GetBundle(bundleName) : nullptr;
    if (entry != nullptr && SafeNames::IsCrcText(entry->crc))
    {
        const std::string crc = Crc32Text(bytes);
        if (static_cast<std::int64_t>(bytes.size()) != entry->len || !EqualsIgnoreCase(crc, entry->crc))
        {
            return bundleName + ": damaged (" + std::to_string(bytes.size()) + " bytes, CRC-32 " + crc +
                   "; the manifest of version " + currentVersions->ver + " says " +
                   std::to_string(entry->len) + " bytes, " + entry->crc + ")";
        }
    }
    if (!code)
    {
        return {};
    }
    if (!publisherSigned)
    {
        return bundleName + ": code bundle without a valid publisher signature";
    }
    if (entry != nullptr && SafeNames::IsSha256Text(entry->hash))
    {
        const std::string actual = dm::core::Digest::Hex(dm::core::Digest::Sha256(bytes));
        if (!EqualsIgnoreCase(actual, entry->hash))
        {
            return bundleName + ": SHA-256 " + actual + " differs from the manifest's " + entry->hash;
        }
    }
    return {};
}

void Assets::Initialize(std::function<void(const std::string& error)> completed)
{
    if (!initialized_)
    {
        initialized_ = true;
        if (dm::engine::scene::World* world = Quillmere::Core::SceneWorld::TryGet())
        {
            dm::engine::scene::GameObject& go = world->CreateGameObject({.name = "Assets"});
            go.AddComponent<AssetsComponent>();
            world->DontDestroyOnLoad(go);
        }
    }
    std::error_code ec;
    if (!persistentPath.empty() && !std::filesystem::exists(persistentPath, ec))
    {
        std::filesystem::create_directories(persistentPath, ec);
        if (ec)
        {
            if (completed)
            {
                completed(persistentPath.string() + ": cannot make the bundle folder: " + ec.message());
            }
            return;
        }
    }
    if (!versionInitializer)
    {
        if (completed)
        {
            completed("no manifest source is set up");
        }
        return;
    }
    versionInitializer(std::move(completed));
}

void Assets::Pause()
{
    for (auto& d : downloaders_)
    {
        d->Pause();
    }
}

void Assets::UnPause()
{
    for (auto& d : downloaders_)
    {
        d->UnPause();
    }
}

void Assets::OnReachablityChanged(dm::engine::platform::Reachability reachability)
{
    Pause();
    if (reachability != dm::engine::platform::Reachability::NotReachable)
    {
        UnPause();  // running files start again from where their temporary files end
    }
}

std::vector<std::string> Assets::GetAllAssetPaths()
{
    return assetPaths_;
}

std::string Assets::DumpAssets()
{
    std::string out;
    if (runningScene_)
    {
        out += "Scene:" + runningScene_->name + "\n";
        out += "Additive:" + std::to_string(runningScene_->additives.size()) + "\n";
        for (const auto& additive : runningScene_->additives)
        {
            if (additive->refCount > 0)
            {
                out += "\t" + additive->name + "\n";
            }
        }
    }
    out += "Asset:" + std::to_string(assetRequests_.size()) + "\n";
    for (const auto& [path, request] : assetRequests_)
    {
        out += "\t" + path + "\n";
    }
    out += "Bundle:" + std::to_string(bundleRequests_.size()) + "\n";
    for (const auto& [name, request] : bundleRequests_)
    {
        out += "\t" + name + "\n";
    }
    return out;
}

void Assets::AddDownloader(std::shared_ptr<IDownloaderTask> downloader)
{
    if (downloader)
    {
        downloaders_.push_back(std::move(downloader));
    }
}

void Assets::Update()
{
    UpdateDownloaders();
    UpdateAssets();
    UpdateBundles();
}

void Assets::UpdateDownloaders()
{
    for (std::size_t i = 0; i < downloaders_.size();)
    {
        auto downloader = downloaders_[i];  // Update may add downloaders
        downloader->Update();
        if (downloader->IsDone())
        {
            Log("RemoveDownloader:" + std::to_string(i));
            downloaders_.erase(downloaders_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
}

void Assets::UpdateAssets()
{
    // Finished requests leave their slot empty and the lists close up once per pass, so a frame with
    // many finished requests costs as much as it has requests, not its square.
    for (std::size_t i = 0; i < loadingAssets_.size(); ++i)
    {
        auto request = loadingAssets_[i];
        if (!request || request->Update())
        {
            continue;
        }
        if (request->error().empty())
        {
            if (onAssetLoaded)
            {
                onAssetLoaded(request->url);
            }
            if (!request->listed.loaded)
            {
                request->listed.loaded = true;
                loadedAssets_.push_back(request);
            }
        }
        else
        {
            request->Release();
            Console().LogError("加载失败：" + request->url + "(" + request->error() + ")");
            if (request->IsUnused() && !request->listed.unused)
            {
                request->listed.unused = true;
                unusedAssets_.push_back(request);
            }
        }
        request->listed.loading = false;
        loadingAssets_[i].reset();
    }
    std::erase(loadingAssets_, nullptr);
    if (updateUnusedAssetsNow || updateUnusedAssetsImmediate)
    {
        for (auto& request : loadedAssets_)
        {
            request->UpdateRequires();
            if (request->IsUnused() && !request->listed.unused)
            {
                request->listed.unused = true;
                request->listed.loaded = false;
                unusedAssets_.push_back(request);
            }
        }
        std::erase_if(loadedAssets_, [](const auto& r) { return !r->listed.loaded; });
        updateUnusedAssetsNow = false;
    }
    bool relist = false;
    for (auto& request : unusedAssets_)
    {
        if (onAssetUnloaded)
        {
            onAssetUnloaded(request->url);
        }
        if (const auto it = assetRequests_.find(request->url);
            it != assetRequests_.end() && it->second == request)
        {
            assetRequests_.erase(it);
        }
        relist = relist || request->listed.loading || request->listed.loaded;
        request->listed = {};
        request->Unload();
        Log("UnloadAsset:" + request->url);
    }
    if (relist)
    {
        std::erase_if(loadingAssets_, [](const auto& r) { return r && !r->listed.loading; });
        std::erase_if(loadedAssets_, [](const auto& r) { return !r->listed.loaded; });
    }
    unusedAssets_.clear();

    for (std::size_t i = 0; i < loadingScenes_.size();)
    {
        auto request = loadingScenes_[i];
        if (request->Update())
        {
            ++i;
            continue;
        }
        loadingScenes_.erase(loadingScenes_.begin() + static_cast<std::ptrdiff_t>(i));
        if (request->error().empty())
        {
            sceneRequests_.push_back(request);
            if (onAssetLoaded)
            {
                onAssetLoaded(request->url);
            }
        }
        else
        {
            Console().LogError("加载失败：" + request->url + "(" + request->error() + ")");
            request->Release();
        }
    }
    for (std::size_t i = 0; i < sceneRequests_.size();)
    {
        auto request = sceneRequests_[i];
        if (!request->IsUnused())
        {
            ++i;
            continue;
        }
        sceneRequests_.erase(sceneRequests_.begin() + static_cast<std::ptrdiff_t>(i));
        Log("UnloadScene:" + request->url);
        if (onAssetUnloaded)
        {
            onAssetUnloaded(request->url);
        }
        request->Unload();
        if (runningScene_ == request)
        {
            runningScene_.reset();
        }
        RemoveUnusedAssets();
    }
}

void Assets::UpdateBundles()
{
    if (MAX_BUNDLES_PERFRAME > 0 && !toloadBundles_.empty() &&
        loadingBundles_.size() < static_cast<std::size_t>(MAX_BUNDLES_PERFRAME))
    {
        for (std::size_t i = 0; i < std::min(static_cast<std::size_t>(MAX_BUNDLES_PERFRAME) -
                                                 std::min(loadingBundles_.size(),
                                                          static_cast<std::size_t>(MAX_BUNDLES_PERFRAME)),
                                             toloadBundles_.size());)
        {
            auto request = toloadBundles_[i];
            if (request->loadState() == LoadState::Init)
            {
                request->Load();
                loadingBundles_.push_back(request);
                toloadBundles_.erase(toloadBundles_.begin() + static_cast<std::ptrdiff_t>(i));
                Log("Remove " + request->url + " from to load bundles by init state.");
            }
            else if (request->loadState() == LoadState::Loaded)
            {
                toloadBundles_.erase(toloadBundles_.begin() + static_cast<std::ptrdiff_t>(i));
                Log("Remove " + request->url + " from to load bundles by loaded state.");
            }
            else
            {
                ++i;
            }
        }
    }
    for (std::size_t i = 0; i < loadingBundles_.size();)
    {
        if (loadingBundles_[i]->Update())
        {
            ++i;
            continue;
        }
        loadingBundles_.erase(loadingBundles_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (const auto& [name, request] : bundleRequests_)
    {
        if (request->isDone() && request->IsUnused() && !Contains(unusedBundles_, request))
        {
            unusedBundles_.push_back(request);
        }
    }
    for (auto& request : unusedBundles_)
    {
        request->Unload();
        Log("UnloadBundle:" + request->url);
        std::erase(toloadBundles_, request);
        std::erase(loadingBundles_, request);
        if (const auto it = bundleRequests_.find(request->name);
            it != bundleRequests_.end() && it->second == request)
        {
            bundleRequests_.erase(it);
        }
    }
    unusedBundles_.clear();
}

std::shared_ptr<BundleRequest> Assets::FindBundleRequest(const std::string& name)
{
    const auto it = bundleRequests_.find(name);
    return it == bundleRequests_.end() ? nullptr : it->second;
}

std::shared_ptr<AssetRequest> Assets::FindAssetRequest(const std::string& path)
{
    const auto it = assetRequests_.find(path);
    return it == assetRequests_.end() ? nullptr : it->second;
}

void Assets::Reset()
{
    assetRequests_.clear();
    loadingAssets_.clear();
    loadedAssets_.clear();
    unusedAssets_.clear();
    sceneRequests_.clear();
    loadingScenes_.clear();
    runningScene_.reset();
    bundleRequests_.clear();
    loadingBundles_.clear();
    toloadBundles_.clear();
    unusedBundles_.clear();
    activeVariants_.clear();
    assetToBundles_.clear();
    assetPaths_.clear();
    bundleToChildren_.clear();
    codeBundles_.clear();
    downloaders_.clear();
    initialized_ = false;
    basePath.clear();
    persistentPath.clear();
    platform.clear();
    searchPaths.reset();
    patches4Init.reset();
    development = false;
    assetLoader = nullptr;
    versionsLoader = nullptr;
    onAssetLoaded = nullptr;
    onAssetUnloaded = nullptr;
    updateUnusedAssetsImmediate = false;
    updateUnusedAssetsNow = false;
    loggable = false;
    MAX_BUNDLES_PERFRAME = 10;
    builtinScenes.clear();
    verifyBy = VerifyBy::CRC;
    updateAll = false;
    downloadURL.clear();
    buildinVersions.reset();
    currentVersions.reset();
    versionInitializer = nullptr;
}

}  // namespace Resvault
