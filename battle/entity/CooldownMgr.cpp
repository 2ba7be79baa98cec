/*
 * Runs an actor's cooldowns on records borrowed from a pool in the battle context. Each running
 * record sits in both datas, searched by type, and cdlist, which sets the stepping order.
 * OnSimulate advances the timers, calls the callbacks of finished records and only then takes
 * those records out of both lists and hands them back to the pool.
 */
#include "battle/entity/CooldownMgr.h"

#include "core/pools/FrameworkObjectPool.h"

#include "battle/entity/BattleContext.h"

#include <algorithm>

namespace GamePlay
{

namespace
{

// One pool per battle: two battles on two threads never share it.
struct CooldownPool
{
    Framework::ObjectPool<CooldownData> pool;
};

Framework::ObjectPool<CooldownData>& Pool()
{
    return BattleContext::Current().Slot<CooldownPool>().pool;
}

// A manager let go outside any battle, or after its battle's pool went, just frees its records.
void Release(std::shared_ptr<CooldownData> data)
{
    if (BattleContext* context = BattleContext::Bound())
    {
        if (CooldownPool* slot = context->FindSlot<CooldownPool>())
        {
            slot->pool.Release(std::move(data));
        }
    }
}

}  // namespace

CooldownMgr::CooldownMgr()
{
    datas.reserve(16);
    cdlist.reserve(16);
    relist.reserve(16);
}

void CooldownMgr::AddCooldown(CooldownType type, Fixed duration, float factor, bool replace,
                              Quillmere::Core::Action callBack)
{
    // A running record keeps its timer, factor and callback; only the length changes. With 1
    // elapsed of 3, adding 2 gives a length of 2 with replace and 5 without.
    if (CooldownData* running = Find(type))
    {
        running->duration = replace ? duration : running->duration + duration;
        return;
    }
    auto data = Pool().Get();
    data->cooldownType = type;
    data->timer = Fixed::Zero();
    data->duration = duration;
    data->factor = Fixed::FromFloat(factor);
    data->callBack = std::move(callBack);
    cdlist.push_back(data);
    datas.emplace_back(type, std::move(data));
}

CooldownMgr::Fixed CooldownMgr::GetCooldown(CooldownType type) const
{
    const CooldownData* data = Find(type);
    return data ? data->timer : Fixed::Zero();
}

CooldownData* CooldownMgr::Find(CooldownType type) const
{
    for (const auto& [key, data] : datas)
    {
        if (key == type)
        {
            return data.get();
        }
    }
    return nullptr;
}

void CooldownMgr::Erase(const std::shared_ptr<CooldownData>& data)
{
    for (auto it = datas.begin(); it != datas.end(); ++it)
    {
        if (it->second == data)
        {
            datas.erase(it);
            return;
        }
    }
}

void CooldownMgr::OnSimulate(Fixed dt)
{
    relist.clear();
    // The count is taken before the loop, so a cooldown added by a callback first advances in the
    // next step. The second test on the live size ends the loop when a callback empties the list.
    const std::size_t n = cdlist.size();
    for (std::size_t i = 0; i < n && i < cdlist.size(); ++i)
    {
        // A copy of the pointer, so the record outlives its callback even if that clears cdlist.
        std::shared_ptr<CooldownData> data = cdlist[i];
        // With a length of 2, a factor of 1 and a dt of 1, two steps bring the timer to 2 and the
        // third calls the callback and removes the record.
        if (data->timer < data->duration)
        {
            data->timer += dt * data->factor;
        }
        else
        {
            if (data->callBack)
            {
                data->callBack();
            }
            relist.push_back(std::move(data));
        }
    }
    for (auto& data : relist)
    {
        // A callback may have disposed the manager and emptied the lists.
        Erase(data);
        // A record no longer in cdlist was already let go by Dispose and must not be released
        // again.
        if (auto it = std::find(cdlist.begin(), cdlist.end(), data); it != cdlist.end())
        {
            cdlist.erase(it);
            // Emptied before pooling, so an idle record does not keep alive what the callback
            // captured.
            data->callBack = {};
            Release(std::move(data));
        }
    }
    relist.clear();
}

void CooldownMgr::Dispose()
{
    for (auto& data : cdlist)
    {
        data->callBack = {};
        Release(std::move(data));
    }
    datas.clear();
    cdlist.clear();
    relist.clear();
    EComponent::Dispose();
}

}  // namespace GamePlay
