/*
 * Plays effects through pooled records and reuses their game objects by path. A request fills a
 * record and queues it, and the queue is then worked through as far as it is ready. A started
 * record counts down its own time and reports to its player, which only lists it for removal. The
 * player's tick does the removing: the game object goes back to the object pool and the record to
 * the record pool.
 */
#include "ui/effects/EffectPlayer.h"

#include "engine/scene/World.h"

#include "core/log/BDebug.h"
#include "core/pools/ResourceObjectPool.h"
#include "core/util/UtilScene.h"

#include "ui/effects/EffectOrder.h"
#include "ui/effects/ParticlePlayData.h"

namespace Quillmere::Tool
{

using dm::engine::scene::GameObject;
using Records = Quillmere::Resource::ObjectPool<EffectPojo>;

// CompoundObjectPool.

GameObject* CompoundObjectPool::GetObj(std::string_view path, const Make& make)
{
    GameObject* object = nullptr;
    if (auto it = _pool.find(path); it != _pool.end() && !it->second.empty())
    {
        // Taken from the front, where Recycle puts them, so the last one returned is reused first.
        // The object may have been destroyed while idle; its reference then yields null and a new
        // one is made.
        object = it->second.front().Get();
        it->second.pop_front();
    }
    if (object == nullptr && make)
    {
        object = make();
    }
    if (object != nullptr)
    {
        object->SetActive(true);
    }
    return object;
}

// Idle objects stay inactive until GetObj wakes them. Hand an object in once per use, since the
// list does not look for duplicates.
void CompoundObjectPool::Recycle(std::string_view path, GameObject* object)
{
    if (object == nullptr)
    {
        return;
    }
    object->SetActive(false);
    // Looked up by view first, so a key string is built only for a path seen for the first time.
    auto it = _pool.find(path);
    if (it == _pool.end())
    {
        it = _pool.emplace(std::string(path), std::deque<dm::engine::scene::Ref<GameObject>>{}).first;
    }
    it->second.emplace_front(object);
}

// Destroys the idle objects only; those handed out are no longer in the lists and are left alone.
void CompoundObjectPool::Destroy()
{
    for (auto& [path, list] : _pool)
    {
        while (!list.empty())
        {
            if (GameObject* object = list.front().Get())
            {
                object->GetWorld().Destroy(*object);
            }
            list.pop_front();
        }
    }
    _pool.clear();
}

std::size_t CompoundObjectPool::IdleCount(std::string_view path) const
{
    auto it = _pool.find(path);
    // Counts only references whose object still exists, so the result can be smaller than the
    // list.
    return it == _pool.end()
               ? 0
               : static_cast<std::size_t>(std::count_if(it->second.begin(), it->second.end(),
                                                        [](const auto& r) { return r.Get() != nullptr; }));
}

// EffectPojo.

void EffectPojo::Init(EffectPlayer* player, std::string path, GameObject* parent, Complete complete,
                      std::string param, float scale, bool loop, int soundid, int soundrepeat,
                      int sortingOrder)
{
    // Only stores the request; the instance, its play data and the countdown are set when Play
    // runs. The parent is looked up again then, as it may be gone by that time.
    _player = player;
    _path = std::move(path);
    _parent = parent;
    _complete = std::move(complete);
    _param = std::move(param);
    _scale = scale;
    _loop = loop;
    _soundid = soundid;
    _soundrepeat = soundrepeat;
    _sortingOrder = sortingOrder;
}

void EffectPojo::Play(GameObject& instance)
{
    _go = &instance;
    if (GameObject* parent = _parent.Get())
    {
        Util::AddParent(*parent, instance);
        Util::ChangeLayer(instance, parent->Layer());
    }
    instance.GetTransform().SetLocalScale({_scale, _scale, _scale});
    auto* data = instance.GetComponent<ParticlePlayData>();
    if (data == nullptr)
    {
        BDebug::LogError("特效没有添加 ParticleScaler 脚本 请检查:" + _path);
        return;
    }
    pedata = data;
    data->timedByOwner = true;
    if (_sortingOrder != kNoOrder)
    {
        // One above the requested order: 10 puts a renderer with offset 0 at 11. With kNoOrder the
        // effect keeps the orders it came with.
        EffectOrder::ChangeOrder(*data, _sortingOrder + 1);
    }
    // The longest time in the play data becomes the countdown. At zero or less no countdown runs:
    // a loop may do that and plays until it is stopped, while for a one-shot it is logged as an
    // error.
    lasttime = data->time_max;
    if (lasttime <= 0.0f && !_loop)
    {
        BDebug::LogError("播放特效时间错误:" + _path);
    }
    data->Play(false);
}

void EffectPojo::Tick()
{
    GameObject* go = _go.Get();
    // Once the time has run out this returns early, so the end is reported a single time. With 0.5
    // s left and frames of 0.2 s, that happens on the third tick.
    if (go == nullptr || !(lasttime > 0.0f))
    {
        return;
    }
    lasttime -= go->GetWorld().Time().deltaTime;
    if (lasttime <= 0.0f && _player != nullptr)
    {
        // Find turns the bare pointer into the handle that the player's lists work with.
        _player->PlayCompleteEffect(_player->Find(this));
    }
}

void EffectPojo::SortOrderByRenderQueue(dm::engine::scene::Transform* overlays, int batchID)
{
    SortOrderByRenderQueue(overlays, nullptr, batchID, 1.0f);
}

void EffectPojo::SortOrderByRenderQueue(dm::engine::scene::Transform* overlays,
                                        const dm::engine::ui::RectTransform* mask, int batchID,
                                        float maskScale)
{
    // Does nothing until Play has found the play data.
    if (ParticlePlayData* data = pedata.Get())
    {
        EffectOrder::SortOrderBySandWich(*data, overlays, mask, batchID, _sortingOrder, maskScale);
    }
}

// Resets every field that Init and Play set. A new field needs a line here too, or a reused record
// carries its old value along; clearing the callback also frees whatever it captured.
void EffectPojo::Cleanup()
{
    _player = nullptr;
    _complete = nullptr;
    _parent = {};
    _go = {};
    _path.clear();
    _param.clear();
    pedata = {};
    _loop = false;
    lasttime = 0.0f;
    _scale = 1.0f;
    _soundid = 0;
    _soundrepeat = 0;
    _sortingOrder = kNoOrder;
}

// EffectPlayer.

EffectPlayer::Pojo EffectPlayer::Play(std::string_view path, GameObject* parent,
                                      EffectPojo::Complete complete, std::string param, float scale,
                                      bool loop, int soundid, int soundrepeat, int sortingOrder)
{
    Pojo pojo = Records::GetObj();
    pojo->Init(this, std::string(path), parent, std::move(complete), std::move(param), scale, loop, soundid,
               soundrepeat, sortingOrder);
    waitforPlay.push_back(pojo);
    // The effect may already have started by the time the caller receives the handle.
    PlayNext();
    return pojo;
}

void EffectPlayer::PlayNext()
{
    // PlayNext and PlayOne call each other until no record is ready, so one call can start several
    // waiting effects.
    if (Pojo pojo = NextReady(false))
    {
        PlayOne(pojo);
    }
}

void EffectPlayer::PlayOne(const Pojo& pojo)
{
    Start(pojo);
    PlayNext();
}

// Called from inside the record's own Tick, so the record is only listed here; resetting it now
// would pull its fields away while it is still running.
void EffectPlayer::PlayCompleteEffect(const Pojo& pojo)
{
    if (Completes(pojo))
    {
        AddRecyleList(pojo);
    }
}

void EffectPlayer::AddRecyleList(const Pojo& pojo)
{
    removelist.push_back(pojo);
}

void EffectPlayer::Stop(const Pojo& pojo)
{
    if (pojo == nullptr)
    {
        return;
    }
    // A record still waiting goes straight back to the pool. One already playing is left for the
    // next Tick to remove, and a handle the player does not know is ignored.
    if (Unqueue(pojo))
    {
        Records::Recycle(pojo);
    }
    else if (Listed(pojo))
    {
        AddRecyleList(pojo);
    }
}

void EffectPlayer::Tick()
{
    Sweep(
        [this](const Pojo& pojo)
        {
            // The object goes back before the record does, because its path and reference are read
            // from the record. The object may have been destroyed meanwhile, and then only the
            // record is recycled.
            if (GameObject* go = pojo->_go.Get(); go != nullptr && gameObjectPool_ != nullptr)
            {
                gameObjectPool_->Recycle(pojo->_path, go);
            }
            Records::Recycle(pojo);
        });
}

void EffectPlayer::Destroy()
{
    // A record given back already is not kept twice by the record pool.
    Teardown([](const Pojo& pojo) { Records::Recycle(pojo); });
}

}  // namespace Quillmere::Tool
