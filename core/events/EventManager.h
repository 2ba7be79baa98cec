#pragma once

#include "core/events/Delegate.h"
#include "core/events/HandlerTable.h"
#include "core/events/ThreadContextManager.h"

#include <string>
#include <string_view>
#include <utility>

/// The typed string-keyed bus: handlers are called directly with the bus's arguments (none to three).
/// Each argument list is a bus of its own with its own keys: `EventManager<>` and `EventManager<int>`
/// never share a handler. Main thread only, except `SendWithMainThread`. Nothing is caught.
template <typename... Args>
class EventManager
{
public:
    using Handler = Quillmere::Core::Delegate<Args...>;

    EventManager() = delete;

    /// Appends `callBack` under the key; an empty handler changes no list (a new key still gets an entry).
    static void Register(std::string_view eventStr, Handler callBack)
    {
        Table().Add(eventStr, std::move(callBack));
    }
    /// Removes the last equal handler; an unknown key or handler changes nothing.
    static void UnRegister(std::string_view eventStr, const Handler& callBack)
    {
        Table().RemoveLast(eventStr, callBack);
    }

    /// Calls the handlers of this moment, in registration order, on the calling thread.
    static void Send(std::string_view str, Args... args)
    {
        const auto list = Table().Find(str);
        if (!list)
        {
            return;
        }
        for (const Handler& handler : *list)
        {
            handler(args...);
        }
    }

    static bool HasRegister(std::string_view eventStr)
    {
        const auto list = Table().Find(eventStr);
        return list && !list->empty();
    }

    /// Any thread. When the key was ever registered (even if its list is empty now), posts a call to the
    /// main thread that sends `p` to the handlers listed when it runs. A key never registered posts
    /// nothing. The call is posted even from the main thread.
    static void SendWithMainThread(std::string_view str, Args... p) requires(sizeof...(Args) == 1)
    {
        if (!Table().HasKey(str))
        {
            return;
        }
        Quillmere::Core::ThreadContextManager::Post([key = std::string(str), p...] { Send(key, p...); });
    }

private:
    static Quillmere::Core::HandlerTable<Handler>& Table()
    {
        static Quillmere::Core::HandlerTable<Handler> eventDic;
        return eventDic;
    }
};
