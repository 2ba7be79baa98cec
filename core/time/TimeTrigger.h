#pragma once

#include "core/events/Delegate.h"
#include "core/pools/IPoolObject.h"

#include <cstdint>
#include <memory>

namespace Quillmere::Core
{

/// A pooled one-shot or repeating timer in seconds of real time, run by `TimeManager::Tick`. The owner
/// starts and stops it and may hand it back to its pool; the service never does while the owner holds it.
class TimeTrigger : public Quillmere::Resource::IPoolObject, public std::enable_shared_from_this<TimeTrigger>
{
public:
    static constexpr std::uint8_t REPEATE_NO = 1;
    static constexpr std::uint8_t REPEATE_YES = 2;

    void Init(double lastTime_, std::int32_t id_, Action dispatchFunction_);
    /// Fires once after `lastTime_` seconds (the repeat settings are left as they are).
    void Start(double lastTime_, Action dispatchFunction_);
    /// Fires every `lastTime_` seconds, `repeatCounts` times (0 or less: once).
    void Start(double lastTime_, Action dispatchFunction_, std::int32_t repeatCounts);
    void Stop();
    /// Back to the made state: stopped, once, id -1. Also ends every handle to this round of use.
    void Cleanup() override;

    std::int32_t id = -1;
    std::uint8_t type = REPEATE_NO;
    double lastTime = 0.0;     ///< seconds left until the next firing
    double repeateTime = 0.0;  ///< the interval
    std::int32_t repeateCounts = 1;
    Action dispatchFunction;
    bool isStop = true;

    /// Counts the trigger's rounds of use; handed-out handles compare against it.
    std::uint32_t generation = 0;
    /// Whether the service lists it now (kept by the service).
    bool listed = false;
};

/// What `Util::SetTimeout` and `Util::SetInterval` hand out: the trigger and the round of use it was
/// started for. Once the trigger has gone back to its pool, the handle no longer reaches it, so a late
/// `Util::ClearTimeout` cannot stop a timer someone else now owns.
class TimerHandle
{
public:
    TimerHandle() = default;
    explicit TimerHandle(std::shared_ptr<TimeTrigger> trigger)
        : trigger_(std::move(trigger)), generation_(trigger_ ? trigger_->generation : 0)
    {
    }

    /// The trigger while this handle's round of use lasts; null after.
    TimeTrigger* Get() const { return Valid() ? trigger_.get() : nullptr; }
    bool Valid() const { return trigger_ && trigger_->generation == generation_; }
    explicit operator bool() const { return Valid(); }

private:
    std::shared_ptr<TimeTrigger> trigger_;
    std::uint32_t generation_ = 0;
};

}  // namespace Quillmere::Core
