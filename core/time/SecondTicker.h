#pragma once

#include "core/events/Delegate.h"
#include "core/time/TimeTrigger.h"

#include <utility>
#include <vector>

/// Actions called once a second from one repeating timer. Main thread only.
class SecondTicker
{
public:
    SecondTicker() = delete;

    static void Init();
    /// Appends unless an equal action is listed.
    static void AddHandler(Quillmere::Core::Action action);
    /// Removes the first equal action.
    static void RemoveHandler(const Quillmere::Core::Action& action);
    /// Walks by index, reading the length again after each call: a handler that removes itself makes the
    /// next one miss this second, and one added during the walk runs in it.
    static void SecondTick();
    /// Stops the timer; the handlers stay listed.
    static void Destroy();

    static std::size_t HandlerCount() { return _handlers.size(); }

    /// The handlers and the ticking trigger, set aside while another owner of the process's UI runs.
    struct Listed
    {
        std::vector<Quillmere::Core::Action> handlers;
        Quillmere::Core::TimerHandle trigger;
    };
    /// Exchanges what is in use with `other` (a second exchange puts it back).
    static void SwapListed(Listed& other)
    {
        _handlers.swap(other.handlers);
        std::swap(_trigger, other.trigger);
    }

private:
    static inline std::vector<Quillmere::Core::Action> _handlers;
    static inline Quillmere::Core::TimerHandle _trigger;
};
