/*
 * Delivers named events to listeners on one thread. Listeners with a payload and listeners without
 * one live in separate maps, so an event reaches only the kind its `Send` overload serves. On the
 * main thread `Send` calls them directly; from other threads it queues the event, and `Update`
 * later takes it out and sends it again. The lock covers the queue but not the maps, so
 * registration must stay on the main thread.
 */
#include "net/connection/NetEventManager.h"

#include <algorithm>

namespace Drakmoor2::Network
{

namespace
{

std::unique_ptr<NetEventManager>& Slot()
{
    static std::unique_ptr<NetEventManager> instance;
    return instance;
}

std::mutex& SlotMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Duplicates are kept: a handler added twice under one name is called twice per event.
template <typename Map, typename H>
void AddTo(Map& map, std::string_view name, H handler)
{
    auto it = map.find(name);
    if (it == map.end())
    {
        it = map.emplace(std::string(name), std::vector<H>{}).first;
    }
    it->second.push_back(std::move(handler));
}

template <typename Map, typename H>
void RemoveFrom(Map& map, std::string_view name, const H& handler)
{
    auto it = map.find(name);
    if (it == map.end())
    {
        return;
    }
    auto& list = it->second;
    // Only the first equal handler goes, so one that was added twice needs two removals.
    auto found = std::find(list.begin(), list.end(), handler);
    if (found != list.end())
    {
        list.erase(found);
    }
    if (list.empty())
    {
        map.erase(it);
    }
}

}  // namespace

// The lock covers the lookup and creation only. A reference kept from here dangles once
// `DestroyInstance` has run.
NetEventManager& NetEventManager::Instance()
{
    std::lock_guard lock(SlotMutex());
    auto& slot = Slot();
    if (!slot)
    {
        slot = std::make_unique<NetEventManager>();
    }
    return *slot;
}

void NetEventManager::DestroyInstance()
{
    std::lock_guard lock(SlotMutex());
    Slot().reset();
}

// The constructing thread becomes the main thread for good, so the first `Instance` call must come
// from there.
NetEventManager::NetEventManager() : mainThread_(std::this_thread::get_id()) {}

void NetEventManager::Register(std::string_view name, ParamHandler handler)
{
    AddTo(paramHandlers_, name, std::move(handler));
}

void NetEventManager::Register(std::string_view name, Handler handler)
{
    AddTo(handlers_, name, std::move(handler));
}

void NetEventManager::UnRegister(std::string_view name, const ParamHandler& handler)
{
    RemoveFrom(paramHandlers_, name, handler);
}

void NetEventManager::UnRegister(std::string_view name, const Handler& handler)
{
    RemoveFrom(handlers_, name, handler);
}

void NetEventManager::Send(std::string_view name, std::any payload)
{
    if (!IsMainThread())
    {
        Enqueue({std::string(name), std::move(payload)});
        return;
    }
    auto it = paramHandlers_.find(name);
    if (it == paramHandlers_.end())
    {
        return;
    }
    // A snapshot: listeners added or removed by a listener count from the next delivery.
    const std::vector<ParamHandler> listeners = it->second;
    for (const ParamHandler& listener : listeners)
    {
        if (listener)
        {
            listener(payload);
        }
    }
}

void NetEventManager::Send(std::string_view name)
{
    if (!IsMainThread())
    {
        // nullopt marks an event without payload, which differs from a payload that is an empty
        // std::any; `Update` picks the overload by it.
        Enqueue({std::string(name), std::nullopt});
        return;
    }
    auto it = handlers_.find(name);
    if (it == handlers_.end())
    {
        return;
    }
    // Copied because a listener that unregisters itself may change or erase the list being walked.
    const std::vector<Handler> listeners = it->second;
    for (const Handler& listener : listeners)
    {
        if (listener)
        {
            listener();
        }
    }
}

// Must run on the main thread: elsewhere `Send` would queue each event again and the loop would
// not end. The lock is released before listeners run, so they may queue more.
void NetEventManager::Update()
{
    while (std::optional<EventEntity> entity = TryDequeue())
    {
        if (entity->param.has_value())
        {
            Send(entity->eventName, std::move(*entity->param));
        }
        else
        {
            Send(entity->eventName);
        }
    }
}

// Events already queued stay, and reach whoever is registered when `Update` takes them out.
void NetEventManager::ClearAll()
{
    handlers_.clear();
    paramHandlers_.clear();
}

std::size_t NetEventManager::QueuedCount() const
{
    std::lock_guard lock(queueMutex_);
    return eventQueue_.size();
}

void NetEventManager::Enqueue(EventEntity entity)
{
    std::lock_guard lock(queueMutex_);
    eventQueue_.push_back(std::move(entity));
}

std::optional<NetEventManager::EventEntity> NetEventManager::TryDequeue()
{
    std::lock_guard lock(queueMutex_);
    if (eventQueue_.empty())
    {
        return std::nullopt;
    }
    EventEntity entity = std::move(eventQueue_.front());
    eventQueue_.pop_front();
    return entity;
}

}  // namespace Drakmoor2::Network
