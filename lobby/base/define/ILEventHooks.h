#pragma once

#include "core/events/EventsManager.h"

#include <initializer_list>
#include <string_view>
#include <utility>

namespace Quillmere::UI
{

/// Subscribes (or, with `on` false, unsubscribes) each handler of `events` (pairs of event name and
/// handler) to its event.
template <class Events>
void HookEvents(const Events& events, bool on)
{
    for (const auto& [name, handler] : events)
    {
        if (on)
        {
            Quillmere::Core::EventsManager::Subscrib(name, handler);
        }
        else
        {
            Quillmere::Core::EventsManager::UnSubscrib(name, handler);
        }
    }
}

/// Subscribes (or unsubscribes) each handler to its event.
inline void HookEvents(
    std::initializer_list<std::pair<std::string_view, Quillmere::Core::EventsManager::EventHandler>> events,
    bool on)
{
    HookEvents<decltype(events)>(events, on);
}

/// Subscribes (or unsubscribes) one handler to each event of `names` (a list of event names).
template <class Names>
void HookEvents(const Names& names, const Quillmere::Core::EventsManager::EventHandler& handler, bool on)
{
    for (const std::string_view name : names)
    {
        if (on)
        {
            Quillmere::Core::EventsManager::Subscrib(name, handler);
        }
        else
        {
            Quillmere::Core::EventsManager::UnSubscrib(name, handler);
        }
    }
}

/// Subscribes (or unsubscribes) one handler to each of the events.
inline void HookEvents(std::initializer_list<std::string_view> names,
                       const Quillmere::Core::EventsManager::EventHandler& handler, bool on)
{
    HookEvents<decltype(names)>(names, handler, on);
}

}  // namespace Quillmere::UI
