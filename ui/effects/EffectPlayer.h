#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"

#include "core/pools/IPoolObject.h"

#include "ui/effects/EffectSource.h"

#include <algorithm>
#include <climits>
#include <concepts>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dm::engine::ui
{
class RectTransform;
}

namespace Quillmere::Resource
{
class LoadCookie;
}

namespace Quillmere::Tool
{

class EffectPlayer;
class ParticlePlayData;

/// Idle engine objects by path: the one last parked is handed out first.
class CompoundObjectPool
{
public:
    using Make = std::function<dm::engine::scene::GameObject*()>;

    /// A parked object of the path (activated), or a new one from `make`; one dead entry is skipped per
    /// call.
    dm::engine::scene::GameObject* GetObj(std::string_view path, const Make& make);
    /// Parks the object (deactivated) at the front of the path's list; it is not moved in the scene.
    void Recycle(std::string_view path, dm::engine::scene::GameObject* object);
    bool Contains(std::string_view path) const { return _pool.find(path) != _pool.end(); }
    /// Destroys every parked object and forgets every path.
    void Destroy();
    std::size_t IdleCount(std::string_view path) const;

private:
    std::map<std::string, std::deque<dm::engine::scene::Ref<dm::engine::scene::GameObject>>, std::less<>>
        _pool;
};

/// One request of an effect player: what to play, where and how long; pooled.
class EffectPojo : public Quillmere::Resource::IPoolObject
{
public:
    static constexpr int kNoOrder = INT_MAX;
    using Complete = std::function<void(const std::string&)>;

    EffectPlayer* _player = nullptr;
    Complete _complete;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> _parent;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> _go;
    std::string _path;
    std::string _param;
    float lasttime = 0.0f;
    float _scale = 1.0f;
    bool _loop = false;
    int _soundid = 0;
    int _soundrepeat = 0;
    int _sortingOrder = kNoOrder;
    dm::engine::scene::Ref<ParticlePlayData> pedata;

    void Init(EffectPlayer* player, std::string path, dm::engine::scene::GameObject* parent,
              Complete complete, std::string param, float scale, bool loop, int soundid, int soundrepeat,
              int sortingOrder = kNoOrder);
    /// Places the instance under the parent and plays it for its authored duration.
    void Play(dm::engine::scene::GameObject& instance);
    void Tick();
    /// Sorts the playing effect between UI layers over its base order; nothing without play data.
    void SortOrderByRenderQueue(dm::engine::scene::Transform* overlays, int batchID);
    void SortOrderByRenderQueue(dm::engine::scene::Transform* overlays,
                                const dm::engine::ui::RectTransform* mask, int batchID, float maskScale);
    void Cleanup() override;
};

/// The queue both effect players share: each path's template loaded once, instances pooled by path,
/// requests waiting, playing and marked for removal. Main thread.
template <class Record>
class EffectQueue
{
public:
    using Pojo = std::shared_ptr<Record>;

    explicit EffectQueue(EffectSource source)
        : source_(std::move(source)), gameObjectPool_(std::make_unique<CompoundObjectPool>())
    {
    }

    void Init() { isInited = true; }
    /// The record of a playing request (the handle a record's own operations reach the player with).
    Pojo Find(const Record* pojo) const
    {
        for (const Pojo& p : playlist)
        {
            if (p.get() == pojo)
            {
                return p;
            }
        }
        return nullptr;
    }
    CompoundObjectPool* gameObjectPool() { return gameObjectPool_.get(); }
    std::size_t Waiting() const { return waitforPlay.size(); }
    std::size_t Playing() const { return playlist.size(); }
    bool isInited = false;

protected:
    /// The first waiting request, when its template is had or may be loaded now (initialised, and with a
    /// path when `needPath`); none otherwise, and the queue waits.
    Pojo NextReady(bool needPath)
    {
        if (waitforPlay.empty())
        {
            return nullptr;
        }
        Pojo pojo = waitforPlay.front();
        if (gameObjectDic.find(pojo->_path) == gameObjectDic.end())
        {
            if (!isInited || (needPath && pojo->_path.empty()))
            {
                return nullptr;
            }
            gameObjectDic[pojo->_path] = source_.load ? source_.load(pojo->_path) : nullptr;
        }
        return pojo;
    }
    /// Moves the request to the play list and hands it an instance of its path (none without a template:
    /// the request then waits for its Stop).
    void Start(const Pojo& pojo)
    {
        waitforPlay.remove(pojo);
        playlist.push_back(pojo);
        const dm::engine::scene::Template* source = gameObjectDic[pojo->_path];
        dm::engine::scene::GameObject* instance =
            gameObjectPool_ == nullptr
                ? nullptr
                : gameObjectPool_->GetObj(pojo->_path,
                                          [this, source, &pojo]() -> dm::engine::scene::GameObject* {
                                              return source != nullptr && source_.copy
                                                         ? source_.copy(*source, pojo->_path)
                                                         : nullptr;
                                          });
        if (instance != nullptr)
        {
            pojo->Play(*instance);
        }
    }
    /// The request's callback with its param; false for no request.
    static bool Completes(const Pojo& pojo)
    {
        if (pojo == nullptr)
        {
            return false;
        }
        if (pojo->_complete)
        {
            pojo->_complete(pojo->_param);
        }
        return true;
    }
    bool Unqueue(const Pojo& pojo)
    {
        auto it = std::find(waitforPlay.begin(), waitforPlay.end(), pojo);
        if (it == waitforPlay.end())
        {
            return false;
        }
        waitforPlay.erase(it);
        return true;
    }
    bool Listed(const Pojo& pojo) const
    {
        return std::find(playlist.begin(), playlist.end(), pojo) != playlist.end();
    }
    /// The marked records still listed leave the list (from the last marked), each handed to `giveBack`;
    /// then the playing ones are ticked, from the last. A record's tick only marks, so the list keeps its
    /// length while it is walked.
    template <class GiveBack>
    void Sweep(GiveBack giveBack)
    {
        for (std::size_t i = removelist.size(); i-- > 0;)
        {
            const Pojo pojo = removelist[i];
            if (auto it = std::find(playlist.begin(), playlist.end(), pojo); it != playlist.end())
            {
                playlist.erase(it);
                giveBack(pojo);
            }
        }
        removelist.clear();
        for (std::size_t i = playlist.size(); i-- > 0;)
        {
            const Pojo pojo = playlist[i];
            pojo->Tick();
        }
    }
    /// Forgets the templates, destroys the pool with its parked instances and the playing instances, and
    /// hands every record (waiting, playing, marked) to `drop`.
    template <class Drop>
    void Teardown(Drop drop)
    {
        gameObjectDic.clear();
        if (gameObjectPool_ != nullptr)
        {
            gameObjectPool_->Destroy();
            gameObjectPool_.reset();
        }
        for (const Pojo& pojo : waitforPlay)
        {
            drop(pojo);
        }
        waitforPlay.clear();
        for (const Pojo& pojo : playlist)
        {
            if (dm::engine::scene::GameObject* go = pojo->_go.Get())
            {
                go->GetWorld().Destroy(*go);
            }
            drop(pojo);
        }
        playlist.clear();
        for (const Pojo& pojo : removelist)
        {
            drop(pojo);
        }
        removelist.clear();
        isInited = false;
    }

    EffectSource source_;
    std::unique_ptr<CompoundObjectPool> gameObjectPool_;
    std::map<std::string, const dm::engine::scene::Template*, std::less<>> gameObjectDic;
    std::list<Pojo> waitforPlay;
    std::vector<Pojo> playlist;
    std::vector<Pojo> removelist;
};

/// Shows effects by asset path for a window: each path's template loaded once, instances pooled, each
/// request timed by the effect's duration and given back at the tick after it completes or is stopped.
/// The owner initialises it, ticks it once a frame and destroys it. Main thread.
class EffectPlayer : public EffectQueue<EffectPojo>
{
public:
    /// A window's player takes the window layer's source (`WindowManager::Services().effects`).
    explicit EffectPlayer(EffectSource source) : EffectQueue(std::move(source)) {}

    /// The full form; the others fill in the defaults (no callback, no param, scale 1, not looping, no
    /// sound, no sorting order).
    Pojo Play(std::string_view path, dm::engine::scene::GameObject* parent, EffectPojo::Complete complete,
              std::string param, float scale, bool loop, int soundid, int soundrepeat,
              int sortingOrder = EffectPojo::kNoOrder);
    Pojo Play(std::string_view path, dm::engine::scene::GameObject* parent, float scale = 1.0f)
    {
        return Play(path, parent, {}, {}, scale, false, 0, 0);
    }
    Pojo Play(std::string_view path, dm::engine::scene::GameObject* parent, EffectPojo::Complete complete,
              float scale, bool loop, int sortingOrder = EffectPojo::kNoOrder)
    {
        return Play(path, parent, std::move(complete), {}, scale, loop, 0, 0, sortingOrder);
    }
    Pojo Play(std::string_view path, dm::engine::scene::GameObject* parent, EffectPojo::Complete complete,
              float scale, bool loop, int sortingOrder, int soundid)
    {
        return Play(path, parent, std::move(complete), {}, scale, loop, soundid, 1, sortingOrder);
    }
    Pojo Play(std::string_view path, dm::engine::scene::GameObject* parent, int soundid, int soundrepeat)
    {
        return Play(path, parent, {}, {}, 1.0f, false, soundid, soundrepeat);
    }
    // The scale is taken as a float only, so that a braced `{}` in front always means "no callback".
    template <std::same_as<float> Scale>
    Pojo Play(std::string_view path, dm::engine::scene::GameObject* parent, Scale scale, int soundid,
              int soundrepeat)
    {
        return Play(path, parent, {}, {}, scale, false, soundid, soundrepeat);
    }
    template <std::same_as<float> Scale>
    Pojo Play(std::string_view path, dm::engine::scene::GameObject* parent, Scale scale, bool loop,
              int soundid, int soundrepeat)
    {
        return Play(path, parent, {}, {}, scale, loop, soundid, soundrepeat);
    }
    /// The form that names the load cookie last; the cookie is accepted and not used.
    Pojo Play(std::string_view path, dm::engine::scene::GameObject* parent, int sortingOrder, int soundid,
              const Quillmere::Resource::LoadCookie* cookie)
    {
        static_cast<void>(cookie);
        return Play(path, parent, {}, {}, 1.0f, false, soundid, 1, sortingOrder);
    }
    void Stop(const Pojo& pojo);
    void Tick();
    void Destroy();

    void PlayNext();
    void PlayOne(const Pojo& pojo);
    void PlayCompleteEffect(const Pojo& pojo);
    void AddRecyleList(const Pojo& pojo);
};

}  // namespace Quillmere::Tool
