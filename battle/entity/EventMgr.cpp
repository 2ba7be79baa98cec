/*
 * Keeps a list of handlers per string key and calls them synchronously, in order, when that key is
 * sent. Registration finds or creates the key's entry and changes its list through a copy-on-write
 * step. A send takes a share of the list first, so handlers may register, unregister or dispose
 * during the loop. Sends with a value borrow one pooled payload, fill it, pass it to each handler
 * in turn and recycle it.
 */
#include "battle/entity/EventMgr.h"

#include "battle/entity/BattleContext.h"

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;

namespace
{
// Handlers an entry made ahead has room for.
constexpr std::size_t kReservedHandlers = 2;
}  // namespace

EventMgr::Dictionary::iterator EventMgr::Slot(std::string_view eventStr)
{
    auto it = eventDic.find(eventStr);
    if (it != eventDic.end())
    {
        return it;
    }
    if (spareKeys_.empty())
    {
        return eventDic.emplace(std::string(eventStr), HandlerList{}).first;
    }
    Dictionary::node_type node = std::move(spareKeys_.back());
    spareKeys_.pop_back();
    // The key may be changed only while the node is outside the map, because the map is ordered by
    // it. Assigning reuses the string's room; a longer key than was reserved allocates. The search
    // above found no equal key, so the insert takes the node.
    node.key().assign(eventStr);
    return eventDic.insert(std::move(node)).position;
}

void EventMgr::ReserveKeys(std::size_t count, std::size_t keyRoom)
{
    spareKeys_.reserve(spareKeys_.size() + count);
    Dictionary scratch;
    for (std::size_t i = 0; i < count; ++i)
    {
        std::string key;
        key.reserve(keyRoom);
        auto list = std::make_shared<std::vector<Handler>>();
        list->reserve(kReservedHandlers);
        // Each node leaves the scratch map at once, so the next equal key is not rejected as a
        // duplicate.
        spareKeys_.push_back(scratch.extract(scratch.emplace(std::move(key), std::move(list)).first));
    }
}

void EventMgr::Register(std::string_view eventStr, const Handler& callBack)
{
    Writable(Slot(eventStr)->second).push_back(callBack);
}

void EventMgr::UnRegister(std::string_view eventStr, const Handler& callBack)
{
    auto it = eventDic.find(eventStr);
    if (it == eventDic.end() || !it->second)
    {
        return;
    }
    const auto& old = *it->second;
    // Searching from the end, removing A from [A, B, A] erases index 2 and leaves [A, B]. The
    // index also fits a copy made by Writable, which has the same order.
    for (std::size_t i = old.size(); i-- > 0;)
    {
        if (old[i] == callBack)
        {
            std::vector<Handler>& list = Writable(it->second);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

std::vector<EventMgr::Handler>& EventMgr::Writable(HandlerList& slot)
{
    // A send in progress holds the list too: it keeps that one and the change goes to a copy. Otherwise
    // the list changes in place and keeps its room.
    if (!slot)
    {
        slot = std::make_shared<std::vector<Handler>>();
    }
    else if (slot.use_count() > 1)
    {
        slot = std::make_shared<std::vector<Handler>>(*slot);
    }
    // During one send the first change sees two owners and copies; a second change then finds the
    // slot as sole owner and edits that copy in place.
    return *slot;
}

bool EventMgr::HasRegister(std::string_view eventStr) const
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

void EventMgr::Send(std::string_view str)
{
    auto it = eventDic.find(str);
    if (it == eventDic.end())
    {
        return;
    }
    // This share keeps the list alive if a handler disposes the manager, which destroys the map
    // entry.
    HandlerList list = it->second;
    Call(list, nullptr);
}

template <typename Fill>
void EventMgr::SendWith(std::string_view str, Fill fill)
{
    auto it = eventDic.find(str);
    if (it == eventDic.end())
    {
        return;
    }
    // A key whose handlers were all removed still gets this far and uses a payload; only an
    // unknown key returns early.
    HandlerList list = it->second;
    BattlePool<EEventData>& pool = BattleContext::Current().Pool<EEventData>();
    auto data = pool.GetObj();
    fill(*data);
    Call(list, data.get());
    // Recycled only after the last handler returns, so the payload pointer is good just for the
    // duration of the call.
    pool.Recycle(std::move(data));
}

void EventMgr::Send(std::string_view str, bool value)
{
    SendWith(str, [value](EEventData& d) { d.booldata = value; });
}

void EventMgr::Send(std::string_view str, FixedVector2 value)
{
    SendWith(str, [value](EEventData& d) { d.vectordata = value; });
}

void EventMgr::Send(std::string_view str, std::int32_t value)
{
    SendWith(str, [value](EEventData& d) { d.intdata = value; });
}

void EventMgr::Send(std::string_view str, const std::vector<std::int32_t>& value)
{
    SendWith(str, [&value](EEventData& d) { d.intdatas.assign(value.begin(), value.end()); });
}

void EventMgr::Send(std::string_view str, Fixed value)
{
    SendWith(str, [value](EEventData& d) { d.fpdata = value; });
}

void EventMgr::Send(std::string_view str, const std::vector<Fixed>& value)
{
    SendWith(str, [&value](EEventData& d) { d.fpdatas.assign(value.begin(), value.end()); });
}

void EventMgr::Send(std::string_view str, Entity* actor)
{
    SendWith(str, [actor](EEventData& d) { d.edata = actor; });
}

void EventMgr::Send(std::string_view str, std::int64_t actorID, DamegeSource source, DamageType damageType,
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
    // Spare nodes stay for later registrations, and a send already running still finishes its own
    // list.
    eventDic.clear();
    EComponent::Dispose();
}

}  // namespace GamePlay
