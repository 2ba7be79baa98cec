#pragma once

#include "core/events/Delegate.h"
#include "core/events/EventData.h"
#include "core/events/EventTaker.h"
#include "core/events/TInvokeAttribute.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Quillmere::Core
{

/// The process-wide string-keyed bus. Each publish hands every handler of the key one pooled
/// `EventData`, which goes back to its pool when the publish ends. Main thread only, no lock.
/// Nothing is caught: a handler that throws ends the dispatch, the error reaches the publisher and the
/// record is dropped instead of pooled.
class EventsManager
{
public:
    using EventHandler = Delegate<EventData&>;

    EventsManager() = delete;

    /// Appends `callback` under `type`; an empty callback changes no list (a new key still gets an entry).
    static void Subscrib(std::string_view type, EventHandler callback);
    /// Removes the last equal handler under `type`; an unknown key or handler changes nothing.
    static void UnSubscrib(std::string_view type, const EventHandler& callback);

    /// Dispatches a filled record, then returns it to the pool. A null record or one without a key throws
    /// std::invalid_argument before any handler runs.
    static void Publish(std::shared_ptr<EventData> ev);
    static void Publish(std::string_view type);
    static void Publish(std::string_view type, std::any data);
    static void Publish(std::int32_t intdata, std::string_view type);
    static void Publish(std::vector<std::int32_t> intdatas, std::string_view type);
    static void Publish(std::int64_t longdata, std::string_view type);
    static void Publish(std::vector<std::int64_t> longdatas, std::string_view type);
    static void Publish(std::string_view type, std::vector<std::any> datas);
    static void Publish(bool data, std::string_view type);
    static void Publish(std::vector<bool> data, std::string_view type);

    /// Main-thread side of a handler posted by its "mainThread" marker.
    static void postSendInvoke(EventTaker& state);

    /// Attaches dispatch markers to a handler's function (whatever its target), for the subscriptions
    /// made after the call. Without markers a handler runs at once on the publishing thread; each
    /// "mainThread" marker posts one call to the main thread instead.
    static void SetInvokeMarkers(const EventHandler& function, std::vector<TInvokeAttribute> markers);

    /// Handlers listed under `type` now (0 for an unknown key).
    static std::size_t HandlerCount(std::string_view type);
    static bool HasKey(std::string_view type);
};

}  // namespace Quillmere::Core
