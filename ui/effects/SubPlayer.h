#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include "core/pools/IPoolObject.h"
#include "core/pools/ResourceObjectPool.h"

#include "ui/effects/EffectPlayer.h"

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::Tool
{

class SubPlayer;

/// A request of a sub-effect player; kinds derive from it and decide what the instance does and when
/// the request completes (the base kind never completes by itself).
class SubPojo : public Quillmere::Resource::IPoolObject
{
public:
    using Complete = std::function<void(const std::string&)>;

    std::string _path;
    std::string _param;
    Complete _complete;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> _parent;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> _go;
    SubPlayer* _player = nullptr;
    float lasttime = 0.0f;

    void Cleanup() override;
    virtual void Init(SubPlayer* player, std::string path, dm::engine::scene::GameObject* parent,
                      Complete complete = {}, std::string param = {});
    /// Keeps the instance where the pool left it.
    virtual void Play(dm::engine::scene::GameObject& instance) { _go = &instance; }
    /// Counts `lasttime` down on the game's time and completes at 0.
    virtual void Tick();

private:
    friend class SubPlayer;
    /// Back to the pool of the record's own kind.
    std::function<void(std::shared_ptr<SubPojo>)> giveBack_;
};

/// The effect player for kinds that bring their own record: templates by short asset name, loaded once,
/// instances pooled by path, waiting, playing and removal lists. Main thread.
class SubPlayer : public EffectQueue<SubPojo>
{
public:
    explicit SubPlayer(EffectSource source) : EffectQueue(std::move(source)) {}
    virtual ~SubPlayer() = default;

    template <class T>
    requires std::derived_from<T, SubPojo> std::shared_ptr<T> Play(std::string_view path,
                                                                   dm::engine::scene::GameObject* parent,
                                                                   SubPojo::Complete complete = {},
                                                                   std::string param = {})
    {
        std::shared_ptr<T> pojo = Quillmere::Resource::ObjectPool<T>::GetObj();
        pojo->giveBack_ = [](std::shared_ptr<SubPojo> p)
        { Quillmere::Resource::ObjectPool<T>::Recycle(std::static_pointer_cast<T>(std::move(p))); };
        pojo->Init(this, std::string(path), parent, std::move(complete), std::move(param));
        waitforPlay.push_back(pojo);
        PlayNext();
        return pojo;
    }
    void Stop(const Pojo& pojo);
    void Tick();
    void Destroy();
    /// Completion: the callback with the record's param, then the removal.
    void PlayCompleteEffect(const Pojo& pojo);
    /// Marks the record for removal; its instance is parked at once, the record given back at the tick.
    void AddRecyleList(const Pojo& pojo);
    void PlayNext();
    virtual void PlayOne(const Pojo& pojo);
};

}  // namespace Quillmere::Tool
