/*
 * Runs the string-keyed bus: a publish takes a record from the pool, sets its key and payload,
 * walks the key's handlers and gives the record back. Markers are turned into a run-now flag and a
 * post count when a handler subscribes, so the dispatch loop does not look them up, and
 * SetInvokeMarkers has to come before Subscrib. Posted calls share the record with the immediate
 * ones, and the last of them to be destroyed returns it.
 */
#include "core/events/EventsManager.h"

#include "core/events/HandlerTable.h"
#include "core/events/ThreadContextManager.h"
#include "core/pools/ResourceObjectPool.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Quillmere::Core
{

namespace
{

using Pool = Quillmere::Resource::ObjectPool<EventData>;

struct Subscription
{
    EventsManager::EventHandler handler;
    bool runNow = true;      // no marker, or a marker of another kind than "mainThread"
    std::uint8_t posts = 0;  // one posted call per "mainThread" marker

    explicit operator bool() const { return static_cast<bool>(handler); }
    // Ignores runNow and posts, which lets UnSubscrib search with a bare handler whatever markers
    // it was subscribed with.
    friend bool operator==(const Subscription& a, const Subscription& b) { return a.handler == b.handler; }
};

HandlerTable<Subscription>& Table()
{
    static HandlerTable<Subscription> table;
    return table;
}

using FunctionId = EventsManager::EventHandler::FunctionId;

std::vector<std::pair<FunctionId, std::vector<TInvokeAttribute>>>& Markers()
{
    static std::vector<std::pair<FunctionId, std::vector<TInvokeAttribute>>> markers;
    return markers;
}

Subscription MakeSubscription(EventsManager::EventHandler handler)
{
    Subscription sub{std::move(handler)};
    // The id leaves out the target, so markers set through one object's delegate apply to the same
    // method on every object.
    const FunctionId id = sub.handler.Function();
    const auto& markers = Markers();
    const auto it =
        std::find_if(markers.begin(), markers.end(), [&](const auto& m) { return m.first == id; });
    if (it == markers.end() || it->second.empty())
    {
        return sub;
    }
    // Once markers exist, only one of another kind brings the immediate call back: two
    // "mainThread" markers give runNow false and posts 2, while one of each kind gives runNow true
    // and posts 1.
    sub.runNow = false;
    for (const TInvokeAttribute& marker : it->second)
    {
        if (marker.Type == TInvokeAttribute::MAIN_THREAD)
        {
            ++sub.posts;
        }
        else
        {
            sub.runNow = true;
        }
    }
    return sub;
}

// Returns the record to its pool when the last posted call of a publish has run.
struct PendingReturn
{
    PendingReturn() = default;
    PendingReturn(const PendingReturn&) = delete;
    PendingReturn& operator=(const PendingReturn&) = delete;
    std::shared_ptr<EventData> ev;
    ~PendingReturn() { Pool::Recycle(std::move(ev)); }
};

std::shared_ptr<EventData> Take(std::string_view type)
{
    std::shared_ptr<EventData> ev = Pool::GetObj();
    ev->type.assign(type);
    return ev;
}

template <typename Fill>
void PublishFilled(std::string_view type, Fill fill)
{
    std::shared_ptr<EventData> ev = Take(type);
    fill(*ev);
    EventsManager::Publish(std::move(ev));
}

}  // namespace

void EventsManager::Subscrib(std::string_view type, EventHandler callback)
{
    if (!callback)
    {
        // An empty Subscription makes Add create a missing key and append nothing, so for a new
        // key HasKey turns true while HandlerCount stays 0.
        Table().Add(type, Subscription{});
        return;
    }
    Table().Add(type, MakeSubscription(std::move(callback)));
}

void EventsManager::UnSubscrib(std::string_view type, const EventHandler& callback)
{
    Table().RemoveLast(type, Subscription{callback});
}

void EventsManager::Publish(std::shared_ptr<EventData> ev)
{
    if (!ev || ev->type.empty())
    {
        throw std::invalid_argument("EventsManager::Publish: record without a key");
    }
    std::shared_ptr<PendingReturn> pending;
    // Holding the snapshot raises the list's use count, so a handler that subscribes during the
    // loop makes the table copy the list rather than alter the one being walked.
    if (const auto list = Table().Find(ev->type); list && !list->empty())
    {
        for (const Subscription& sub : *list)
        {
            if (sub.runNow)
            {
                sub.handler(*ev);
            }
            for (std::uint8_t i = 0; i < sub.posts; ++i)
            {
                if (!pending)
                {
                    // Created at the first post and shared by the later ones of this publish: two
                    // handlers with 1 and 2 posts leave three calls holding it.
                    pending = std::make_shared<PendingReturn>();
                    pending->ev = ev;
                }
                // The call has its own copy of the handler, so unsubscribing after the publish
                // does not cancel it, and a bound target must still be alive when it runs.
                ThreadContextManager::Post(
                    [handler = sub.handler, pending]
                    {
                        EventTaker taker(handler, pending->ev);
                        postSendInvoke(taker);
                    });
            }
        }
    }
    // With calls still waiting, recycling here would hand the record back before they read it.
    if (!pending)
    {
        Pool::Recycle(std::move(ev));
    }
}

void EventsManager::Publish(std::string_view type)
{
    Publish(Take(type));
}

void EventsManager::Publish(std::string_view type, std::any data)
{
    PublishFilled(type, [&](EventData& ev) { ev.data = std::move(data); });
}

void EventsManager::Publish(std::int32_t intdata, std::string_view type)
{
    PublishFilled(type, [&](EventData& ev) { ev.intdata = intdata; });
}

void EventsManager::Publish(std::vector<std::int32_t> intdatas, std::string_view type)
{
    PublishFilled(type, [&](EventData& ev) { ev.intdatas = std::move(intdatas); });
}

void EventsManager::Publish(std::int64_t longdata, std::string_view type)
{
    PublishFilled(type, [&](EventData& ev) { ev.longdata = longdata; });
}

void EventsManager::Publish(std::vector<std::int64_t> longdatas, std::string_view type)
{
    PublishFilled(type, [&](EventData& ev) { ev.longdatas = std::move(longdatas); });
}

// A vector of std::any matches this overload exactly, while the std::any overload would need a
// conversion, so the list lands in datas and not as one value in data.
void EventsManager::Publish(std::string_view type, std::vector<std::any> datas)
{
    PublishFilled(type, [&](EventData& ev) { ev.datas = std::move(datas); });
}

void EventsManager::Publish(bool data, std::string_view type)
{
    PublishFilled(type, [&](EventData& ev) { ev.booldata = data; });
}

void EventsManager::Publish(std::vector<bool> data, std::string_view type)
{
    PublishFilled(type, [&](EventData& ev) { ev.booldatas = std::move(data); });
}

void EventsManager::postSendInvoke(EventTaker& state)
{
    if (state.eh && state.ev)
    {
        state.eh(*state.ev);
    }
}

void EventsManager::SetInvokeMarkers(const EventHandler& function, std::vector<TInvokeAttribute> markers)
{
    auto& all = Markers();
    const FunctionId id = function.Function();
    const auto it = std::find_if(all.begin(), all.end(), [&](const auto& m) { return m.first == id; });
    if (it != all.end())
    {
        // Replaces the earlier markers rather than adding to them; an empty list restores the
        // plain immediate call for later subscriptions.
        it->second = std::move(markers);
        return;
    }
    all.emplace_back(id, std::move(markers));
}

std::size_t EventsManager::HandlerCount(std::string_view type)
{
    const auto list = Table().Find(type);
    return list ? list->size() : 0;
}

bool EventsManager::HasKey(std::string_view type)
{
    return Table().HasKey(type);
}

}  // namespace Quillmere::Core
