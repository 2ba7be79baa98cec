#pragma once

#include "core/time/TimeTrigger.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Quillmere::Core
{

/// The timer service: one pass a frame over the started triggers, on the clock as sampled in the
/// previous frame. Stopped triggers leave the list during the tick (a stopped trigger nobody else holds
/// goes back to the pool), so the list stays as long as the live timers. Main thread only.
class TimeManager
{
public:
    static constexpr std::int32_t VALID_VALUE = 2147483647;

    TimeManager() = delete;

    /// False when the trigger is listed already (it keeps its place); else appends it.
    static bool AddTrigger(const std::shared_ptr<TimeTrigger>& trigger);
    static bool AddTrigger(TimeTrigger& trigger);
    /// A running trigger is stopped and queued: the next tick unlists it and returns it to the pool.
    static void RemoveTrigger(TimeTrigger& trigger);
    /// `lastTime` of the last listed trigger with that id; 2147483648.0 when none.
    static float GetTriggerTimeByID(std::int32_t id);
    static void Tick();

    static std::size_t ListedCount() { return tiggers.size(); }
    /// Forgets every trigger and takes the clock's current reading as the last tick (tests, restarts).
    static void Reset();

    /// The listed triggers, set aside while another owner of the process's UI runs its own.
    struct Listed
    {
        std::vector<std::shared_ptr<TimeTrigger>> triggers;
        std::vector<std::shared_ptr<TimeTrigger>> removed;
        double lastTime = 0.0;
    };
    /// Exchanges the triggers in use with `other` (a second exchange puts them back). A tick running
    /// further up the stack sees its own list again once they are back.
    static void SwapListed(Listed& other)
    {
        tiggers.swap(other.triggers);
        rmtriggers.swap(other.removed);
        std::swap(lastFTime, other.lastTime);
    }

private:
    static inline std::vector<std::shared_ptr<TimeTrigger>> tiggers;
    static inline std::vector<std::shared_ptr<TimeTrigger>> rmtriggers;
    static inline double lastFTime = 0.0;
};

}  // namespace Quillmere::Core
