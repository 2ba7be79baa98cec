#pragma once

#include "core/events/Delegate.h"
#include "core/events/EventData.h"

#include <memory>
#include <utility>

namespace Quillmere::Core
{

/// The state of a call posted to the main thread: a bus handler with its record, or a plain action.
struct EventTaker
{
    EventTaker(Delegate<EventData&> handler, std::shared_ptr<EventData> record)
        : eh(std::move(handler)), ev(std::move(record))
    {
    }
    explicit EventTaker(Action action) : ac(std::move(action)) {}

    Delegate<EventData&> eh;
    std::shared_ptr<EventData> ev;
    Action ac;
};

}  // namespace Quillmere::Core
