#include "battle/entity/EventMgr.h"

#include "core/pools/ResourceObjectPool.h"

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;

void EventMgr::Register(const std::string& eventStr, const Handler& callBack)
{
    HandlerList& slot = eventDic[eventStr];
    auto next =
        slot ? std::make_shared<std::vector<Handler>>(*slot) : std::make_shared<std::vector<Handler>>();
    next->push_back(callBack);
    slot = std::move(next);
}

void EventMgr::UnRegister(const std::string& eventStr, const Handler& callBack)
{
    auto it = eventDic.find(eventStr);
    if (it == eventDic.end() || !it->second)
    {
        return;
    }
    const auto& old = *it->second;
    for (std::size_t i = old.size(); i-- > 0;)
    {
        if (old[i] == callBack)
        {
            auto next = std::make_shared<std::vector<Handler>>(old);
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
            it->second = std::move(next);
            return;
        }
    }
}

bool EventMgr::HasRegister(const std::string& eventStr) const
{
    auto it = eventDic.find(eventStr);
    return it != eventDic.end() && it->second && !it->second->empty();
}

void EventMgr::Call(const HandlerList& list, EEventData* data)
{
    if (!list)
    {
        return;
    }
    for (const Handler& h : *list)
    {
        if (h)
        {
            h(data);
        }
    }
}

void EventMgr::Send(const std::string& str)
{
    auto it = eventDic.find(str);
    if (it == eventDic.end())
    {
        return;
    }
    HandlerList list = it->second;
    Call(list, nullptr);
}

template <typename Fill>
void EventMgr::SendWith(const std::string& str, Fill fill)
{
    auto it = eventDic.find(str);
    if (it == eventDic.end())
    {
        return;
    }
    HandlerList list = it->second;
    auto data = Quillmere::Resource::ObjectPool<EEventData>::GetObj();
    fill(*data);
    Call(list, data.get());
    Quillmere::Resource::ObjectPool<EEventData>::Recycle(std::move(data));
}

void EventMgr::Send(const std::string& str, bool value)
{
    SendWith(str, [value](EEventData& d) { d.booldata = value; });
}

void EventMgr::Send(const std::string& str, FixedVector2 value)
{
    SendWith(str, [value](EEventData& d) { d.vectordata = value; });
}

void EventMgr::Send(const std::string& str, std::int32_t value)
{
    SendWith(str, [value](EEventData& d) { d.intdata = value; });
}

void EventMgr::Send(const std::string& str, const std::vector<std::int32_t>& value)
{
    SendWith(str, [&value](EEventData& d) { d.intdatas.assign(value.begin(), value.end()); });
}

void EventMgr::Send(const std::string& str, Fixed value)
{
    SendWith(str, [value](EEventData& d) { d.fpdata = value; });
}

void EventMgr::Send(const std::string& str, const std::vector<Fixed>& value)
{
    SendWith(str, [&value](EEventData& d) { d.fpdatas.assign(value.begin(), value.end()); });
}

void EventMgr::Send(const std::string& str, Entity* actor)
{
    SendWith(str, [actor](EEventData& d) { d.edata = actor; });
}

void EventMgr::Send(const std::string& str, std::int64_t actorID, DamegeSource source, DamageType damageType,
                    Fixed damage)
{
    SendWith(
        str,
        [&](EEventData& d)
        {
            d.longdata = actorID;
            d.intdatas.assign({static_cast<std::int32_t>(source), static_cast<std::int32_t>(damageType)});
            d.fpdata = damage;
        });
}

void EventMgr::Dispose()
{
    eventDic.clear();
    EComponent::Dispose();
}

}  // namespace GamePlay
