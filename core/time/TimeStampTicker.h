#pragma once

#include "core/events/Delegate.h"
#include "core/time/TimeStampEvent.h"

#include <cstdint>
#include <memory>
#include <vector>

/// Calls actions once the server clock has passed their stamps, checking once a second from
/// `SecondTicker`. Main thread only.
class TimeStampTicker
{
public:
    TimeStampTicker() = delete;

    static void Init();
    /// No duplicate check: callers remove their handler first to keep one stamp per purpose.
    static void AddHandler(std::int64_t timestamp, Quillmere::Core::Action action);
    /// Marks every event of that action not valid; the next check sweeps it without calling it.
    static void RemoveHandler(const Quillmere::Core::Action& action);
    /// Fires each valid event whose stamp is strictly below the server time, then sweeps the spent ones.
    static void SecondTick();
    static void Destroy();

    static std::size_t PendingCount() { return _handlers.size(); }

private:
    static inline std::vector<std::shared_ptr<TimeStampEvent>> _handlers;
};
