/*
 * Carries load requests for bundles, for assets inside them and for scenes from start to finish.
 * The plain requests do their work inside one Load call, while the async ones only start there and
 * advance through repeated Update calls. Moving to Loaded runs the completion callbacks, and a
 * failure also ends in Loaded, with the error text set first so callbacks can read it. Requests
 * backed by a bundle hold references on it and on its dependencies from Load until Unload, and
 * they read nothing from the bundle until those have finished.
 */
#include "assets/loader/AssetRequest.h"

#include "engine/platform/LogConsole.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/text/FileRead.h"
#include "engine/text/SafeJson.h"

#include "core/pools/SceneWorld.h"

#include "assets/loader/Assets.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <sstream>

namespace Resvault
{

namespace
{

dm::engine::platform::LogConsole& Console()
{
    return dm::engine::platform::LogConsole::Global();
}

std::string FileName(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Only dots after the last slash count, and only the last one is cut: "maps.v2/Town.east.json"
// gives "Town.east". A name without a dot comes back whole.
std::string Stem(const std::string& path)
{
    std::string file = FileName(path);
    const auto dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

// Clearing the list afterwards means a second call gives nothing back twice.
void ReleaseAll(std::vector<std::shared_ptr<BundleRequest>>& requests)
{
    for (auto& r : requests)
    {
        if (r)
        {
            r->Release();
        }
    }
    requests.clear();
}

// The first unfinished or failed request of a bundle and its dependencies: null when all are loaded.
const BundleRequest* Pending(const std::shared_ptr<BundleRequest>& bundle,
                             const std::vector<std::shared_ptr<BundleRequest>>& children, bool& failed)
{
    failed = false;
    // The bundle is examined before its dependencies, so its own failure is reported at once even
    // while they are still loading. Among dependencies the first one not finished or failed
    // decides, so a failure further down the list shows only once those before it are done.
    if (!bundle->isDone())
    {
        return bundle.get();
    }
    if (!bundle->error().empty())
    {
        failed = true;
        return bundle.get();
    }
    for (const auto& child : children)
    {
        if (!child->isDone())
        {
            return child.get();
        }
        if (!child->error().empty())
        {
            failed = true;
            return child.get();
        }
    }
    return nullptr;
}

// Asks for a bundle and each of its dependencies, counting one reference on each.
void LoadBundles(const std::string& name, bool async, std::shared_ptr<BundleRequest>& bundle,
                 std::vector<std::shared_ptr<BundleRequest>>& children)
{
    bundle = async ? Assets::LoadBundleAsync(name) : Assets::LoadBundle(name);
    // Without a bundle request there is nothing to depend on, so no dependency is asked for; Await
    // turns the null into an error.
    if (!bundle)
    {
        return;
    }
    for (const std::string& child : Assets::GetChildren(name))
    {
        // A dependency that yields no request is left out, so the list holds no nulls and Pending
        // can dereference its entries unchecked.
        if (auto request = async ? Assets::LoadBundleAsync(child) : Assets::LoadBundle(child))
        {
            children.push_back(std::move(request));
        }
    }
}

enum class Bundles : std::uint8_t
{
    Waiting,
    Failed,  ///< the request now carries the error and is done
    Ready,
};

// Where a request's bundles stand; a failure is copied into the request, which then finishes.
Bundles Await(AssetRequest& request, const std::shared_ptr<BundleRequest>& bundle,
              const std::vector<std::shared_ptr<BundleRequest>>& children)
{
    if (!bundle)
    {
        request.error("bundle == null");
        request.loadState(LoadState::Loaded);
        return Bundles::Failed;
    }
    bool failed = false;
    const BundleRequest* waiting = Pending(bundle, children, failed);
    if (waiting == nullptr)
    {
        return Bundles::Ready;
    }
    if (!failed)
    {
        return Bundles::Waiting;
    }
    // The error goes in before the state changes, because setting Loaded runs the callbacks
    // straight away.
    request.error(waiting->error());
    request.loadState(LoadState::Loaded);
    return Bundles::Failed;
}

// Averages the bundle and its dependencies and scales the result to the first 0.3 of the request.
// With the bundle at 1.0 and two dependencies at 0.5 and 0.0, that is 0.3 * 1.5 / 3 = 0.15. The +
// 1 counts the bundle itself and keeps the divisor above zero. The caller must have checked that
// the bundle is not null.
float BundlesProgress(const std::shared_ptr<BundleRequest>& bundle,
                      const std::vector<std::shared_ptr<BundleRequest>>& children)
{
    float sum = bundle->progress();
    for (const auto& child : children)
    {
        sum += child->progress();
    }
    return 0.3f * sum / static_cast<float>(children.size() + 1);
}

}  // namespace

void Reference::Retain()
{
    ++refCount;
}

// Only lowers the count; nothing is unloaded here, even when it reaches zero.
void Reference::Release()
{
    // Clamped: a count below zero would make a later Retain look unused while it is held.
    if (refCount <= 0)
    {
        Console().LogError("Release: " + name + " refCount < 0");
        refCount = 0;
        return;
    }
    --refCount;
}

// Hands the caller's reference over to a list of holders that together own a single reference. The
// first call with a count of 1 goes to 0 and back to 1 as the list is created; after another
// Retain makes it 2, the next holder brings it down to 1 again. A call therefore uses up one
// reference whenever the count is at least 1, so pair it with a Retain of its own.
void Reference::Require(dm::engine::scene::Object& holder)
{
    if (refCount >= 1)
    {
        Release();
    }
    if (!_requires)
    {
        _requires.emplace();
        Retain();
    }
    _requires->emplace_back(&holder);
}

// Removes each entry for this holder, duplicates included. The list's shared reference stays
// counted even if the list is now empty; UpdateRequires gives it back.
void Reference::Dequire(dm::engine::scene::Object& holder)
{
    if (_requires)
    {
        std::erase_if(*_requires, [&](const auto& ref) { return ref.Get() == &holder; });
    }
}

void Reference::UpdateRequires()
{
    if (!_requires)
    {
        return;
    }
    // Only the front is checked, so a destroyed holder behind a living one stays listed until it
    // reaches the front. That does not change the count, since the living holder keeps the shared
    // reference anyway.
    while (!_requires->empty() && _requires->front().IsDestroyed())
    {
        _requires->erase(_requires->begin());
    }
    if (_requires->empty())
    {
        // The list goes away together with its reference, so a later Require starts a new list and
        // retains again.
        _requires.reset();
        Release();
    }
}

void AssetRequest::loadState(LoadState value)
{
    // Setting the same state again does nothing, so repeating Loaded does not run Complete a
    // second time.
    if (value == _loadState)
    {
        return;
    }
    _loadState = value;
    if (value == LoadState::Loaded)
    {
        Complete();
    }
}

void AssetRequest::Complete()
{
    // The callbacks are moved out before running, so one that adds another callback does not
    // change the list being walked. The newcomer waits in the emptied member for the next
    // Complete.
    auto callbacks = std::move(completed);
    completed.clear();
    for (auto& callback : callbacks)
    {
        if (!callback)
        {
            continue;
        }
        // An exception is logged and swallowed here so that the remaining callbacks still run.
        try
        {
            callback(*this);
        }
        catch (const std::exception& e)
        {
            Console().LogException(e.what(), url);
        }
        catch (...)
        {
            Console().LogException("unknown exception in a completion callback", url);
        }
    }
}

// Returns true while the request still needs updating. On a finished request it runs callbacks
// that were added after completion, which would otherwise never be called by the state change.
bool AssetRequest::Update()
{
    if (isDone())
    {
        Complete();
        return false;
    }
    return true;
}

void AssetRequest::Load()
{
    // The base request has just one source, the development loader; outside development mode it
    // ends in an error unless an asset is already set.
    if (Assets::development && Assets::assetLoader)
    {
        asset = Assets::assetLoader(url, assetType);
    }
    if (!asset)
    {
        error("error! file not exist:" + url);
    }
    loadState(LoadState::Loaded);
}

void AssetRequest::Unload()
{
    // In development mode the asset is only let go, not destroyed.
    if (asset && !asset->IsDestroyed() && !Assets::development)
    {
        // Templates are scene objects; only other assets go back to the engine.
        if (asset->Type() != AssetType::GameObject && asset->Type() != AssetType::Panel)
        {
            asset->Destroy();
        }
    }
    asset.reset();
    loadState(LoadState::Unload);
}

// Checks the bytes before parsing them; a non-empty reason from the check means no bundle is
// built. The signature result is stored on the bundle because TakeAsset consults it later, when
// code is asked for.
void BundleRequest::Open(std::vector<std::uint8_t> bytes)
{
    bool publisherSigned = false;
    std::string why = Assets::CheckBundle(name, bytes, publisherSigned);
    if (why.empty())
    {
        assetBundle = AssetBundle::FromBytes(std::move(bytes), name, why);
    }
    if (!assetBundle)
    {
        error(why.empty() ? url + " LoadFromFile failed." : why);
    }
    else if (publisherSigned)
    {
        assetBundle->publisherSigned = true;
    }
}

void BundleRequest::Load()
{
    AsyncFileRead read(url);
    // Blocks the caller until the whole read has finished.
    while (!read.Step())
    {
    }
    if (!read.Error().empty())
    {
        error(read.Error());
    }
    else
    {
        Open(read.Take());
    }
    loadState(LoadState::Loaded);
}

void BundleRequest::Unload()
{
    // With no open bundle this leaves the state untouched, which is why the async version sets it
    // itself.
    if (assetBundle)
    {
        assetBundle->Unload(true);
        assetBundle.reset();
        asset.reset();
        loadState(LoadState::Unload);
    }
}

void BundleAsyncRequest::Load()
{
    // LoadImmediate calls Load without knowing whether a read is under way; this guard keeps it
    // from starting over.
    if (_started)
    {
        return;
    }
    _started = true;
    _request = std::make_unique<AsyncFileRead>(url);
    loadState(LoadState::Loading);
}

bool BundleAsyncRequest::Update()
{
    if (!AssetRequest::Update())
    {
        return false;
    }
    if (loadState() != LoadState::Loading || !_request)
    {
        return true;
    }
    // One step of the read per Update; opening the bundle happens in the same call as the last
    // step.
    if (!_request->Step())
    {
        return true;
    }
    if (!_request->Error().empty())
    {
        error("unable to load assetBundle:" + url + ": " + _request->Error());
    }
    else
    {
        Open(_request->Take());
    }
    // The reader is freed before the state change, so it is already gone when callbacks run.
    _request.reset();
    loadState(LoadState::Loaded);
    return false;
}

float BundleAsyncRequest::progress() const
{
    if (isDone())
    {
        return 1.0f;
    }
    if (loadState() == LoadState::Init)
    {
        return 0.0f;
    }
    return _request ? _request->Progress() : 1.0f;
}

void BundleAsyncRequest::LoadImmediate()
{
    if (isDone())
    {
        return;
    }
    Load();
    if (_request)
    {
        while (!_request->Step())
        {
        }
        // Update steps the finished read once more before opening the bundle, so this relies on
        // Step still answering true after the end.
        Update();
        if (assetBundle)
        {
            Console().LogWarning("LoadImmediate:" + assetBundle->name());
        }
    }
}

void BundleAsyncRequest::Unload()
{
    // Dropping the reader abandons a read that has not finished.
    _request.reset();
    loadState(LoadState::Unload);
    BundleRequest::Unload();
}

// Fills in either the asset or an error but leaves the state alone. Callers set Loaded afterwards,
// so callbacks find the result in place.
void BundleAssetRequest::TakeAsset()
{
    if (!bundle || !bundle->assetBundle)
    {
        error(bundle ? bundle->error() : "bundle == null");
        return;
    }
    if (Assets::IsCodeAsset(url) && !bundle->assetBundle->publisherSigned)
    {
        error(url + ": code may load only from a bundle with a valid publisher signature");
        return;
    }
    std::string why;
    asset = bundle->assetBundle->LoadAsset(url, assetType, why);
    if (!asset)
    {
        error(why);
    }
}

void BundleAssetRequest::Load()
{
    LoadBundles(assetBundleName, false, bundle, children);
    // On failure Await has already stored the error and finished the request, and TakeAsset must
    // not overwrite that error.
    if (Await(*this, bundle, children) != Bundles::Failed)
    {
        TakeAsset();
        loadState(LoadState::Loaded);
    }
}

void BundleAssetRequest::Unload()
{
    if (bundle)
    {
        bundle->Release();
        bundle.reset();
    }
    ReleaseAll(children);
    // The asset is let go without Destroy, since it belongs to the bundle and may be in use
    // through other requests.
    asset.reset();
    loadState(LoadState::Unload);
}

void BundleAssetAsyncRequest::Load()
{
    LoadBundles(assetBundleName, true, bundle, children);
    // A null bundle is not reported here; the next Update finds it through Await.
    loadState(LoadState::Loading);
}

bool BundleAssetAsyncRequest::Update()
{
    if (!AssetRequest::Update())
    {
        return false;
    }
    // Until Load has run there are no bundles to wait for, so the request just stays pending.
    if (loadState() == LoadState::Init)
    {
        return true;
    }
    if (_assetLoadStarted)
    {
        // The asset loads one frame after it was asked for, as an engine's asynchronous load would.
        TakeAsset();
        if (!asset && error().empty())
        {
            error("asset == null");
        }
        loadState(LoadState::Loaded);
        return false;
    }
    const Bundles bundles = Await(*this, bundle, children);
    // Readiness is only noted here. If the bundles are ready in one Update, the asset is taken in
    // the next.
    _assetLoadStarted = bundles == Bundles::Ready;
    return bundles != Bundles::Failed;
}

float BundleAssetAsyncRequest::progress() const
{
    if (isDone())
    {
        return 1.0f;
    }
    if (loadState() == LoadState::Init)
    {
        return 0.0f;
    }
    if (_assetLoadStarted)
    {
        return 0.3f;  // the asset load itself has made no progress until it is done
    }
    return bundle ? BundlesProgress(bundle, children) : 1.0f;
}

// Finishes the bundles in place and takes the asset in the same call, without the extra frame that
// Update spends.
void BundleAssetAsyncRequest::LoadImmediate()
{
    if (isDone())
    {
        return;
    }
    if (bundle)
    {
        bundle->LoadImmediate();
    }
    for (auto& child : children)
    {
        child->LoadImmediate();
    }
    if (Await(*this, bundle, children) != Bundles::Failed)
    {
        TakeAsset();
        loadState(LoadState::Loaded);
    }
}

void BundleAssetAsyncRequest::Unload()
{
    // Cleared so that a later Load waits for its bundles again instead of going straight to
    // TakeAsset.
    _assetLoadStarted = false;
    BundleAssetRequest::Unload();
}

// The scene name is taken from the path in the initialiser list, before the body moves the path
// into url.
SceneAssetRequest::SceneAssetRequest(std::string path, bool additiveMode)
    : additive(additiveMode), sceneName(Stem(path))
{
    url = std::move(path);
    assetType = AssetType::Scene;
}

// Reads the scene text from the bundle if there is one, otherwise from a built-in file, and loads
// it into the bound world. Each false return leaves an error on the request; the state is left to
// the caller.
bool SceneAssetRequest::BuildScene()
{
    dm::engine::scene::World* world = Quillmere::Core::SceneWorld::TryGet();
    if (world == nullptr)
    {
        error(url + ": no scene world bound");
        return false;
    }
    // A world bound without component types still takes scenes of plain objects; a component in the
    // scene is then an unknown type, a load error.
    static const dm::engine::scene::ComponentRegistry noTypes;
    const auto* registry = Quillmere::Core::SceneWorld::Registry();
    if (registry == nullptr)
    {
        registry = &noTypes;
    }
    std::string text;
    std::string file;
    if (bundle)
    {
        const AssetBundle* loaded = bundle->assetBundle.get();
        const BundleEntry* entry = loaded ? loaded->FindScene(sceneName) : nullptr;
        if (entry == nullptr)
        {
            error("bundle " + assetBundleName + " holds no scene " + sceneName);
            return false;
        }
        // Copies the entry's slice out of the bundle's shared buffer, as its offset and length
        // describe it.
        text.assign(reinterpret_cast<const char*>(loaded->bytes()->data() + entry->offset),
                    static_cast<std::size_t>(entry->length));
        file = entry->name;
    }
    else
    {
        const auto it = Assets::builtinScenes.find(sceneName);
        if (it == Assets::builtinScenes.end())
        {
            error("scene " + sceneName + " is neither in a bundle nor built in");
            return false;
        }
        // The read is capped at the default JSON size limit.
        dm::engine::text::FileRead read =
            dm::engine::text::ReadFile(it->second, dm::engine::text::JsonLimits{}.maxBytes);
        if (!read)
        {
            error(read.error + " (cannot open scene)");
            return false;
        }
        text = std::move(read.bytes);
        file = it->second.string();
    }
    dm::engine::scene::LoadError loadError;
    sceneHandle = dm::engine::scene::SceneManager::LoadSceneText(
        *world, *registry, sceneName, text, file,
        additive ? dm::engine::scene::LoadSceneMode::Additive : dm::engine::scene::LoadSceneMode::Single,
        loadError);
    if (sceneHandle == 0)
    {
        error(loadError.Describe());
        return false;
    }
    return true;
}

void SceneAssetRequest::Load()
{
    // An empty bundle name means a built-in scene: bundle stays null, and BuildScene chooses its
    // source by that.
    if (!assetBundleName.empty())
    {
        LoadBundles(assetBundleName, false, bundle, children);
        if (Await(*this, bundle, children) == Bundles::Failed)
        {
            return;
        }
    }
    // The result can be ignored because a failure is already recorded in the error, and the
    // request finishes either way.
    BuildScene();
    loadState(LoadState::Loaded);
}

void SceneAssetRequest::Unload()
{
    if (bundle)
    {
        bundle->Release();
    }
    ReleaseAll(children);
    for (auto& scene : additives)
    {
        // Skipping requests whose count is already zero avoids the error that Release would log.
        if (scene && scene->refCount > 0)
        {
            scene->Release();
        }
    }
    additives.clear();
    // Only an additive scene is removed from the world; one loaded in Single mode stays. The
    // lookup covers a scene that has already gone, and zeroing the handle keeps a second Unload
    // from trying again.
    if (additive && sceneHandle != 0)
    {
        if (dm::engine::scene::World* world = Quillmere::Core::SceneWorld::TryGet())
        {
            if (world->FindScene(sceneHandle) != nullptr)
            {
                world->UnloadScene(sceneHandle);
            }
        }
        sceneHandle = 0;
    }
    bundle.reset();
    loadState(LoadState::Unload);
}

void SceneAssetAsyncRequest::Load()
{
    if (assetBundleName.empty())
    {
        // With no bundles to wait for, the request goes straight to the build step, which the next
        // Update performs.
        _sceneLoad = SceneLoad::Started;
        loadState(LoadState::Loading);
        return;
    }
    LoadBundles(assetBundleName, true, bundle, children);
    loadState(LoadState::Loading);
}

bool SceneAssetAsyncRequest::Update()
{
    if (!AssetRequest::Update())
    {
        return false;
    }
    if (loadState() == LoadState::Init)
    {
        return true;
    }
    if (_sceneLoad == SceneLoad::Started)
    {
        BuildScene();
        _sceneLoad = SceneLoad::Done;
        loadState(LoadState::Loaded);
        return false;
    }
    const Bundles bundles = Await(*this, bundle, children);
    if (bundles == Bundles::Ready)
    {
        // As with assets, the scene is built in the Update after its bundles became ready.
        _sceneLoad = SceneLoad::Started;
    }
    return bundles != Bundles::Failed;
}

float SceneAssetAsyncRequest::progress() const
{
    if (isDone())
    {
        return 1.0f;
    }
    if (loadState() == LoadState::Init)
    {
        return 0.0f;
    }
    if (_sceneLoad != SceneLoad::None)
    {
        return 0.3f;
    }
    return bundle ? BundlesProgress(bundle, children) : 1.0f;
}

void SceneAssetAsyncRequest::Unload()
{
    SceneAssetRequest::Unload();
    // Back to None, so a reload from a bundle waits for it again rather than building at once.
    _sceneLoad = SceneLoad::None;
}

}  // namespace Resvault
