/*
 * Turns short names into project paths, loads assets through Resvault, and builds scene objects
 * from loaded templates, either as fresh copies or through GameObjectPool. Sprites take an extra
 * route: an index parsed at start maps a sprite name to its atlas, and sprites found that way are
 * cached. Init has to run before sprites can be found by atlas, and Reset drops the index, the
 * caches and the atlas handler so that Init can run again. Failures come back as null or an empty
 * string, not as exceptions.
 */
#include "assets/lookup/ResUtil.h"

#include "engine/platform/LogConsole.h"
#include "engine/scene/Instantiator.h"
#include "engine/scene/World.h"
#include "engine/ui/SpriteAtlasManager.h"

#include "core/events/ThreadContextManager.h"
#include "core/log/BDebug.h"
#include "core/pools/SceneWorld.h"
#include "core/util/MonoUtils.h"

#include "assets/lookup/PathDefine.h"

#include <algorithm>
#include <cstring>

namespace
{

using Resvault::AssetType;

dm::engine::platform::LogConsole& Console()
{
    return dm::engine::platform::LogConsole::Global();
}

// Big-endian reads of the atlas index, each checked against the bytes left.
class IndexReader
{
public:
    explicit IndexReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // Reads four bytes, highest first: 00 00 01 02 gives 258. On too few bytes it returns false
    // and leaves both the output and the position alone. The subtraction cannot wrap, because pos_
    // moves only after a length check.
    bool Int(std::int32_t& out)
    {
        if (bytes_.size() - pos_ < 4)
        {
            return false;
        }
        // Each byte is widened to unsigned before shifting, so a top byte of 0x80 or more does not
        // shift into the sign bit of an int.
        out = static_cast<std::int32_t>(
            (std::uint32_t{bytes_[pos_]} << 24) | (std::uint32_t{bytes_[pos_ + 1]} << 16) |
            (std::uint32_t{bytes_[pos_ + 2]} << 8) | std::uint32_t{bytes_[pos_ + 3]});
        pos_ += 4;
        return true;
    }
    // Reads a signed two-byte length and then that many bytes: 00 03 61 62 63 gives "abc" and
    // moves five bytes on. A zero or negative length counts as a valid empty string and uses up
    // just the two length bytes.
    bool Utf(std::string& out)
    {
        if (bytes_.size() - pos_ < 2)
        {
            return false;
        }
        const auto length = static_cast<std::int16_t>((bytes_[pos_] << 8) | bytes_[pos_ + 1]);
        pos_ += 2;
        if (length < 1)
        {
            out.clear();
            return true;
        }
        if (bytes_.size() - pos_ < static_cast<std::size_t>(length))
        {
            return false;
        }
        out.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), static_cast<std::size_t>(length));
        pos_ += static_cast<std::size_t>(length);
        return true;
    }
    std::size_t Left() const { return bytes_.size() - pos_; }
    std::size_t Pos() const { return pos_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// All four parts zero is no valid rotation, so the spawn methods take it as "none given" and use
// identity. A real identity has w = 1 and passes through unchanged.
bool IsNoRotation(const dm::engine::scene::Quaternion& q)
{
    return q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 0.0f;
}

// Copies the progress out and posts itself again until the request is done. The closure's shared
// pointer keeps the request alive meanwhile. Once done it returns without writing, so it cannot
// overwrite the 1.0 set by the completion handler in LoadSceneAsync.
void PollScene(std::shared_ptr<Resvault::SceneAssetRequest> request)
{
    if (request->isDone())
    {
        return;
    }
    ResUtil::LoadSceneProgress = request->progress();
    Quillmere::Core::ThreadContextManager::Post([request] { PollScene(request); });
}

}  // namespace

void ResUtil::Init()
{
    InitAtlasSprite();
}

// The handler id doubles as the "already registered" flag, with 0 meaning none, so repeated calls
// add no second handler. A missing index file is no error here: the sprite map just stays empty.
void ResUtil::InitAtlasSprite()
{
    // Sprites of an atlas nothing has loaded yet are asked for here.
    if (atlasRequestHandler_ == 0)
    {
        atlasRequestHandler_ = dm::engine::ui::SpriteAtlasManager::AddAtlasRequested(
            [](std::string_view atlasName, const dm::engine::ui::SpriteAtlasManager::Output& output)
            {
                // Capturing output by reference works only because SpriteAtlasReqHandler calls
                // back before it returns. Making that load asynchronous would require a copy.
                SpriteAtlasReqHandler(atlasName,
                                      [&output](std::shared_ptr<Resvault::SpriteAtlasAsset> atlas)
                                      {
                                          if (atlas)
                                          {
                                              output(atlas->atlas());
                                          }
                                      });
            });
    }
    if (auto index = Load<Resvault::TextAsset>(ICON_ATLAS_F_URL, true))
    {
        ParseAtlasConfig(index->bytes());
    }
    BDebug::Log("InitAtlasSprite初始化完成");
}

// Layout: atlas count, atlas names, sprite count, then per sprite a name and an atlas index. With
// atlas "ui" and sprite "coin" the 22 bytes hold 1, "ui", 1, "coin", 0, and the result maps "coin"
// to "ui". Entries stored before a cut-off stay in the map.
void ResUtil::ParseAtlasConfig(std::span<const std::uint8_t> fbbytes)
{
    IndexReader r(fbbytes);
    std::int32_t atlasCount = 0;
    // Each name takes at least its two length bytes.
    if (!r.Int(atlasCount) || atlasCount < 0 || static_cast<std::size_t>(atlasCount) > r.Left() / 2)
    {
        BDebug::LogError("ParseAtlasConfig: bad atlas count");
        return;
    }
    // Sized only after the count was checked against the bytes left, so a corrupt count cannot
    // cause a huge allocation.
    std::vector<std::string> atlases(static_cast<std::size_t>(atlasCount));
    for (std::string& name : atlases)
    {
        if (!r.Utf(name))
        {
            BDebug::LogError("ParseAtlasConfig: atlas names cut short at byte " + std::to_string(r.Pos()));
            return;
        }
    }
    std::int32_t spriteCount = 0;
    // A sprite entry takes at least six bytes: two for the name's length and four for the atlas
    // index.
    if (!r.Int(spriteCount) || spriteCount < 0 || static_cast<std::size_t>(spriteCount) > r.Left() / 6)
    {
        BDebug::LogError("ParseAtlasConfig: bad sprite count");
        return;
    }
    _atlasdic.reserve(std::max<std::size_t>(1024, static_cast<std::size_t>(spriteCount)));
    for (std::int32_t i = 0; i < spriteCount; ++i)
    {
        std::string sprite;
        std::int32_t atlas = 0;
        if (!r.Utf(sprite) || !r.Int(atlas))
        {
            BDebug::LogError("ParseAtlasConfig: sprite entries cut short at byte " + std::to_string(r.Pos()));
            return;
        }
        if (atlas < 0 || atlas >= atlasCount)
        {
            BDebug::LogError("ParseAtlasConfig: " + sprite + " names atlas " + std::to_string(atlas) +
                             " of " + std::to_string(atlasCount));
            // Both fields are already read, so the reader stands at the next entry and one bad
            // index costs only its own sprite.
            continue;
        }
        // emplace keeps the existing value, so the first listing of a sprite wins.
        if (!_atlasdic.emplace(sprite, atlases[static_cast<std::size_t>(atlas)]).second)
        {
            BDebug::LogError("ParseAtlasConfig: sprite " + sprite + " listed twice");
        }
    }
}

std::string ResUtil::GetAtlasName(std::string_view spriteName)
{
    const auto it = _atlasdic.find(std::string(spriteName));
    return it == _atlasdic.end() ? std::string() : it->second;
}

// Looks in the cache first, then finds the atlas by name and takes the sprite out of it. Only hits
// are cached, so a name that failed is tried again on the next call.
std::shared_ptr<Resvault::SpriteAsset> ResUtil::GetSpriteAsset(std::string_view spriteName)
{
    const std::string key(spriteName);
    if (const auto it = _spritedic.find(key); it != _spritedic.end())
    {
        return it->second;
    }
    const std::string atlasName = GetAtlasName(spriteName);
    // An empty name means the sprite is in no known atlas; LoadAny then falls back to a loose
    // file.
    if (atlasName.empty())
    {
        return nullptr;
    }
    const std::string path =
        std::string(Quillmere::Define::PathDefine::pUIAtlasPath) + atlasName + ".spriteatlas";
    auto atlas = Resvault::Assets::LoadAsset(path, AssetType::SpriteAtlas)->Get<Resvault::SpriteAtlasAsset>();
    auto sprite = atlas ? atlas->GetSprite(spriteName) : nullptr;
    if (!sprite)
    {
        return nullptr;
    }
    auto asset = std::make_shared<Resvault::SpriteAsset>(key, std::move(sprite));
    _spritedic.emplace(key, asset);
    return asset;
}

std::shared_ptr<dm::engine::render::Sprite> ResUtil::GetSprite(std::string_view spriteName)
{
    auto asset = GetSpriteAsset(spriteName);
    return asset ? asset->sprite() : nullptr;
}

void ResUtil::SpriteAtlasReqHandler(
    std::string_view atlasName,
    const std::function<void(std::shared_ptr<Resvault::SpriteAtlasAsset>)>& output)
{
    auto atlas = Load<Resvault::SpriteAtlasAsset>(atlasName);
    if (!atlas)
    {
        return;
    }
    BDebug::Log("绑定Atlas:" + std::string(atlasName));
    if (output)
    {
        output(std::move(atlas));
    }
}

// Without search it only joins the parts: "Assets", "Audio", "hit", ".mp3" gives
// "Assets/Audio/hit.mp3", whether or not the file exists. With search it looks the bare file name
// up in an index of everything below the folder, subfolders included, and the extension serves
// only the error text.
std::string ResUtil::GetPath(std::string_view dir, std::string_view name, std::string_view extension,
                             bool useSearch, std::string_view rootPath)
{
    if (!useSearch)
    {
        return std::string(rootPath) + "/" + std::string(dir) + "/" + std::string(name) +
               std::string(extension);
    }
    // The index is built on the first search of a folder and kept until Reset. It is keyed by dir
    // alone, so one dir must not be searched under two root paths.
    auto folder = searchRoot.find(dir);
    if (folder == searchRoot.end())
    {
        folder = searchRoot.emplace(std::string(dir), std::unordered_map<std::string, std::string>{}).first;
        const std::string prefix = std::string(rootPath) + "/" + std::string(dir) + "/";
        for (const std::string& listed : Resvault::Assets::GetAllAssetPaths())
        {
            std::string p = listed;
            // Slashes are unified in the copy used for matching; the index stores the path as
            // listed.
            std::replace(p.begin(), p.end(), '\\', '/');
            if (!p.starts_with(prefix))
            {
                continue;
            }
            const auto slash = p.rfind('/');
            std::string key = p.substr(slash + 1);
            // Cuts at the last dot, so "a.b.png" is found as "a.b". Files differing only in
            // subfolder or extension therefore collide, and the first one listed is kept.
            if (const auto dot = key.rfind('.'); dot != std::string::npos)
            {
                key.resize(dot);
            }
            if (!folder->second.emplace(key, listed).second)
            {
                Console().LogError("The same filename (" + key + ") in search dir: " + std::string(dir));
            }
        }
    }
    if (const auto it = folder->second.find(std::string(name)); it != folder->second.end())
    {
        return it->second;
    }
    Console().LogError("Search Load File not exist: " + std::string(dir) + "/" + std::string(name) +
                       std::string(extension));
    return {};
}

std::string ResUtil::ResPath(AssetType type, std::string_view name)
{
    switch (type)
    {
        case AssetType::TextAsset:
            if (name.starts_with("AbilitySystem/"))
            {
                // 14 is the length of "AbilitySystem/". The rest must be a bare file name, since
                // the search index has no folders in its keys.
                return GetPath("TextAsset/AbilitySystem", name.substr(14), ".bytes", true);
            }
            return GetPath("TextAsset", name, ".bytes");
        case AssetType::AnimationClip:
            return GetPath("Animation", name, ".anim");
        case AssetType::AnimatorController:
            return GetPath("Animation", name, ".controller");
        case AssetType::Material:
            return GetPath("Materials", name, ".mat");
        case AssetType::Sprite:
            return GetPath("Sprites", name, ".png", true, "Assets");
        case AssetType::AudioClip:
            return GetPath("Audio", name, ".mp3");
        case AssetType::GameObject:
            return GetPath("Prefab", name, ".prefab");
        case AssetType::ScriptableObject:
            return GetPath("ScriptableObject", name, ".asset");
        case AssetType::Font:
            return GetPath("Font", name, "");
        case AssetType::SpriteAtlas:
            return std::string(Quillmere::Define::PathDefine::pUIAtlasPath) + std::string(name) +
                   ".spriteatlas";
        default:
            // Types without a rule of their own use the name as the path, unchanged.
            return std::string(name);
    }
}

// A sprite is first sought in the atlases, even when a full path is given, and only then as a
// file. A failed load and an already destroyed asset both come back as null, so callers need a
// single check.
std::shared_ptr<Resvault::Asset> ResUtil::LoadAny(AssetType type, std::string_view path, bool isFullPath)
{
    if (type == AssetType::Sprite)
    {
        if (auto sprite = GetSpriteAsset(path))
        {
            return sprite;
        }
    }
    const std::string resolved = isFullPath ? std::string(path) : ResPath(type, path);
    if (resolved.empty())
    {
        return nullptr;
    }
    auto request = Resvault::Assets::LoadAsset(resolved, type);
    auto asset = request->asset;
    return asset && !asset->IsDestroyed() ? asset : nullptr;
}

void ResUtil::LoadAnyAsync(AssetType type, std::string_view path,
                           std::function<void(std::shared_ptr<Resvault::Asset>)> callback, bool isFullPath)
{
    // An empty or unresolved name still answers, through a request that fails on its next frame.
    const std::string resolved = isFullPath ? std::string(path) : ResPath(type, path);
    auto request = Resvault::Assets::LoadAssetAsync(resolved, type);
    request->completed.push_back(
        [callback = std::move(callback)](Resvault::AssetRequest& done)
        {
            if (callback)
            {
                callback(done.asset && !done.asset->IsDestroyed() ? done.asset : nullptr);
            }
        });
}

// Makes an independent copy per call. A null return means the template did not load, had no prefab
// tree, or could not be copied; only the last case is logged here.
ResUtil::GameObject* ResUtil::SpawnObject(std::string_view path, bool isFullPath, Transform* parent,
                                          Vector3 pos, Quaternion rot)
{
    auto tmpl = Load<Resvault::TemplateAsset>(path, isFullPath);
    if (!tmpl || tmpl->IsDestroyed())
    {
        return nullptr;
    }
    // A live UI tree cannot be copied, so a window panel's copy is built from its parsed document, and
    // no template tree is built beside it.
    const bool panel = tmpl->Form() == AssetType::Panel && Resvault::TemplateAsset::panelBuilder;
    GameObject* prefab = panel ? nullptr : tmpl->Prefab();
    if (!panel && prefab == nullptr)
    {
        return nullptr;
    }
    GameObject* copy = nullptr;
    std::string error;
    if (panel)
    {
        copy = Resvault::TemplateAsset::panelBuilder(tmpl->Document(), tmpl->Name(), parent, error);
    }
    else if (const auto* registry = Quillmere::Core::SceneWorld::Registry())
    {
        dm::engine::scene::LoadError loadError;
        dm::engine::scene::Instantiator instantiator(prefab->GetWorld(), *registry);
        copy = instantiator.Instantiate(*prefab, parent, loadError);
        error = loadError.Describe();
    }
    if (copy == nullptr)
    {
        BDebug::LogError("Spawn " + tmpl->Name() + ": " + error);
        return nullptr;
    }
    Transform& t = copy->GetTransform();
    // false keeps the local values instead of the world placement; position and rotation are then
    // set relative to the parent.
    t.SetParent(parent, false);
    t.SetLocalPosition(pos);
    t.SetLocalRotation(IsNoRotation(rot) ? Quaternion::Identity() : rot);
    // A panel has no prefab to take a scale from and keeps the one its builder gave it.
    if (prefab != nullptr)
    {
        t.SetLocalScale(prefab->GetTransform().LocalScale());
    }
    // Comes last, so the copy is already parented and placed when it is switched on.
    MonoUtils::SetActive(copy, true);
    return copy;
}

// The pool belongs to the template's prefab and is created on first use, so initialPoolSize has no
// effect once a pool exists.
ResUtil::GameObject* ResUtil::SpawnPoolObject(std::string_view path, bool isFullPath, Transform* parent,
                                              Vector3 pos, Quaternion rot, std::int32_t initialPoolSize)
{
    auto tmpl = Load<Resvault::TemplateAsset>(path, isFullPath);
    GameObject* prefab = tmpl ? tmpl->Prefab() : nullptr;
    if (prefab == nullptr)
    {
        return nullptr;
    }
    if (!GameObjectPool::HasPooled(prefab))
    {
        GameObjectPool::CreatePool(prefab, initialPoolSize);
    }
    return GameObjectPool::Spawn(prefab, parent, pos, IsNoRotation(rot) ? Quaternion::Identity() : rot);
}

void ResUtil::CreatPool(std::string_view path, std::int32_t count, bool isFullPath)
{
    LoadAsync<Resvault::TemplateAsset>(
        path,
        [count](std::shared_ptr<Resvault::TemplateAsset> tmpl)
        {
            GameObject* prefab = tmpl ? tmpl->Prefab() : nullptr;
            // Checked when the load finishes, because SpawnPoolObject may have created the pool in
            // the meantime.
            if (prefab != nullptr && !GameObjectPool::HasPooled(prefab))
            {
                GameObjectPool::CreatePool(prefab, count);
            }
        },
        isFullPath);
}

void ResUtil::LoadSceneAsync(std::string_view path, std::function<void()> callback, bool additive,
                             bool isFullPath)
{
    const std::string resolved = isFullPath ? std::string(path) : GetPath("Scene", path, ".kerno");
    auto request = Resvault::Assets::LoadSceneAsync(resolved, additive);
    request->completed.push_back(
        [callback = std::move(callback)](Resvault::AssetRequest&)
        {
            if (callback)
            {
                callback();
            }
            // Set after the callback, which therefore still sees the last polled value.
            LoadSceneProgress = 1.0f;
        });
    // The first poll runs at once, so LoadSceneProgress no longer shows the previous load's value
    // if this one is still running.
    PollScene(request);
}

// Removing the handler and zeroing its id go together: with the id left set, the next Init would
// skip registration.
void ResUtil::Reset()
{
    if (atlasRequestHandler_ != 0)
    {
        dm::engine::ui::SpriteAtlasManager::RemoveAtlasRequested(atlasRequestHandler_);
        atlasRequestHandler_ = 0;
    }
    _atlasdic.clear();
    _spritedic.clear();
    searchRoot.clear();
    LoadSceneProgress = 0.0f;
}
