#include "battle/entity/CooldownMgr.h"

#include "core/pools/FrameworkObjectPool.h"

#include <algorithm>

namespace GamePlay
{

namespace
{

Framework::ObjectPool<CooldownData>& Pool()
{
    static Framework::ObjectPool<CooldownData> pool;
    return pool;
}

}  // namespace

CooldownMgr::CooldownMgr()
{
    cdlist.reserve(16);
    relist.reserve(16);
}

void CooldownMgr::AddCooldown(CooldownType type, Fixed duration, float factor, bool replace,
                              Quillmere::Core::Action callBack)
{
    if (auto it = datas.find(type); it != datas.end())
    {
        it->second->duration = replace ? duration : it->second->duration + duration;
        return;
    }
    auto data = Pool().Get();
    data->cooldownType = type;
    data->timer = Fixed::Zero();
    data->duration = duration;
    data->factor = Fixed::FromFloat(factor);
    data->callBack = std::move(callBack);
    cdlist.push_back(data);
    datas[type] = std::move(data);
}

CooldownMgr::Fixed CooldownMgr::GetCooldown(CooldownType type) const
{
    auto it = datas.find(type);
    return it == datas.end() ? Fixed::Zero() : it->second->timer;
}

void CooldownMgr::OnSimulate(Fixed dt)
{
    relist.clear();
    const std::size_t n = cdlist.size();
    for (std::size_t i = 0; i < n && i < cdlist.size(); ++i)
    {
        std::shared_ptr<CooldownData> data = cdlist[i];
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
        if (auto it = datas.find(data->cooldownType); it != datas.end() && it->second == data)
        {
            datas.erase(it);
        }
        if (auto it = std::find(cdlist.begin(), cdlist.end(), data); it != cdlist.end())
        {
            cdlist.erase(it);
            data->callBack = {};
            Pool().Release(std::move(data));
        }
    }
    relist.clear();
}

void CooldownMgr::Dispose()
{
    for (auto& data : cdlist)
    {
        data->callBack = {};
        Pool().Release(std::move(data));
    }
    datas.clear();
    cdlist.clear();
    relist.clear();
    EComponent::Dispose();
}

}  // namespace GamePlay
